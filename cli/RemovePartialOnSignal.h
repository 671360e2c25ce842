#pragma once

namespace tarnvik::cli {

// While it lives, an interruption (SIGINT and SIGTERM; on Windows Ctrl+C,
// Ctrl+Break and the console closing) first removes the file being written
// under a partial name, then ends the tool as it would have.
class RemovePartialOnSignal {
public:
    RemovePartialOnSignal();
    ~RemovePartialOnSignal();
    RemovePartialOnSignal(const RemovePartialOnSignal&) = delete;
    RemovePartialOnSignal& operator=(const RemovePartialOnSignal&) = delete;
};

} // namespace tarnvik::cli
