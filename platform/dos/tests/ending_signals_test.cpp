// The ending signals: the list against what the system really does with each
// signal, files removed when one ends the program, and signals held back.

#include "dos/ending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace kq::dos {
namespace {

using testing::TestFolder;
using testing::WriteBytes;

// Whether `signal` with its default action ends a process: a child raises
// it and is watched.
bool EndsAProcessByDefault(int signal) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Signals such as SIGQUIT and SIGSEGV dump core by default; with the limit at 0 the probes
        // leave no core files behind.
        const rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::signal(signal, SIG_DFL);
        // An empty mask, since a blocked signal would only stay pending: the child would reach
        // _exit(0) and the signal would look harmless.
        sigset_t all;
        sigemptyset(&all);
        ::sigprocmask(SIG_SETMASK, &all, nullptr);
        ::raise(signal);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, WUNTRACED);
    // WUNTRACED lets the wait return for a child that SIGTSTP, for example, has only stopped;
    // without it the test would hang. The stopped child still exists, so it is killed and reaped
    // here.
    if (WIFSTOPPED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return false;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

TEST(EndingSignals, AreExactlyTheSignalsThatEndAProcessByDefault) {
    const std::span<const int> listed = EndingSignals();
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal == SIGKILL || signal == SIGSTOP || (signal > SIGSYS && signal < SIGRTMIN))
            continue;  // not catchable, or reserved by the C library
        // Compared in both directions: a signal missing from the list fails the test, and so does
        // a listed one that does not end a process.
        const bool inList = std::find(listed.begin(), listed.end(), signal) != listed.end();
        EXPECT_EQ(inList, EndsAProcessByDefault(signal)) << "signal " << signal;
    }
}

TEST(EndingSignals, HeldFilesAreRemovedForgottenOnesStay) {
    TestFolder folder;
    for (const char* name : {"a.part", "b.part", "kept"}) WriteBytes(name, "x");
    const std::string base = std::filesystem::current_path().string() + "/";
    RemovedIfEndedBySignal a(base + "a.part");
    auto b = std::make_unique<RemovedIfEndedBySignal>(base + "b.part");
    RemovedIfEndedBySignal kept(base + "kept");
    EXPECT_TRUE(a.Held() && b->Held() && kept.Held());
    kept.Forget();
    // Destroying a holder gives up its entry but leaves the file, just as Forget() does.
    b.reset();
    // Called directly, without a signal, so the test process lives on to look at the files.
    RemoveFilesOfEndingSignal();
    EXPECT_FALSE(std::filesystem::exists("a.part"));
    EXPECT_TRUE(std::filesystem::exists("b.part"));
    EXPECT_TRUE(std::filesystem::exists("kept"));
}

TEST(EndingSignals, NoMoreThanTheirRoomIsHeld) {
    std::vector<std::unique_ptr<RemovedIfEndedBySignal>> held;
    for (std::size_t i = 0; i < kMaxRemovedFiles; ++i) {
        held.push_back(
            std::make_unique<RemovedIfEndedBySignal>("/nonexistent/" + std::to_string(i)));
        EXPECT_TRUE(held.back()->Held()) << i;
    }
    // With every place taken, a further holder is still constructed but reports Held() false
    // instead of throwing.
    EXPECT_FALSE(RemovedIfEndedBySignal("/nonexistent/more").Held());
    EXPECT_FALSE(RemovedIfEndedBySignal(std::string(5000, 'a')).Held());
    // The destroyed holder's place becomes free for the next one.
    held.pop_back();
    EXPECT_TRUE(RemovedIfEndedBySignal("/nonexistent/again").Held());
}

volatile sig_atomic_t gArrived = 0;
extern "C" void NoteArrival(int) {
    gArrived = 1;
}

TEST(EndingSignals, AreHeldBackWhileHeldAndArriveAfter) {
    struct sigaction note {};
    note.sa_handler = NoteArrival;
    sigemptyset(&note.sa_mask);
    struct sigaction before {};
    ::sigaction(SIGUSR1, &note, &before);
    gArrived = 0;
    {
        // The signal raised in this scope must wait; the end of the scope lets it through before
        // the next check.
        EndingSignalsHeld held;
        ::raise(SIGUSR1);
        EXPECT_EQ(gArrived, 0);
    }
    EXPECT_EQ(gArrived, 1);
    ::sigaction(SIGUSR1, &before, nullptr);
}

}  // namespace
}  // namespace kq::dos
