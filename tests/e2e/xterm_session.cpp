/*
 * Runs a program in a real xterm on a private Xvfb display, types keys at it with xdotool and
 * reads its screen back as rows of text. The constructor works in a fixed order: a temporary
 * folder, the X server, xterm on the display number the server reported, then the keyboard focus;
 * only when all of it worked is the session marked started. Reading the screen goes through a
 * file: a key makes xterm print its screen there, and the waiting methods repeat that until the
 * text appears or goes. The destructor stops both processes and removes the folder.
 */
#include "xterm_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

extern char** environ;

namespace kq::e2e {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPollInterval = std::chrono::milliseconds(50);
// The key xterm is told to print its screen on; no program here uses it.
constexpr char kPrintKey[] = "shift+ctrl+F12";

bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    // An empty PATH entry stands for the current folder, so "/bin::/usr/bin" also tries "./name".
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

std::string Quote(std::string_view word) {
    std::string out = "'";
    // A single quote can't be escaped inside single quotes, so it closes the quoting, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// This process's environment with `changes` applied, TMUX and DISPLAY of the
// caller left out.
std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string key = entry.substr(0, entry.find('='));
        // Names in `changes` are skipped here and added below, so no name is listed twice with two
        // values. DISPLAY can thus come only from `changes`.
        if (key == "TMUX" || key == "DISPLAY" || changes.count(key) != 0)
            continue;
        env.push_back(entry);
    }
    for (const auto& [key, value] : changes) env.push_back(key + "=" + value);
    return env;
}

// Starts argv; standard input from /dev/null, output to `output` (a
// descriptor, or /dev/null when -1). Descriptors without FD_CLOEXEC stay
// open in the child.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            int output = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output >= 0) {
        // The copy made by dup2 loses FD_CLOEXEC, so the child keeps its standard output although
        // the pipe end passed in is closed on exec.
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawnp takes pointers to writable strings. The pointers are collected once the copy is
    // complete and the copy is not resized afterwards, so they stay valid for the call.
    std::vector<std::string> argStore = argv;
    std::vector<char*> args;
    for (std::string& a : argStore) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<std::string> envStore = env;
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Reaps the child and gives its exit code; -1 stands both for a failed wait and for an end by a
// signal.
int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs argv to its end; its standard output.
std::string Run(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return {};
    // The parent's own write end is closed right after the start: while it stayed open, the read
    // loop would never see the end of the output. If the start failed, no writer is left and the
    // loop ends at once with empty text.
    const pid_t pid = Spawn(argv, env, out[1]);
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(out[0]);
    // Waiting comes after the pipe is drained; a child with more output than the pipe holds would
    // otherwise block while the parent waits for it.
    if (pid > 0)
        Wait(pid);
    return text;
}

// A file that does not exist yet reads as an empty string, which Capture takes as "not printed
// yet".
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Asks with SIGTERM, looks 100 times at 20 ms steps (about 2 seconds), then uses SIGKILL. The
// caller's pid is set to -1 once the child is reaped, so a second call does nothing and can't
// signal a reused process id.
void Stop(pid_t& pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // An error other than EINTR means there is no such child to wait for, which counts as
        // ended.
        if (done == pid || (done < 0 && errno != EINTR)) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    Wait(pid);
    pid = -1;
}

}  // namespace

// An empty result means that all three programs were found; otherwise it names the first one
// missing.
std::string XtermSession::Unavailable() {
    for (const char* program : {"Xvfb", "xterm", "xdotool"})
        if (!OnPath(program))
            return std::string(program) + " is missing";
    return {};
}

std::map<std::string, std::string> XtermSession::XEnvironment() const {
    return {{"DISPLAY", ":" + std::to_string(display_)}};
}

