#pragma once

#include <QIcon>

namespace tarnvik::ui {

// The program's icon at every size it is drawn at, for the title bar, the
// task bar and the window switcher.
QIcon applicationIcon();

} // namespace tarnvik::ui
