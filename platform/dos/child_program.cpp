/*
 * Starts a child with fork and exec, waits for it, and turns its end or its failed start into a
 * ChildOutcome. The Run functions and ExecCommandLine come down to Exec, which flushes output and
 * calls the hooks around Spawn. Inside Spawn, scoped objects change the parent's signal handling
 * and put it back, and a pipe carries exec's errno from child to parent. The signal handler shares
 * the child's process id and the saved signal actions with Spawn through globals, so their order
 * of setting matters. The other functions find the interpreter, the editor or a program on PATH
 * from the environment.
 */
#include "dos/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "dos/console.h"
#include "dos/environment.h"

namespace kq::dos {

namespace {

ChildHooks& Hooks() {
    // Built on first use, so hooks can be set even while other static objects are being
    // initialized.
    static ChildHooks hooks;
    return hooks;
}

std::optional<std::string> NonEmpty(std::string_view name) {
    auto value = GetEnv(name);
    if (value && value->empty())
        return std::nullopt;
    return value;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Quotes have no meaning here: the text "a b" -w, quotes included, gives three words, the first
// two each with one quote mark.
std::vector<std::string> SplitAtBlanks(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        // Trailing blanks leave an empty stretch at the end, which is not a word.
        if (i > start)
            words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, so the locale has no effect on the match.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool EndsWithExe(std::string_view name) {
    // A name that is nothing but ".exe" does not count, as no program name would remain.
    return name.size() > 4 && EqualsIgnoringCase(name.substr(name.size() - 4), ".exe");
}

// The path handed to exec and whether PATH is searched for it.
std::pair<std::string, bool> Resolve(const std::string& program) {
    // "KQ.EXE" becomes "./KQ" with its case kept, "tools/x.exe" becomes "tools/x", and neither is
    // searched for; "ls" stays as it is and is looked up on PATH.
    if (EndsWithExe(program)) {
        std::string bare = program.substr(0, program.size() - 4);
        if (bare.find('/') == std::string::npos)
            bare = "./" + bare;
        return {bare, false};
    }
    return {program, program.find('/') == std::string::npos};
}

// Ignores the terminal's interrupt and quit keys while a child runs.
class IgnoreTerminalSignals {
  public:
    // Must be set up before the fork, so that a Ctrl-C meant for the child cannot end the parent.
    // An ignored signal stays ignored across exec, which is why the child has to call
    // RestoreInChild.
    IgnoreTerminalSignals() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &savedInt_);
        ::sigaction(SIGQUIT, &ignore, &savedQuit_);
    }
    ~IgnoreTerminalSignals() {
        ::sigaction(SIGINT, &savedInt_, nullptr);
        ::sigaction(SIGQUIT, &savedQuit_, nullptr);
    }
    IgnoreTerminalSignals(const IgnoreTerminalSignals&) = delete;
    IgnoreTerminalSignals& operator=(const IgnoreTerminalSignals&) = delete;

    // In the child, before exec: the dispositions the parent had, and a
    // broken pipe that ends the child as it normally would.
    void RestoreInChild() const {
        ::sigaction(SIGINT, &savedInt_, nullptr);
        ::sigaction(SIGQUIT, &savedQuit_, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        // The signal mask also survives exec: without this the new program would start with
        // SIGTERM and SIGHUP still blocked by PassedOnSignalsHeld.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
    }

  private:
    struct sigaction savedInt_ {};
    struct sigaction savedQuit_ {};
};

// While a child runs, an ending signal sent to this program alone (kill
// -TERM, kill -HUP) is passed on to the child before this program takes it,
// so no child is left behind on the terminal. Ctrl-C and a hang-up of the
// terminal reach the child directly.
constexpr int kPassedOn[] = {SIGTERM, SIGHUP};
// Written by ordinary code and read in the handler, hence the volatile sig_atomic_t. 0 means there
// is no child to signal.
volatile sig_atomic_t gRunningChild = 0;
// The actions to go back to, in the order of kPassedOn. An entry is filled before its handler is
// installed, since the handler may run at once.
struct sigaction gBeforePassingOn[std::size(kPassedOn)];

// Runs as a signal handler, so it keeps to kill, sigaction and raise, which POSIX allows there.
// The signal is blocked while its handler runs, so the raised one stays pending until the return
// and then meets the restored action.
extern "C" void PassOnToTheChild(int signal) {
    // The interrupted code may be about to read errno, and the calls below can change it.
    const int savedErrno = errno;
    if (gRunningChild > 0)
        ::kill(static_cast<pid_t>(gRunningChild), signal);
    for (std::size_t i = 0; i < std::size(kPassedOn); ++i)
        if (kPassedOn[i] == signal)
            ::sigaction(signal, &gBeforePassingOn[i], nullptr);
    // Taken with the handling it had before, once this handler returns.
    ::raise(signal);
    errno = savedErrno;
}

// Holds back kill -TERM and kill -HUP from before the fork until the
// passing on has begun: one sent in that moment would end this program and
// leave the new child behind.
class PassedOnSignalsHeld {
  public:
    // The earlier mask is kept whole, so a signal the program had blocked itself is still blocked
    // after Release.
    PassedOnSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kPassedOn) sigaddset(&held, signal);
        ::sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~PassedOnSignalsHeld() { Release(); }
    PassedOnSignalsHeld(const PassedOnSignalsHeld&) = delete;
    PassedOnSignalsHeld& operator=(const PassedOnSignalsHeld&) = delete;

    // A signal held back arrives now.
    void Release() {
        // Spawn releases early and the destructor releases again; the second call must not set the
        // mask once more.
        if (released_)
            return;
        released_ = true;
        ::sigprocmask(SIG_SETMASK, &before_, nullptr);
    }

  private:
    sigset_t before_;
    bool released_ = false;
};

ForkObserver gForkObserver = nullptr;

class PassOnEndingSignals {
  public:
    explicit PassOnEndingSignals(pid_t child) {
        // Set before the handlers go in: a handler that found 0 here would signal no child.
        gRunningChild = child;
        struct sigaction passOn {};
        passOn.sa_handler = PassOnToTheChild;
        sigemptyset(&passOn.sa_mask);
        // Lets an interrupted waitpid carry on after the handler returns.
        passOn.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(kPassedOn); ++i) {
            struct sigaction before {};
            // A signal the program ignores stays ignored.
            installed_[i] =
                ::sigaction(kPassedOn[i], nullptr, &before) == 0 && before.sa_handler != SIG_IGN;
            // Remembered for each signal, so the destructor restores only what was replaced here.
            if (installed_[i]) {
                gBeforePassingOn[i] = before;
                ::sigaction(kPassedOn[i], &passOn, nullptr);
            }
        }
    }
    ~PassOnEndingSignals() {
        for (std::size_t i = 0; i < std::size(kPassedOn); ++i)
            if (installed_[i])
                ::sigaction(kPassedOn[i], &gBeforePassingOn[i], nullptr);
        gRunningChild = 0;
    }
    PassOnEndingSignals(const PassOnEndingSignals&) = delete;
    PassOnEndingSignals& operator=(const PassOnEndingSignals&) = delete;

