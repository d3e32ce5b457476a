/*
 * Runs a program in a private tmux server, so that a test can type and click into it and read its
 * screen back. The constructor starts a detached session in which a shell wrapper runs the program
 * and then saves its exit code and a verdict on the terminal modes in a status file. Input goes in
 * through send-keys, while the text waits poll Capture until a check holds or time runs out. That
 * the program has ended is known only from the status file, so exit checks read it instead of
 * asking tmux.
 */
#include "tmux_session.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace kq::e2e {

namespace {

using Clock = std::chrono::steady_clock;
// The pause between two looks. A look by Poll also runs tmux twice, for the text and for the pane
// size, so the real period is longer.
constexpr auto kPollInterval = std::chrono::milliseconds(40);

std::atomic<int> gCounter{0};

// Quotes one word for the shell tmux hands the command to.
std::string ShellQuote(std::string_view word) {
    std::string out = "'";
    for (char c : word) {
        // A single quote cannot be escaped inside single quotes, so it closes the string, adds an
        // escaped quote and opens it again: it's becomes 'it'\''s'.
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    out += '\'';
    return out;
}

// Runs argv (no shell), returns its standard output; status gets the exit
// status (-1 when it could not start).
std::string RunProgram(const std::vector<std::string>& argv, int* status) {
    int out[2];
    if (::pipe(out) != 0) {
        if (status)
            *status = -1;
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end has to be copied to standard output before the originals are closed. Standard
    // input comes from /dev/null, so the child cannot eat the caller's input.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);

    // tmux refuses some commands inside another tmux; these are our own.
    std::vector<std::string> envStore;
    // The compared prefix includes the equals sign, so only TMUX itself is dropped and longer
    // names such as TMUX_TMPDIR pass through.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "TMUX=", 5) != 0)
            envStore.emplace_back(*e);
    std::vector<char*> envp;
    // These pointers lead into the strings of envStore, which must therefore be complete by now
    // and stay alive until the spawn. The same holds for argStore below.
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore = argv;
    std::vector<char*> args;
    for (std::string& a : argStore) args.push_back(a.data());
    args.push_back(nullptr);

    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    if (rc == 0) {
        char buffer[4096];
        // Reads to end of file, which comes only when no write end is left open; that is why the
        // parent closed its own copy first.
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
    }
    ::close(out[0]);
    int wstatus = 0;
    if (rc != 0) {
        if (status)
            *status = -1;
        return text;
    }
    // Waiting comes after reading because a child blocked on a full pipe would never exit.
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal gives -1, the same as a failed start.
    if (status)
        *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return text;
}

// Cuts blanks and line ends from the end only. Display needs this because tmux ends its answer
// with a newline, which would spoil the path built in ProgramPid.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

std::string TempFolder() {
    const char* t = std::getenv("TMPDIR");
    return (t != nullptr && *t != '\0') ? t : "/tmp";
}

}  // namespace

bool TmuxSession::Available() {
    int status = 0;
    RunProgram({"tmux", "-V"}, &status);
    return status == 0;
}

TmuxSession::TmuxSession(const Options& options) {
    // The process id separates test processes and the counter separates sessions within one:
    // process 4711 gets the socket kq-e2e-4711-0 first, then kq-e2e-4711-1.
    const int n = gCounter.fetch_add(1);
    const std::string id = std::to_string(::getpid()) + "-" + std::to_string(n);
    socket_ = "kq-e2e-" + id;
    name_ = "kq" + id;
    configPath_ = TempFolder() + "/kq-e2e-" + id + ".conf";
    statusPath_ = TempFolder() + "/kq-e2e-" + id + ".status";
    // A readable status file means that the program has ended, so a leftover under the same name
    // would end the waits at once.
    std::remove(statusPath_.c_str());
    {
        // No status line: the pane is the whole window.
        std::ofstream conf(configPath_);
        // The stream closes at the end of this block, so the settings are written out before tmux
        // is told to read them.
        conf << "set -g status off\n"
             << "set -g default-terminal \"" << options.term << "\"\n"
             << "set -g escape-time 0\n"
             << "set -g history-limit 0\n";
    }

    // A small shell runs the program, then writes its exit status and
    // whether the terminal modes are as before, and keeps the pane open so
    // its state can be read.
    const std::string wrapper =
        "before=$(stty -g); \"$@\"; rc=$?; after=$(stty -g); "
        "if [ \"$before\" = \"$after\" ]; then modes=same; else modes=changed; fi; "
        "printf '%s %s\\n' \"$rc\" \"$modes\" > " +
        ShellQuote(statusPath_) +
        "; "
        "printf '\\n[ended]\\n'; exec sleep 100000";
    // With exec the wrapper becomes the pane's own process, so pane_pid names it and ProgramPid
    // can look among its children. The word kq-e2e fills $0, which leaves exactly the program and
    // its arguments for "$@".
    std::string command = "exec /bin/sh -c " + ShellQuote(wrapper) + " kq-e2e";
    for (const std::string& word : options.command) command += " " + ShellQuote(word);

    std::vector<std::string> args = {"new-session", "-d",
                                     "-s",          name_,
                                     "-x",          std::to_string(options.width),
                                     "-y",          std::to_string(options.height)};
    if (!options.workingFolder.empty()) {
        args.push_back("-c");
        args.push_back(options.workingFolder);
    }
    std::map<std::string, std::string> env = options.env;
    // Only adds LANG when the options do not set it, since emplace keeps an existing entry.
    env.emplace("LANG", "C.UTF-8");
    for (const auto& [key, value] : env) {
        args.push_back("-e");
        args.push_back(key + "=" + value);
    }
    args.push_back(command);
    int status = 0;
    Tmux(args, &status);
    // A failed start is not thrown but remembered here; Running then reports false.
    started_ = status == 0;
    if (started_)
        Tmux({"resize-window", "-t", name_, "-x", std::to_string(options.width), "-y",
              std::to_string(options.height)});
}

TmuxSession::~TmuxSession() {
    // Reaches only the server on this session's socket, so other tmux servers live on. It also
    // ends the wrapper's long sleep.
    Tmux({"kill-server"});
    std::remove(configPath_.c_str());
    std::remove(statusPath_.c_str());
}

std::string TmuxSession::Tmux(const std::vector<std::string>& args, int* status) const {
    // The socket and config options belong to tmux itself, so they stand before the command word.
    std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", configPath_};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, status);
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
    // Without -l tmux looks up key names, so "Enter" presses the key; SendText would type the five
    // letters.
    std::vector<std::string> args = {"send-keys", "-t", name_};
    args.insert(args.end(), keys.begin(), keys.end());
    Tmux(args);
}

void TmuxSession::SendText(std::string_view text) {
    Tmux({"send-keys", "-t", name_, "-l", std::string(text)});
}

void TmuxSession::Click(int x, int y) {
    // SGR mouse reports count from 1, so cell (0,0) is sent as "1;1". A final M is the press and a
    // final m the release.
    const std::string at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
    SendText("\x1b[<0;" + at + "M");
    SendText("\x1b[<0;" + at + "m");
}

void TmuxSession::Wheel(int x, int y, bool up) {
    const std::string at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
    // Button codes 64 and 65 are wheel up and wheel down; a wheel step has no release report.
    SendText(std::string("\x1b[<") + (up ? "64;" : "65;") + at + "M");
}

void TmuxSession::Drag(int x0, int y0, int x1, int y1) {
    auto report = [](int code, int x, int y, char final) {
        return "\x1b[<" + std::to_string(code) + ";" + std::to_string(x + 1) + ";" +
               std::to_string(y + 1) + final;
    };
    std::string bytes = report(0, x0, y0, 'M');
    int x = x0;
    int y = y0;
    // Moves one cell at a time, columns first, then rows: from (2,1) to (4,2) it reports (3,1),
    // (4,1) and (4,2). Equal ends give just a press and a release.
    while (x != x1 || y != y1) {
        if (x != x1) {
            x += x1 > x ? 1 : -1;
        } else {
            y += y1 > y ? 1 : -1;
        }
        bytes += report(32, x, y, 'M');  // motion with the left button held
    }
    bytes += report(0, x1, y1, 'm');
    SendText(bytes);
}

std::vector<std::string> TmuxSession::Capture() const {
    const std::string text = Tmux({"capture-pane", "-p", "-t", name_});
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string row = text.substr(start, end - start);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        rows.push_back(row);
        start = end + 1;
    }
    // Brings the result to one entry per pane row, so row numbers can be used as indexes. If the
    // size cannot be read, height is 0 and the rows stay as captured.
    const int height = PaneSize().second;
    while (static_cast<int>(rows.size()) < height) rows.emplace_back();
    if (height > 0 && static_cast<int>(rows.size()) > height)
        rows.resize(height);
    return rows;
}

namespace {

// The PC colour number of an ANSI colour 0..15.
int PcColor(int ansi) {
    // ANSI and PC numbering swap the red and blue bits, while bit 3 means bright in both: ANSI 12,
    // bright blue, gives 1 | 8 = 9.
    static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kPc[ansi & 7] | (ansi & 8);
}

// The colours in force while reading a capture. The defaults make attribute 07, light grey on
// black, and code 0 returns to them.
struct Sgr {
    int fg = 7;
    int bg = 0;
    bool bold = false;
    bool reverse = false;

