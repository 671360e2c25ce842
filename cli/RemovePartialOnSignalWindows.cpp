#include "RemovePartialOnSignal.h"
#include "archive/Platform.h"

#include <windows.h>

namespace tarnvik::cli {

namespace {

// Runs on a thread of its own. Returning FALSE hands the event on to the
// next handler, the system's, which ends the process as it would have.
BOOL WINAPI onControl(DWORD) {
    platform::removeFileInFlight();
    return FALSE;
}

} // namespace

RemovePartialOnSignal::RemovePartialOnSignal() {
    ::SetConsoleCtrlHandler(&onControl, TRUE);
}

RemovePartialOnSignal::~RemovePartialOnSignal() {
    ::SetConsoleCtrlHandler(&onControl, FALSE);
}

} // namespace tarnvik::cli
