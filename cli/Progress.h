#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace tarnvik::cli {

// The tool's stderr: messages, each on a line of its own, and on a terminal a
// progress line that appears once a run has taken longer than a moment and is
// rewritten in place, at most ten times a second.
class Progress {
public:
    using Clock = std::chrono::steady_clock;

    Progress(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}

    // Writes "tarnvik-cli: <message>", clearing the progress line first; the
    // message's control characters are shown as \xNN.
    void report(std::string_view message);

    void start(std::uint64_t entries, std::uint64_t bytes, Clock::time_point now = Clock::now());
    void advance(std::uint64_t entriesDone, std::uint64_t bytesDone,
                 Clock::time_point now = Clock::now());
    // Clears the progress line.
    void finish();

private:
    void clearLine();

    std::ostream& err_;
    bool terminal_;
    std::uint64_t entries_ = 0;
    std::uint64_t bytes_ = 0;
    Clock::time_point started_;
    Clock::time_point shown_;
    std::size_t lineLength_ = 0;
};

} // namespace tarnvik::cli
