#include "platform/StopSignals.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace tl {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};

// Lock-free, so that a handler may set it on whichever thread the signal lands.
std::atomic<int> g_caught{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onStopSignal(int signal) {
    int none = 0;
    g_caught.compare_exchange_strong(none, signal);
}

} // namespace

void catchStopSignals() {
    for (const int signal : kStopSignals) {
        struct sigaction was {};
        if (::sigaction(signal, nullptr, &was) != 0 || was.sa_handler == SIG_IGN)
            continue;
        struct sigaction caught {};
        caught.sa_handler = onStopSignal;
        sigemptyset(&caught.sa_mask);
        // Calls the signal lands in go on: the run looks at stopSignal() between its steps.
        caught.sa_flags = SA_RESTART;
        ::sigaction(signal, &caught, nullptr);
    }
}

int stopSignal() {
    return g_caught.load();
}

void endBySignal(int signal) {
    struct sigaction fallen {};
    fallen.sa_handler = SIG_DFL;
    sigemptyset(&fallen.sa_mask);
    ::sigaction(signal, &fallen, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    // Only if the signal did not end the process after all.
    ::_exit(128 + signal);
}

} // namespace tl
