#include "KeptView.h"

#include "UnitMain.h"

#include <vector>

namespace tarnvik::ui {

KeptView::KeptView(TFormMain& window)
    : window_(window), place_(nodePlaceIn(window)), replaced_(window.replacedEntries()),
      comparison_(window.compareCommand().shown()) {}

// An archive that failed to open leaves the window empty, and none of the
// nodes kept.
void KeptView::open(const QString& path, ArchiveKind kind, const std::vector<NodeId>& replaced) {
    window_.openArchiveFile(path, kind);
    goToNodePlace(window_, place_);
    std::vector<NodeId> marked = replaced_;
    marked.insert(marked.end(), replaced.begin(), replaced.end());
    std::erase_if(marked, [this](NodeId node) { return node >= window_.archive().tree().size(); });
    window_.markReplaced(marked);
    if (comparison_)
        window_.compareCommand().compareAgain(*comparison_);
}

} // namespace tarnvik::ui