    void Apply(const std::vector<int>& codes) {
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const int c = codes[i];
            if (c == 0) {
                *this = Sgr{};
            } else if (c == 1) {
                bold = true;
            } else if (c == 22) {
                bold = false;
            } else if (c == 7) {
                reverse = true;
            } else if (c == 27) {
                reverse = false;
            } else if (c >= 30 && c <= 37) {
                fg = PcColor(c - 30);
            } else if (c == 39) {
                fg = 7;
            } else if (c >= 40 && c <= 47) {
                bg = PcColor(c - 40);
            } else if (c == 49) {
                bg = 0;
            } else if (c >= 90 && c <= 97) {
                fg = PcColor(c - 90 + 8);
            } else if (c >= 100 && c <= 107) {
                bg = PcColor(c - 100 + 8);
            } else if ((c == 38 || c == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
                // Handles the form 38;5;n or 48;5;n. Entries from 16 up are not converted but
                // count as 7, for the background too.
                const int n = codes[i + 2] < 16 ? PcColor(codes[i + 2]) : 7;
                (c == 38 ? fg : bg) = n;
                // Skips the 5 and the colour number, which would otherwise be read as codes of
                // their own; a colour number 1 would switch on bold.
                i += 2;
            }
        }
    }

    int Attribute() const {
        // Bold brightens the foreground before the swap, so in reverse it ends up in the
        // background: 7 on 1, bold and reversed, gives F1.
        int f = fg | (bold ? 8 : 0);
        int b = bg;
        if (reverse)
            std::swap(f, b);
        return (b << 4) | f;
    }
};

}  // namespace

// Each character becomes two hex digits, so the attribute of column x starts at offset 2 * x as
// long as characters are one cell wide. Unlike Capture, this does not fill up missing rows.
std::vector<std::string> TmuxSession::CaptureAttributes() const {
    const std::string text = Tmux({"capture-pane", "-e", "-p", "-t", name_});
    const int width = PaneSize().first;
    std::vector<std::string> rows;
    std::string row;
    int cells = 0;
    // One state serves the whole text, because colours set on one row stay in force on the next
    // until a code changes them.
    Sgr sgr;
    auto endRow = [&] {
        // tmux leaves out the blank cells of the default colours at the end
        // of a row.
        for (; cells < width; ++cells) row += "07";
        rows.push_back(row);
        row.clear();
        cells = 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\n') {
            endRow();
        } else if (b == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            std::vector<int> codes;
            int value = 0;
            bool any = false;
            std::size_t j = i + 2;
            for (; j < text.size(); ++j) {
                const char c = text[j];
                if (c >= '0' && c <= '9') {
                    value = value * 10 + (c - '0');
                    any = true;
                } else if (c == ';') {
                    codes.push_back(value);
                    value = 0;
                    any = false;
                } else {
                    break;
                }
            }
            // Stores the last number, which no semicolon follows. An empty list becomes a single
            // 0, so ESC[m resets just as ESC[0m does.
            if (any || codes.empty())
                codes.push_back(value);
            if (j < text.size() && text[j] == 'm')
                sgr.Apply(codes);
            // Leaves i on the final byte, and the loop's own step moves past it. Sequences that do
            // not end in m are skipped without effect.
            i = j;
        } else if ((b & 0xC0) != 0x80) {  // the first byte of a character
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", sgr.Attribute() & 0xFF);
            row += hex;
            ++cells;
        }
    }
    if (!row.empty())
        endRow();
    return rows;
}