  private:
    bool installed_[std::size(kPassedOn)] = {};
};

// Reads the errno a child that failed to exec wrote into `fd`; 0 when the
// pipe ended without one (the exec closed it).
int StartErrorFrom(int fd) {
    int err = 0;
    for (;;) {
        // Waits until data comes or every write end is closed, so the parent must have closed its
        // own copy first.
        const ssize_t n = ::read(fd, &err, sizeof err);
        if (n < 0 && errno == EINTR)
            continue;
        return n == static_cast<ssize_t>(sizeof err) ? err : 0;
    }
}

ChildOutcome Spawn(const std::string& program, const std::vector<std::string>& args) {
    const auto [path, searchPath] = Resolve(program);
    ChildOutcome outcome;
    outcome.program = path;
    // All words are in place before their addresses are taken, because a growing vector would move
    // the strings. The first word is the name as given, even when Resolve made another path of it.
    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    // A failed exec writes its errno into this pipe; a successful one
    // closes it unwritten.
    int startPipe[2] = {-1, -1};
    // Without a pipe the child is run all the same, but a failed exec then shows only as exit code
    // 127, with no start error.
    const bool reporting = ::pipe2(startPipe, O_CLOEXEC) == 0;
    // Stands for the returns below that never get a status from the child.
    outcome.exitCode = 127;
    IgnoreTerminalSignals ignoring;
    // Taken before the fork and released only once the handlers are in place; the child inherits
    // the block and lifts it in RestoreInChild.
    PassedOnSignalsHeld held;
    const pid_t pid = ::fork();
    if (pid < 0) {
        // Read first, as the calls to close may change errno.
        outcome.startError = errno;
        if (reporting) {
            ::close(startPipe[0]);
            ::close(startPipe[1]);
        }
        return outcome;
    }
    // The child leaves this branch only through exec or _exit. _exit runs no destructors or exit
    // handlers and flushes no stdio buffers, so nothing inherited from the parent is done twice.
    if (pid == 0) {
        ignoring.RestoreInChild();
        if (searchPath) {
            ::execvp(path.c_str(), argv.data());
        } else {
            ::execv(path.c_str(), argv.data());
        }
        if (reporting) {
            // Reached only when exec has failed, since a successful one does not return.
            const int err = errno;
            [[maybe_unused]] const ssize_t n = ::write(startPipe[1], &err, sizeof err);
        }
        ::_exit(127);
    }
    if (reporting)
        ::close(startPipe[1]);
    if (gForkObserver != nullptr)
        gForkObserver(pid);
    int status = 0;
    bool waited = true;
    {
        // The order matters: handlers first, then the release. A SIGTERM held since before the
        // fork now arrives at a handler that knows the child.
        PassOnEndingSignals passingOn(pid);
        held.Release();
        while (::waitpid(pid, &status, 0) < 0) {
            // A caught signal may cut the wait short although the child still runs. Any other
            // error gives up and leaves exit code 127.
            if (errno != EINTR) {
                waited = false;
                break;
            }
        }
    }
    if (reporting) {
        // Reading after the wait is no problem for the child: one int fits in the pipe, so its
        // write does not wait for a reader.
        outcome.startError = StartErrorFrom(startPipe[0]);
        ::close(startPipe[0]);
    }
    if (!waited || outcome.startError != 0)
        return outcome;
    if (WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // A child ended by SIGKILL (9) gives signal 9 and exit code 137.
        outcome.signal = WTERMSIG(status);
        outcome.exitCode = 128 + outcome.signal;
    }
    return outcome;
}

}  // namespace

