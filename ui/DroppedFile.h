#pragma once

#include <QString>
#include <optional>

class QDropEvent;

namespace tarnvik::ui {

// The one local file a drag from another program carries, if it carries
// exactly one: an archive is opened, and an entry replaced, one at a time.
std::optional<QString> droppedFile(const QDropEvent& event);

} // namespace tarnvik::ui
