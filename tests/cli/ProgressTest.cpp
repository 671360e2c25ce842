#include "cli/Progress.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace tarnvik::cli;
using namespace std::chrono_literals;

namespace {

constexpr std::uint64_t MiB = 1 << 20;

TEST(Progress, OnATerminalAppearsAfterAMomentAndMakesWayForMessages) {
    std::ostringstream err;
    Progress progress(err, true);
    const Progress::Clock::time_point t0{};

    progress.start(4, 3 * MiB, t0);
    progress.advance(1, MiB, t0 + 300ms);
    progress.advance(2, 2 * MiB, t0 + 600ms);
    progress.advance(3, 2 * MiB + MiB / 2, t0 + 650ms);
    progress.report("x: skipped");
    progress.advance(3, 2 * MiB + MiB / 2, t0 + 800ms);
    progress.finish();

    const std::string line1 = "tarnvik-cli: 2 of 4 entries, 2.0 MiB of 3.0 MiB";
    const std::string line2 = "tarnvik-cli: 3 of 4 entries, 2.5 MiB of 3.0 MiB";
    const std::string blank(line1.size(), ' ');
    EXPECT_EQ(err.str(), '\r' + line1 + '\r' + blank + "\rtarnvik-cli: x: skipped\n" + '\r' +
                             line2 + '\r' + blank + '\r');
}

TEST(Progress, ElsewhereOnlyMessagesAreWritten) {
    std::ostringstream err;
    Progress progress(err, false);
    const Progress::Clock::time_point t0{};

    progress.start(2, 10, t0);
    progress.advance(1, 5, t0 + 10s);
    progress.report("x: skipped");
    progress.advance(2, 10, t0 + 20s);
    progress.finish();

    EXPECT_EQ(err.str(), "tarnvik-cli: x: skipped\n");
}

} // namespace
