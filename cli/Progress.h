#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace tarnvik::cli {

// The tool's stderr: messages, each on a line of its own, and on a terminal a
// progress line that appears once a run has taken longer than a moment and is
// rewritten in place, at most ten times a second. The progress line is kept
// narrower than the terminal, shortened as far as it must be, so that it
// never wraps onto a new line.
class Progress {
public:
    using Clock = std::chrono::steady_clock;
    // The terminal's width in columns, 0 when unknown; asked at each update.
    using Columns = std::function<std::size_t()>;

    Progress(std::ostream& err, bool terminal, Columns columns)
        : err_(err), terminal_(terminal), columns_(std::move(columns)) {}

    // Writes "tarnvik-cli: <message>", clearing the progress line first; the
    // message's control characters are shown as \xNN.
    void report(std::string_view message);

    // Writes a line of a listing to `out`, clearing the progress line first.
    // Beside a progress line the listing is flushed at once, so that on a
    // shared terminal the two never share a line.
    void list(std::ostream& out, std::string_view line);

    void start(std::uint64_t entries, std::uint64_t bytes, Clock::time_point now = Clock::now());
    void advance(std::uint64_t entriesDone, std::uint64_t bytesDone,
                 Clock::time_point now = Clock::now());
    // Clears the progress line.
    void finish();

private:
    std::string progressLine(std::uint64_t entriesDone, std::uint64_t bytesDone,
                             std::size_t width) const;
    std::size_t lineWidth() const;
    void clearLine();

    std::ostream& err_;
    bool terminal_;
    Columns columns_;
    std::uint64_t entries_ = 0;
    std::uint64_t bytes_ = 0;
    Clock::time_point started_;
    Clock::time_point shown_;
    std::size_t lineLength_ = 0;
};

} // namespace tarnvik::cli
