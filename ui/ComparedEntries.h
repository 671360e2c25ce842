#pragma once

#include "archive/EntryTree.h"
#include "archive/Sha256.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace tarnvik {
class ArchiveFile;
class ComparedArchive;
} // namespace tarnvik

namespace tarnvik::ui {

// What a comparison found for an entry of the open archive, or for a file
// only the other archive holds.
enum class EntryChange { None, Changed, OnlyHere, OnlyInOther, Moved };

// How a change reads on screen and to a screen reader, and its colour.
QString changeText(EntryChange change);
QColor changeColor(EntryChange change);

// The open archive compared with another, as the tree and the list show it:
// the change of each entry, the folders that hold changes, and the files
// only the other archive holds, each shown in the deepest folder of the
// open archive that its path passes through. Empty (inactive) until a
// comparison is shown.
class ComparedEntries {
public:
    // A file only the other archive holds.
    struct OtherFile {
        QString name; // its path below the folder it is shown in
        QString path; // its path in the other archive
        std::uint32_t size = 0;
    };

    struct Counts {
        std::size_t changed = 0;
        std::size_t onlyHere = 0;
        std::size_t onlyInOther = 0;
        std::size_t moved = 0;

        std::size_t total() const { return changed + onlyHere + onlyInOther + moved; }
    };

    ComparedEntries() = default;
    // `here` is the open archive's tree as compared; `otherName` names the
    // other archive.
    ComparedEntries(const ComparedArchive& here, const ComparedArchive& other,
                    const QString& otherName);

    bool active() const { return active_; }
    const QString& otherName() const { return otherName_; }
    Counts counts() const { return counts_; }

    EntryChange change(NodeId node) const;
    bool holdsChanges(NodeId folder) const;
    // Where a moved file lies in the other archive.
    QString movedTo(NodeId node) const;
    // A changed file's SHA-256 here and in the other archive.
    const Sha256* hashHere(NodeId node) const;
    const Sha256* hashInOther(NodeId node) const;
    // What the list shows about the entry: its change, and where it moved.
    QString describe(NodeId node) const;

    // The files only in the other archive shown in the folder, as indexes
    // of other().
    std::span<const std::uint32_t> othersIn(NodeId folder) const;
    const OtherFile& other(std::uint32_t index) const { return others_[index]; }

private:
    struct Entry {
        EntryChange change = EntryChange::None;
        bool holdsChanges = false;
    };
    // What a changed or moved file's row tells beyond its change.
    struct Detail {
        Sha256 here{};
        Sha256 inOther{};
        QString movedTo;
    };

    void markFolders(const EntryTree& tree, NodeId node);
    void placeOthers(const ComparedArchive& here, const ComparedArchive& other,
                     const std::vector<NodeId>& onlyInOther);

    bool active_ = false;
    QString otherName_;
    Counts counts_;
    std::vector<Entry> entries_; // by node
    std::unordered_map<NodeId, Detail> details_;
    std::vector<OtherFile> others_;
    // The others shown in each folder: folderStart_[folder] .. [folder + 1].
    std::vector<std::uint32_t> folderStart_;
    std::vector<std::uint32_t> othersByFolder_;
};

} // namespace tarnvik::ui