// Every early return leaves started_ false but the object complete, so the destructor still runs
// and cleans up whatever was started by then.
XtermSession::XtermSession(const Options& options) : height_(options.height) {
    std::string folder = "/tmp/kq-xterm-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr)
        return;
    folder_ = folder;
    ttyPath_ = folder_ + "/tty";
    printPath_ = folder_ + "/screen";

    // The X server: it writes the number of the free display it took.
    int ready[2];
    // A plain pipe, since the write end must stay open across exec for Xvfb to write to the
    // descriptor number it is given. Only the read end is marked close-on-exec.
    if (::pipe(ready) != 0)
        return;
    ::fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", "-noreset"},
                  Environment({}));
    ::close(ready[1]);
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // The number may arrive in pieces, so reading goes on to the line end. Each poll lasts at most
    // 100 ms to keep the deadline checked, and an end of file means that Xvfb closed its end
    // without finishing the line.
    while (xvfb_ > 0 && Clock::now() < deadline && number.find('\n') == std::string::npos) {
        pollfd fd = {ready[0], POLLIN, 0};
        if (::poll(&fd, 1, 100) <= 0)
            continue;
        char buffer[16];
        const ssize_t n = ::read(ready[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ready[0]);
    // Without the line end the digits may be incomplete: "1" could be the start of "12".
    if (number.find('\n') == std::string::npos) {
        Stop(xvfb_);
        return;
    }
    display_ = std::stoi(number);

    // xterm with its stock settings but for the print command and its key;
    // the shell it runs first leaves a sign that the command has started.
    std::string script = "tty > " + Quote(ttyPath_) + "; ";
    if (!options.workingFolder.empty())
        script += "cd " + Quote(options.workingFolder) + " || exit 1; ";
    // After -c and the script, the word "sh" becomes $0 and the command's words become $1 onwards,
    // so "$@" passes them on unchanged without quoting. exec puts the program in the shell's
    // place.
    script += "exec \"$@\"";
    std::vector<std::string> argv = {
        "xterm",
        "-geometry",
        std::to_string(options.width) + "x" + std::to_string(options.height) + "+0+0",
        "-xrm",
        "XTerm*printerCommand: cat > " + Quote(printPath_),
        "-xrm",
        "XTerm*printerAutoClose: true",
        "-xrm",
        "XTerm*printAttributes: 0",
        "-xrm",
        "XTerm*VT100.translations: #override Shift Ctrl <Key>F12: print()",
        "-e",
        "/bin/sh",
        "-c",
        script,
        "sh"};
    argv.insert(argv.end(), options.command.begin(), options.command.end());
    std::map<std::string, std::string> env = options.env;
    // emplace keeps a LANG given in the options, while the assignment to DISPLAY replaces any
    // given there.
    env.emplace("LANG", "C.UTF-8");
    env["DISPLAY"] = ":" + std::to_string(display_);
    xterm_ = Spawn(argv, Environment(env));
    if (xterm_ <= 0)
        return;

    // Its window, given the keyboard (there is no window manager to do it).
    const std::vector<std::string> xenv = Environment(XEnvironment());
    const auto shown = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < shown) {
        std::string found = Run({"xdotool", "search", "--class", "xterm"}, xenv);
        found = found.substr(0, found.find('\n'));
        // Both signs are needed: the window can exist before the shell has run, and keys sent then
        // could come too early.
        if (!found.empty() && std::filesystem::exists(ttyPath_)) {
            window_ = found;
            break;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    if (window_.empty())
        return;
    // Keys are sent without naming a window, so they go to the one with the focus; --sync waits
    // until the focus has really moved.
    Run({"xdotool", "windowfocus", "--sync", window_}, xenv);
    started_ = true;
}

XtermSession::~XtermSession() {
    // xterm goes first, as it is a client of the X server. The folder goes last, since xterm's
    // print command writes into it.
    Stop(xterm_);
    Stop(xvfb_);
    if (!folder_.empty()) {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(folder_, ignored);
    }
}

void XtermSession::Keys(const std::vector<std::string>& keys) const {
    if (!started_)
        return;
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "60"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    Run(argv, Environment(XEnvironment()));
}

std::vector<std::string> XtermSession::Capture() const {
    if (!started_)
        return {};
    // The previous print is removed first, or its rows would be taken for the new screen.
    std::remove(printPath_.c_str());
    // xterm prints its screen on a key of its own: the program never sees
    // the key, and nothing is written between the program's bytes.
    Run({"xdotool", "key", kPrintKey}, Environment(XEnvironment()));
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(kPollInterval);
        const std::string text = ReadFile(printPath_);
        std::vector<std::string> rows;
        std::size_t start = 0;
        // Only rows closed by a line end are taken; a last piece still being written is left for
        // the next read.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            std::string row = text.substr(start, end - start);
            while (!row.empty() && (row.back() == ' ' || row.back() == '\r')) row.pop_back();
            rows.push_back(row);
        }
        // Fewer rows than the screen's height means that printing is still under way: with a
        // height of 25, a file with 24 complete rows is read again 50 ms later. Rows beyond the
        // height are cut.
        if (static_cast<int>(rows.size()) >= height_) {
            rows.resize(static_cast<std::size_t>(height_));
            return rows;
        }
    }
    return {};
}

std::string XtermSession::Dump() const {
    std::string out;
    for (const std::string& row : Capture()) out += row + "\n";
    return out;
}

::testing::AssertionResult XtermSession::WaitForText(std::string_view text,
                                                     std::chrono::milliseconds timeout) const {
    return WaitForShown(text, true, timeout);
}

::testing::AssertionResult XtermSession::WaitForTextGone(std::string_view text,
                                                         std::chrono::milliseconds timeout) const {
    return WaitForShown(text, false, timeout);
}

::testing::AssertionResult XtermSession::WaitForShown(std::string_view text, bool shown,
                                                      std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    std::vector<std::string> rows;
    // The screen is captured at least once, even with a zero timeout. One capture can itself take
    // about 5 seconds, so the wait may run past its timeout by that much.
    do {
        rows = Capture();
        bool found = false;
        for (const std::string& row : rows) found = found || row.find(text) != std::string::npos;
        // An empty result is a failed capture, not a blank screen; without this check it would
        // pass as the text being gone. The search goes row by row, so text broken over two rows is
        // not found.
        if (!rows.empty() && found == shown)
            return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(kPollInterval * 4);
    } while (Clock::now() < deadline);
    std::string screen;
    // The message shows the rows that were last checked, not a fresh capture that might differ
    // from them.
    for (const std::string& row : rows) screen += row + "\n";
    return ::testing::AssertionFailure()
           << "\"" << text << (shown ? "\" not shown" : "\" still shown") << "; the screen:\n"
           << screen;
}

}  // namespace kq::e2e
