/*
 * Checks the exact bytes the progress line writes to a stream, and the width it is fitted to. The
 * tests pass their own time points and a function for the column count, so no test waits or
 * depends on a real window. Each follows the order start, advance, finish, with messages reported
 * in between. The last test gives the process a real terminal and a pipe as stderr and asks for
 * the width of each.
 */
#include "cli/Progress.h"

#include "cli/TerminalColumns.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

using namespace tarnvik::cli;
using namespace std::chrono_literals;

namespace {

constexpr std::uint64_t MiB = 1 << 20;

TEST(Progress, OnATerminalAppearsAfterAMomentAndMakesWayForMessages) {
    std::ostringstream err;
    Progress progress(err, true, [] { return std::size_t{0}; });
    const Progress::Clock::time_point t0{};

    progress.start(4, 3 * MiB, t0);
    progress.advance(1, MiB, t0 + 300ms);
    progress.advance(2, 2 * MiB, t0 + 600ms);
    // Only 50 ms after the line was drawn, so this count must not appear in the output; the same
    // count at 800 ms must.
    progress.advance(3, 2 * MiB + MiB / 2, t0 + 650ms);
    progress.report("x: skipped");
    progress.advance(3, 2 * MiB + MiB / 2, t0 + 800ms);
    progress.finish();

    const std::string line1 = "tarnvik-cli: 2 of 4 entries, 2.0 MiB of 3.0 MiB";
    const std::string line2 = "tarnvik-cli: 3 of 4 entries, 2.5 MiB of 3.0 MiB";
    // Both lines have the same length, so one run of spaces wipes either of them before the cursor
    // returns to the start.
    const std::string blank(line1.size(), ' ');
    EXPECT_EQ(err.str(), '\r' + line1 + '\r' + blank + "\rtarnvik-cli: x: skipped\n" + '\r' +
                             line2 + '\r' + blank + '\r');
}

TEST(Progress, ElsewhereOnlyMessagesAreWritten) {
    std::ostringstream err;
    Progress progress(err, false, [] { return std::size_t{80}; });
    const Progress::Clock::time_point t0{};

    progress.start(2, 10, t0);
    // Even ten seconds in, with a width of 80, no line may appear, as the second constructor
    // argument is false.
    progress.advance(1, 5, t0 + 10s);
    progress.report("x: skipped");
    progress.advance(2, 10, t0 + 20s);
    progress.finish();

    EXPECT_EQ(err.str(), "tarnvik-cli: x: skipped\n");
}

// What a terminal of `columns` columns shows of each update: the texts
// between carriage returns and line ends.
std::vector<std::string> updates(const std::string& written) {
    std::vector<std::string> texts;
    std::string text;
    for (const char c : written) {
        if (c == '\r' || c == '\n') {
            texts.push_back(text);
            text.clear();
        } else {
            text += c;
        }
    }
    // The text after the last separator counts too, even when empty: "\rab\r" gives "", "ab" and
    // "".
    texts.push_back(text);
    return texts;
}

struct Width {
    std::string title;
    std::size_t columns;
    std::string line; // what the first update shows
};

void PrintTo(const Width& row, std::ostream* out) {
    *out << row.title;
}

class ProgressWidth : public testing::TestWithParam<Width> {};

// A line as wide as the terminal would wrap there, and every update then
// lands on a new line.
TEST_P(ProgressWidth, ShortensTheLineSoThatItNeverWraps) {
    const Width& row = GetParam();
    std::ostringstream err;
    std::size_t columns = row.columns;
    // Captured by reference, so that the narrowing further down reaches the progress line through
    // the same function.
    Progress progress(err, true, [&] { return columns; });
    const Progress::Clock::time_point t0{};

    progress.start(1'000'000, 40'000 * MiB, t0);
    progress.advance(999'999, 39'999 * MiB, t0 + 1s);
    progress.report("x: skipped");
    progress.advance(1'000'000, 40'000 * MiB, t0 + 2s);
    columns = columns / 2; // the window is narrowed
    progress.advance(1'000'000, 40'000 * MiB, t0 + 3s);
    progress.finish();

    const std::vector<std::string> shown = updates(err.str());
    ASSERT_GE(shown.size(), 2u);
    // The output begins with a carriage return, so shown[0] is empty and the first update is
    // shown[1].
    EXPECT_EQ(shown[1], row.line);
    // Strictly less, which leaves the last column free. The message is exempt because it is
    // written whole: its 23 characters exceed the 12 columns of the last row.
    for (const std::string& text : shown)
        EXPECT_LT(text.size(), text == "tarnvik-cli: x: skipped" ? 1000 : row.columns) << text;
}

// The full line has 66 characters. At 60 columns the tool's name goes, leaving 53; at 40 the short
// form takes 35; at 12 even that is cut, to 11 characters.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProgressWidth,
    testing::Values(
        Width{"Wide", 120, "tarnvik-cli: 999999 of 1000000 entries, 39999.0 MiB of 40000.0 MiB"},
        Width{"WithoutTheName", 60, "999999 of 1000000 entries, 39999.0 MiB of 40000.0 MiB"},
        Width{"FortyColumns", 40, "999999/1000000, 39999.0/40000.0 MiB"},
        Width{"Narrow", 12, "999999/1000"}),
    [](const auto& row) { return row.param.title; });

#ifndef _WIN32
// stderr on a terminal 40 columns wide, then on a pipe, as the tool's is.
TEST(StderrColumns, AreTheTerminalsWidthOrNoneElsewhere) {
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    // Its other end can be opened only after grantpt and unlockpt.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const int pane = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(pane, 0);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 40;
    ASSERT_EQ(::ioctl(pane, TIOCSWINSZ, &size), 0);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int savedStderr = ::dup(STDERR_FILENO);

    ::dup2(pane, STDERR_FILENO);
    // Only stored here and compared once stderr is restored: an assertion that returned early
    // would leave the rest of the process writing to the wrong place.
    const std::size_t onTerminal = stderrColumns();
    ::dup2(pipeEnds[1], STDERR_FILENO);
    const std::size_t onPipe = stderrColumns();
    ::dup2(savedStderr, STDERR_FILENO);

    for (const int fd : {savedStderr, pipeEnds[0], pipeEnds[1], pane, terminal})
        ::close(fd);
    EXPECT_EQ(onTerminal, 40u);
    EXPECT_EQ(onPipe, 0u);
}
#endif

} // namespace
