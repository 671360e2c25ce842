#pragma once

#include <cstddef>

namespace tarnvik::cli {

// The width of the terminal stderr writes to, in columns; 0 when stderr is
// no terminal or the terminal does not say. Asked anew each time, as the
// user may resize the window meanwhile.
std::size_t stderrColumns();

} // namespace tarnvik::cli
