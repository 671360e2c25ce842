#include "Progress.h"

#include "NameText.h"

#include <algorithm>
#include <cstdio>

namespace tarnvik::cli {

namespace {

constexpr auto Delay = std::chrono::milliseconds(500);
constexpr auto Interval = std::chrono::milliseconds(100);

std::string mebibytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / (1 << 20));
    return text;
}

} // namespace

void Progress::report(std::string_view message) {
    clearLine();
    // Messages quote arguments and names: a control byte in them must neither
    // break the line nor reach the terminal. Text shown already passes as it is.
    std::string line = "tarnvik-cli: ";
    appendShownText(line, message);
    line += '\n';
    err_ << line;
    err_.flush();
}

void Progress::list(std::ostream& out, std::string_view line) {
    clearLine();
    out << line << '\n';
    if (terminal_)
        out.flush();
}

void Progress::start(std::uint64_t entries, std::uint64_t bytes, Clock::time_point now) {
    entries_ = entries;
    bytes_ = bytes;
    started_ = now;
    shown_ = now;
}

void Progress::advance(std::uint64_t entriesDone, std::uint64_t bytesDone, Clock::time_point now) {
    if (!terminal_ || now - started_ < Delay || now - shown_ < Interval)
        return;
    shown_ = now;
    const std::size_t width = lineWidth();
    std::string line = progressLine(entriesDone, bytesDone, width);
    const std::size_t length = line.size();
    if (length < lineLength_)
        line.append(std::min(lineLength_, width) - length, ' ');
    err_ << '\r' << line;
    err_.flush();
    lineLength_ = length;
}

// The longest of the forms that fits in `width`, the shortest cut to fit.
std::string Progress::progressLine(std::uint64_t entriesDone, std::uint64_t bytesDone,
                                   std::size_t width) const {
    const std::string entries = std::to_string(entriesDone) + " of " + std::to_string(entries_);
    const std::string done = mebibytes(bytesDone);
    const std::string total = mebibytes(bytes_);
    const std::string counts = entries + " entries, " + done + " MiB of " + total + " MiB";
    for (const std::string& line : {"tarnvik-cli: " + counts, counts})
        if (line.size() <= width)
            return line;
    const std::string brief = std::to_string(entriesDone) + "/" + std::to_string(entries_) + ", " +
                              done + "/" + total + " MiB";
    return brief.substr(0, width);
}

// A line as wide as the terminal would leave the cursor past its edge, where
// some terminals wrap: one column stays free.
std::size_t Progress::lineWidth() const {
    const std::size_t columns = columns_();
    return columns == 0 ? std::string::npos : columns - 1;
}

void Progress::finish() {
    clearLine();
}

void Progress::clearLine() {
    if (lineLength_ == 0)
        return;
    // The terminal may have narrowed since the line was drawn.
    err_ << '\r' << std::string(std::min(lineLength_, lineWidth()), ' ') << '\r';
    lineLength_ = 0;
}

} // namespace tarnvik::cli
