#pragma once

#include "archive/Archive.h"
#include "archive/ExtractionPlan.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tarnvik::ui {

class DialogProvider;

// Sibling nodes, each with everything below it, side by side: each keeps the
// name it has among its siblings, so no two meet.
ExtractionPlan planSiblings(const EntryTree& tree, const std::vector<NodeId>& nodes);

// Entries written out of the open archive where the user asked: Save As's
// files and Extract...'s folders, each with its progress and its report.
class EntryExport {
public:
    // The archive and the dialogs must outlive the export.
    EntryExport(const Archive& archive, DialogProvider& dialogs, QWidget& window);

    // Writes the first file to the path the user confirmed and every further
    // one beside it under its safe name.
    void saveFiles(const std::vector<NodeId>& nodes, const QString& firstPath);
    // Files from anywhere in the archive, each under its path in the archive
    // below a folder the user picks, as Extract... would write them.
    void saveUnderPaths(const std::vector<NodeId>& nodes);
    // Folders with everything below them, the root standing for the whole
    // archive, and files, into a folder the user picks.
    void extract(const std::vector<NodeId>& nodes);

private:
    // Save As's way with the files it writes: the first failure ends it, and
    // the user learns how many of `rows` were written; renamed files are
    // told. `target` is what the save dialog gave.
    void save(const ExtractionPlan& plan, const QString& folder, const QString& target,
              const std::optional<std::string>& confirmedName, std::size_t rows);

    const Archive& archive_;
    DialogProvider& dialogs_;
    QWidget& window_;
};

} // namespace tarnvik::ui
