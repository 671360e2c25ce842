#pragma once

class QWidget;

namespace tarnvik::ui {

// Makes SIGINT and SIGTERM close `window` as File > Exit does, from the event
// loop: whatever the window holds is released as on any close, its drag
// folder included. A second signal, while the first is being handled, ends
// the program as the signal would have.
void closeOnSignals(QWidget& window);

} // namespace tarnvik::ui
