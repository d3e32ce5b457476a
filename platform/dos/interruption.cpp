#include "dos/interruption.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "dos/console.h"

namespace kq::dos {

namespace detail {
std::atomic<int> interruptingSignal{0};
}  // namespace detail

static_assert(std::atomic<int>::is_always_lock_free, "the handler stores into it");

namespace {

// The pipe the handler writes one byte to: a wait for input polls its read
// end beside the input, so a signal that arrives just before the wait
// begins still ends it.
int wakePipe[2] = {-1, -1};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void NoteInterruption(int signal) {
    const int savedErrno = errno;
    int none = 0;
    detail::interruptingSignal.compare_exchange_strong(none, signal);
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        // Non-blocking: a full pipe already wakes every wait.
        [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

void CatchInterruptions() {
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wakePipe[0] = wakePipe[1] = -1;  // waits then rely on EINTR alone
    struct sigaction action {};
    action.sa_handler = NoteInterruption;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    // No SA_RESTART: a blocking call returns EINTR, and each caller looks
    // at the noted signal.
    action.sa_flags = 0;
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

int InterruptionWakeDescriptor() noexcept {
    return wakePipe[0];
}

int ReportInterruption(const Interrupted& interruption) {
    FlushStandardOutput();
    // On a terminal the line starts afresh: the terminal has just echoed
    // "^C" after whatever the screen showed.
    if (::isatty(STDERR_FILENO) == 1)
        std::fputc('\n', stderr);
    static constexpr char kLine[] = "Interrupted\n";
    std::fwrite(kLine, 1, sizeof kLine - 1, stderr);
    std::fflush(stderr);
    return interruption.ExitCode();
}

void ClearInterruptionForTesting() noexcept {
    detail::interruptingSignal.store(0);
    if (wakePipe[0] >= 0) {
        char drain[64];
        while (::read(wakePipe[0], drain, sizeof drain) > 0) {
        }
    }
}

}  // namespace kq::dos
