#include "TerminalColumns.h"

#include <windows.h>

namespace tarnvik::cli {

// The visible part of the console's buffer, not the buffer, which may be
// far wider than the window.
std::size_t stderrColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info))
        return 0;
    return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

} // namespace tarnvik::cli
