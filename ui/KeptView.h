#pragma once

#include "CompareCommand.h"
#include "NodePlace.h"
#include "archive/ArchiveKind.h"
#include "archive/EntryTree.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarnvik::ui {

class TFormMain;

// What the window shows of an archive that a replacement writes anew, kept
// while the window lets go of it: where the user was, the entries marked
// replaced, and the comparison under way or shown. The archive written has
// the nodes of the one read, so all of it is shown again there.
class KeptView {
public:
    explicit KeptView(TFormMain& window);

    // Opens the archive at `path` and shows it as it was, with `replaced`
    // marked beside the entries marked before, and the comparison made
    // again with the bytes it has now.
    void open(const QString& path, ArchiveKind kind, const std::vector<NodeId>& replaced);

private:
    TFormMain& window_;
    NodePlace place_;
    std::vector<NodeId> replaced_;
    std::optional<CompareCommand::Shown> comparison_;
};

} // namespace tarnvik::ui
