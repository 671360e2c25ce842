/*
 * Asks the terminal behind stderr for its window size; a failed ioctl gives 0.
 */
#include "TerminalColumns.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace tarnvik::cli {

std::size_t stderrColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

} // namespace tarnvik::cli
