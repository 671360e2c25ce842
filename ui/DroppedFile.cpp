/*
 * Answers with a path only for a drop that comes from outside the program and carries a single
 * URL, which must be local.
 */
#include "DroppedFile.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tarnvik::ui {

std::optional<QString> droppedFile(const QDropEvent& event) {
    if (event.source() || !event.mimeData()->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = event.mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    return urls.front().toLocalFile();
}

} // namespace tarnvik::ui
