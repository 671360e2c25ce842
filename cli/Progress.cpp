#include "Progress.h"

#include "NameText.h"

#include <cstdio>

namespace tarnvik::cli {

namespace {

constexpr auto Delay = std::chrono::milliseconds(500);
constexpr auto Interval = std::chrono::milliseconds(100);

std::string mebibytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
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
    std::string line = "tarnvik-cli: " + std::to_string(entriesDone) + " of " +
                       std::to_string(entries_) + " entries, " + mebibytes(bytesDone) + " of " +
                       mebibytes(bytes_);
    const std::size_t length = line.size();
    if (length < lineLength_)
        line.append(lineLength_ - length, ' ');
    err_ << '\r' << line;
    err_.flush();
    lineLength_ = length;
}

void Progress::finish() {
    clearLine();
}

void Progress::clearLine() {
    if (lineLength_ == 0)
        return;
    err_ << '\r' << std::string(lineLength_, ' ') << '\r';
    lineLength_ = 0;
}

} // namespace tarnvik::cli