void SetForkObserverForTesting(ForkObserver observer) {
    gForkObserver = observer;
}

void SetChildHooks(ChildHooks hooks) {
    Hooks() = std::move(hooks);
}

ChildOutcome Exec(const std::string& program, const std::vector<std::string>& args) {
    // Comes before the screen is suspended and the child starts, so earlier output appears ahead
    // of the child's.
    FlushStandardOutput();
    const ChildHooks& hooks = Hooks();
    if (hooks.suspend)
        hooks.suspend();
    ChildOutcome outcome;
    // The hooks run for an empty name too, so suspend and resume stay paired.
    if (program.empty()) {
        outcome.exitCode = 127;
        outcome.startError = ENOENT;
    } else {
        outcome = Spawn(program, args);
    }
    if (hooks.resume)
        hooks.resume();
    return outcome;
}

int RunProgram(const std::string& program, const std::vector<std::string>& args) {
    return Exec(program, args).exitCode;
}

std::string StartFailureReason(int err) {
    switch (err) {
        case ENOENT:
            return "no such file";
        case EACCES:
        case EPERM:
            return "access denied";
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return "path not found";
        case ENOEXEC:
            return "not a program";
        case ENOMEM:
        case E2BIG:
            return "not enough memory";
        case EAGAIN:
            return "too many processes";
        case ETXTBSY:
            return "file in use";
        default:
            return std::strerror(err);
    }
}

std::string CommandInterpreter() {
    if (auto comspec = NonEmpty("COMSPEC"))
        return *comspec;
    if (auto shell = NonEmpty("SHELL"))
        return *shell;
    return "/bin/sh";
}

std::string FindOnPath(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    const std::string path = GetEnv("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = path.find(':', start);
        std::string folder =
            path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // An empty entry in PATH, as in "/bin::/usr/bin" or after a last colon, means the current
        // folder.
        if (folder.empty())
            folder = ".";
        const std::string candidate = folder + "/" + name;
        struct stat st {};
        // Folders usually pass the X_OK test as well, so the regular file check is needed; stat
        // follows symbolic links to their target.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (colon == std::string::npos)
            return {};
        start = colon + 1;
    }
}

// Never returns an empty list, which ExecCommandLine relies on when it takes the first word.
std::vector<std::string> EditorCommand() {
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        if (auto value = NonEmpty(variable)) {
            auto words = SplitAtBlanks(*value);
            // A variable holding only blanks gives no words, and the search goes on to the next
            // one.
            if (!words.empty())
                return words;
        }
    }
    for (const char* candidate : {"editor", "nano", "vi"}) {
        if (!FindOnPath(candidate).empty())
            return {candidate};
    }
    // Given although the search did not find it, so that the failed start is reported through
    // Exec.
    return {"vi"};
}

// With EDITOR set to "emacs -nw" and no VISUAL, "/C edit my file.txt" runs emacs with two
// arguments, "-nw" and "my file.txt".
ChildOutcome ExecCommandLine(const std::string& commandLine) {
    ChildOutcome notRun;
    notRun.exitCode = 127;
    std::string_view line = commandLine;
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty())
        return Exec(CommandInterpreter(), {});

    // Blanks after the switch are optional, so "/cedit" is read like "/c edit".
    if (line.size() < 2 || !EqualsIgnoringCase(line.substr(0, 2), "/c"))
        return notRun;
    line.remove_prefix(2);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    // The whole word is compared, so "editor" is not taken for "edit".
    std::size_t wordEnd = 0;
    while (wordEnd < line.size() && !IsBlank(line[wordEnd])) ++wordEnd;
    if (!EqualsIgnoringCase(line.substr(0, wordEnd), "edit"))
        return notRun;
    line.remove_prefix(wordEnd);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);

    std::vector<std::string> command = EditorCommand();
    const std::string editor = command.front();
    std::vector<std::string> args(command.begin() + 1, command.end());
    // Without a name no argument is added, since an empty one would reach the editor as a file
    // name.
    if (!line.empty())
        args.emplace_back(line);
    return Exec(editor, args);
}

int RunCommandLine(const std::string& commandLine) {
    return ExecCommandLine(commandLine).exitCode;
}

}  // namespace kq::dos
