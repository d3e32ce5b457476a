#pragma once
// Interruption by SIGINT, SIGTERM or SIGHUP.
//
// A program that calls CatchInterruptions is no longer ended at once by
// these signals: the handler only notes the signal. The program stops at its
// next block boundary instead (every block read from a file of records, and
// every point a long loop calls ThrowIfInterrupted), throws Interrupted up
// to main, which writes out every line already produced, closes its files
// and ends through ReportInterruption: "Interrupted" on standard error and
// the exit code 128 + the signal's number. A wait for typed input (Console)
// and the speaker's wait end at once on such a signal.
//
// Interrupted is not a RuntimeError: code that catches runtime errors to
// finish a report lets it pass. Programs that never call CatchInterruptions
// keep the default dispositions and are never interrupted this way.

#include <atomic>
#include <exception>

namespace kq::dos {

class Interrupted : public std::exception {
  public:
    explicit Interrupted(int signal) : signal_(signal) {}
    const char* what() const noexcept override { return "Interrupted"; }
    int Signal() const { return signal_; }
    // 128 + the signal's number.
    int ExitCode() const { return 128 + signal_; }

  private:
    int signal_;
};

namespace detail {
// The first interrupting signal's number, 0 while there was none.
extern std::atomic<int> interruptingSignal;
}  // namespace detail

// Installs the handlers for SIGINT, SIGTERM and SIGHUP (and the pipe that
// wakes a wait for input). Called once, early in main, after
// EnsureStandardDescriptors.
void CatchInterruptions();

// The number of the signal that interrupted the program, 0 when none did.
inline int InterruptingSignal() noexcept {
    return detail::interruptingSignal.load(std::memory_order_relaxed);
}

// Throws Interrupted when a signal interrupted the program. One relaxed
// load: cheap enough for every block.
inline void ThrowIfInterrupted() {
    if (const int signal = InterruptingSignal(); signal != 0)
        throw Interrupted(signal);
}

// A descriptor that becomes readable when an interrupting signal arrives
// (for poll next to an input that may block), -1 before CatchInterruptions.
int InterruptionWakeDescriptor() noexcept;

// Writes "Interrupted" and a line end to standard error (on a terminal on a
// line of its own), after what the screen holds; returns
// interruption.ExitCode().
int ReportInterruption(const Interrupted& interruption);

// Tests only: forgets a noted signal.
void ClearInterruptionForTesting() noexcept;

}  // namespace kq::dos
