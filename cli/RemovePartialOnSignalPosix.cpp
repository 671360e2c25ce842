/*
 * Removes the file in flight when SIGINT or SIGTERM arrives, then lets the signal take its default
 * action; the destructor puts back the handlers saved in `previous`.
 */
#include "RemovePartialOnSignal.h"
#include "archive/Platform.h"

#include <array>
#include <csignal>

namespace tarnvik::cli {

namespace {

constexpr std::array<int, 2> Signals{SIGINT, SIGTERM};
std::array<struct sigaction, 2> previous{};

void onSignal(int signal) {
    platform::removeFileInFlight();
    // SA_RESETHAND has already restored the default action, so this ends the process once the
    // handler returns and unblocks the signal.
    std::raise(signal);
}

} // namespace

RemovePartialOnSignal::RemovePartialOnSignal() {
    struct sigaction action {};
    action.sa_handler = &onSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < Signals.size(); ++i)
        ::sigaction(Signals[i], &action, &previous[i]);
}

RemovePartialOnSignal::~RemovePartialOnSignal() {
    for (std::size_t i = 0; i < Signals.size(); ++i)
        ::sigaction(Signals[i], &previous[i], nullptr);
}

} // namespace tarnvik::cli
