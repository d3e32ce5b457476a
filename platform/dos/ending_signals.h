#pragma once
// The signals whose default action ends the process, and the temporary
// files a program ended by one of them must not leave behind.
//
// EndingSignals lists every catchable signal that ends a process by default
// on this system: SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT,
// SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
// SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS, SIGIO, SIGPWR, SIGSTKFLT
// where the system has them, and the real-time signals SIGRTMIN..SIGRTMAX.
// A handler that gives the terminal back before such a signal ends the
// program (the terminal back end) uses this list.
//
// A file held by a live RemovedIfEndedBySignal is unlinked by
// RemoveFilesOfEndingSignal, which such a handler calls just before the
// program ends: a copy written under a temporary name and not yet renamed
// to its own name leaves nothing behind, whether the program is killed
// (kill -TERM) or stopped by a file-size limit (SIGXFSZ). Up to
// kMaxRemovedFiles files are held at once; a further one, or a path longer
// than PATH_MAX, is not held (the program works as before, only an ending
// signal leaves that file).
//
// While EndingSignalsHeld lives, the ending signals that come from outside
// are held back (blocked) and arrive when it goes; it closes the moments
// between creating a file and holding it, and between renaming it and
// letting it go, where a signal would leave the file or remove the
// finished one.

#include <signal.h>

#include <cstddef>
#include <span>
#include <string>

namespace kq::dos {

std::span<const int> EndingSignals();

inline constexpr std::size_t kMaxRemovedFiles = 16;

class RemovedIfEndedBySignal {
  public:
    RemovedIfEndedBySignal() = default;
    explicit RemovedIfEndedBySignal(const std::string& path);
    ~RemovedIfEndedBySignal() { Forget(); }
    RemovedIfEndedBySignal(const RemovedIfEndedBySignal&) = delete;
    RemovedIfEndedBySignal& operator=(const RemovedIfEndedBySignal&) = delete;

    // Whether the file is held (false when no room was left).
    bool Held() const { return slot_ >= 0; }
    // Lets the file go: an ending signal no longer removes it.
    void Forget();

  private:
    int slot_ = -1;
};

// Unlinks every held file. Only unlink(2): safe inside a signal handler.
void RemoveFilesOfEndingSignal() noexcept;

class EndingSignalsHeld {
  public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t before_;
};

}  // namespace kq::dos
