#include "dos/ending_signals.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace kq::dos {

namespace {

// Faults of the program itself: blocking them would not hold them back (the
// system ends the program at once), so EndingSignalsHeld leaves them alone.
bool IsFault(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL ||
           signal == SIGTRAP || signal == SIGSYS;
}

std::vector<int> ListEndingSignals() {
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};
#ifdef SIGIO
    signals.push_back(SIGIO);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
    return signals;
}

// One held file. `state` is 0 (free), 1 (being written) or 2 (held); the
// handler reads only slots in state 2, whose path is complete.
struct Slot {
    std::atomic<int> state{0};
    char path[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads it");

Slot gSlots[kMaxRemovedFiles];

}  // namespace

std::span<const int> EndingSignals() {
    static const std::vector<int> signals = ListEndingSignals();
    return signals;
}

RemovedIfEndedBySignal::RemovedIfEndedBySignal(const std::string& path) {
    if (path.empty() || path.size() >= PATH_MAX || path.find('\0') != std::string::npos)
        return;
    for (std::size_t i = 0; i < kMaxRemovedFiles; ++i) {
        int expected = 0;
        if (!gSlots[i].state.compare_exchange_strong(expected, 1))
            continue;
        std::memcpy(gSlots[i].path, path.c_str(), path.size() + 1);
        gSlots[i].state.store(2);
        slot_ = static_cast<int>(i);
        return;
    }
}

void RemovedIfEndedBySignal::Forget() {
    if (slot_ < 0)
        return;
    gSlots[slot_].state.store(0);
    slot_ = -1;
}

void RemoveFilesOfEndingSignal() noexcept {
    for (Slot& slot : gSlots)
        if (slot.state.load() == 2)
            ::unlink(slot.path);
}

EndingSignalsHeld::EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : EndingSignals())
        if (!IsFault(signal))
            sigaddset(&held, signal);
    ::sigprocmask(SIG_BLOCK, &held, &before_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    ::sigprocmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace kq::dos