// Takes a new capture, so after a failed wait it may differ from what the last check saw. Labels
// count from 0, like the rows of WaitForRow.
std::string TmuxSession::Dump() const {
    std::string out;
    int y = 0;
    for (const std::string& row : Capture()) {
        char label[16];
        std::snprintf(label, sizeof label, "%2d|", y++);
        out += label + row + "\n";
    }
    return out;
}

bool TmuxSession::Poll(const std::function<bool(const std::vector<std::string>&)>& check,
                       std::chrono::milliseconds timeout) const {
    const auto until = Clock::now() + timeout;
    for (;;) {
        // The check comes before the clock, so it runs at least once even with a zero timeout, and
        // once more after the last sleep.
        if (check(Capture()))
            return true;
        if (Clock::now() >= until)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

namespace {
// Looks within single rows, so text that wraps onto the next row is not found. Capture has cut
// trailing spaces, so a text ending in one matches only if more follows it.
bool Shows(const std::vector<std::string>& rows, std::string_view text) {
    for (const std::string& row : rows)
        if (row.find(text) != std::string::npos)
            return true;
    return false;
}
}  // namespace

::testing::AssertionResult TmuxSession::WaitForText(std::string_view text,
                                                    std::chrono::milliseconds timeout) const {
    if (Poll([&](const std::vector<std::string>& rows) { return Shows(rows, text); }, timeout))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the pane never showed \"" << text << "\":\n" << Dump();
}

::testing::AssertionResult TmuxSession::WaitForTextGone(std::string_view text,
                                                        std::chrono::milliseconds timeout) const {
    // A text that has not appeared yet also counts as gone, so wait for it to show first.
    if (Poll([&](const std::vector<std::string>& rows) { return !Shows(rows, text); }, timeout))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the pane still shows \"" << text << "\":\n" << Dump();
}

::testing::AssertionResult TmuxSession::WaitForRow(int row, std::string_view text,
                                                   std::chrono::milliseconds timeout) const {
    // Capture cuts trailing spaces, so the wanted text must lose them too or it could never be
    // equal. The whole row is compared, not a part of it.
    std::string want(text);
    while (!want.empty() && want.back() == ' ') want.pop_back();
    const auto reads = [&](const std::vector<std::string>& rows) {
        return row >= 0 && row < static_cast<int>(rows.size()) && rows[row] == want;
    };
    if (Poll(reads, timeout))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row " << row << " never read \"" << want << "\":\n"
                                         << Dump();
}

::testing::AssertionResult TmuxSession::WaitUntil(
    const std::function<bool(const std::vector<std::string>&)>& check, std::string_view what,
    std::chrono::milliseconds timeout) const {
    if (Poll(check, timeout))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the pane never showed " << what << ":\n" << Dump();
}

void TmuxSession::Resize(int width, int height) {
    // Returns once tmux has taken the request; the program may redraw later, so follow it with a
    // wait.
    Tmux({"resize-window", "-t", name_, "-x", std::to_string(width), "-y", std::to_string(height)});
}

std::pair<int, int> TmuxSession::PaneSize() const {
    const std::string text = Display("#{pane_width} #{pane_height}");
    int w = 0;
    int h = 0;
    if (std::sscanf(text.c_str(), "%d %d", &w, &h) != 2)
        return {0, 0};
    return {w, h};
}

std::string TmuxSession::Display(std::string_view format) const {
    return Trim(Tmux({"display-message", "-p", "-t", name_, std::string(format)}));
}

bool TmuxSession::ReadStatus(int& code, bool& modesSame) const {
    std::ifstream in(statusPath_);
    std::string modes;
    // The shell creates the file before printf fills it; a read in between finds no words and
    // counts as not ended. The results mean something only on true.
    if (!(in >> code >> modes))
        return false;
    modesSame = modes == "same";
    return true;
}

bool TmuxSession::Running() const {
    int code = 0;
    bool same = false;
    return started_ && !ReadStatus(code, same);
}

long TmuxSession::ProgramPid() const {
    const std::string shell = Display("#{pane_pid}");
    // Linux lists a process's children here, and the first is taken. The wrapper's stty calls are
    // children too, so ask once the program has shown itself; after it ends the result is -1.
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    long pid = -1;
    if (!(children >> pid))
        return -1;
    return pid;
}

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    for (;;) {
        int code = 0;
        bool same = false;
        if (ReadStatus(code, same))
            return code;
        // Running out of time does not stop the program; it goes on until the session is
        // destroyed.
        if (Clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(kPollInterval);
    }
}

::testing::AssertionResult TmuxSession::TerminalRestored() const {
    int code = 0;
    bool same = false;
    // Does not wait, so call WaitForExit first.
    if (!ReadStatus(code, same))
        return ::testing::AssertionFailure() << "the program has not ended:\n" << Dump();
    const std::string flags =
        Display("#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{keypad_flag}");
    // Expects the alternate screen off, the cursor visible, and mouse reports and keypad mode off.
    // The wrapper's sleep keeps the pane open so that tmux can still tell.
    if (flags == "0 1 0 0" && same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "terminal not given back: alternate screen, cursor, mouse, keypad " << flags
           << "; terminal modes " << (same ? "as before" : "changed") << "\n"
           << Dump();
}

}  // namespace kq::e2e
