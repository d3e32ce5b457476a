#include "tv/backends/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "dos/ending_signals.h"
#include "dos/environment.h"
#include "tv/backends/terminal_cells.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

namespace tv {

namespace {

// xterm mouse modes: press/release reports, button-event tracking (motion
// while a button is held) and the SGR report form.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Bracketed paste: the terminal marks pasted text, which then arrives as
// text and never as keys.
constexpr char kPasteOn[] = "\x1b[?2004h";
constexpr char kPasteOff[] = "\x1b[?2004l";
// Alt + key as an Escape prefix, never as the 8-bit meta form (Alt-A as
// "\u00e1", which no menu takes): xterm's metaSendsEscape (1036) and
// altSendsEscape (1039), their values saved first (XTSAVE) and put back
// after (XTRESTORE; reset to off where a terminal cannot restore them).
// Other terminals ignore private modes they do not know.
constexpr char kAltEscapeOn[] = "\x1b[?1036;1039s\x1b[?1036;1039h";
constexpr char kAltEscapeOff[] = "\x1b[?1036;1039l\x1b[?1036;1039r";

constexpr int kDefaultEscDelayMs = 40;

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Writes all of `text` to fd, retrying short writes; async-signal-safe.
void WriteAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, text, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

// What the signal handlers need, kept outside the back end object so the
// handlers touch only plain data.
struct SignalState {
    volatile sig_atomic_t active = 0;     // a terminal back end owns the terminal
    volatile sig_atomic_t suspended = 0;  // a child program has it
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;     // back from a stop: resend everything
    volatile sig_atomic_t cursorHidden = 1;  // the program's cursor is hidden
    int wakeFd = -1;                         // write end of the self-pipe
    termios saved{};                         // the modes the program started with
    bool haveSaved = false;
    char restore[512] = {};  // bytes that give the screen back
    std::size_t restoreLength = 0;
    char retake[256] = {};  // bytes that take the screen again
    std::size_t retakeLength = 0;
    char hide[64] = {};  // bytes that hide the cursor
    std::size_t hideLength = 0;
};

// Copies `text` into a fixed buffer of a signal handler's state.
template <std::size_t N>
void Keep(char (&buffer)[N], std::size_t& length, std::string text) {
    if (text.size() >= N)
        text.resize(N - 1);
    std::memcpy(buffer, text.data(), text.size());
    length = text.size();
}

SignalState gSignals;

// The signals that end a process by default (and are not ignored) are
// those of kq::dos::EndingSignals: the terminal is given back first, then
// the signal takes its default action.
constexpr int kSignalSlots = NSIG;

// Room for the handler to run on when the stack itself has overflowed.
alignas(16) char gSignalStack[64 * 1024];

// Gives the terminal back from inside a signal handler: only write(2) and
// tcsetattr(3), both async-signal-safe.
void EmergencyRestore() {
    if (!gSignals.active || gSignals.suspended)
        return;
    WriteAll(STDOUT_FILENO, gSignals.restore, gSignals.restoreLength);
    if (gSignals.haveSaved)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &gSignals.saved);
}

void Wake() {
    if (gSignals.wakeFd >= 0) {
        const char byte = 'w';
        [[maybe_unused]] ssize_t n = ::write(gSignals.wakeFd, &byte, 1);
    }
}

void OnSignal(int sig) {
    const int savedErrno = errno;
    if (sig == SIGWINCH) {
        gSignals.resized = 1;
        Wake();
        errno = savedErrno;
        return;
    }
    if (sig == SIGINT && gSignals.suspended) {
        // The child program in the foreground has the Ctrl-C.
        errno = savedErrno;
        return;
    }
    EmergencyRestore();
    kq::dos::RemoveFilesOfEndingSignal();
    gSignals.active = 0;
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    errno = savedErrno;
}

// A stop from outside (SIGTSTP; Ctrl-Z itself is a key): gives the terminal
// back, stops, and once continued takes it again and asks for a full
// repaint. Only async-signal-safe calls.
void OnStop(int sig) {
    const int savedErrno = errno;
    const bool mine = gSignals.active && !gSignals.suspended;
    termios program{};
    const bool haveProgram = mine && ::tcgetattr(STDIN_FILENO, &program) == 0;
    if (mine)
        EmergencyRestore();
    struct sigaction ours {};
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(sig, &plain, &ours);
    ::raise(sig);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, sig);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the stop happens here
    // Continued.
    ::sigaction(sig, &ours, nullptr);
    if (mine) {
        if (haveProgram)
            ::tcsetattr(STDIN_FILENO, TCSANOW, &program);
        WriteAll(STDOUT_FILENO, gSignals.retake, gSignals.retakeLength);
        // Giving the terminal back showed the cursor: hidden again where the
        // program had it hidden.
        if (gSignals.cursorHidden)
            WriteAll(STDOUT_FILENO, gSignals.hide, gSignals.hideLength);
        gSignals.continued = 1;
        Wake();
    }
    errno = savedErrno;
}

std::string CapString(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1))
        return {};
    return value;
}

int EscDelayFromEnvironment() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || *text == '\0')
        return kDefaultEscDelayMs;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 1000)
        return kDefaultEscDelayMs;
    return static_cast<int>(value);
}

// A capability string without its padding ("$<50>"), for writing raw.
std::string WithoutPadding(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool LocaleIsUtf8() {
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

struct TTerminalBackend::State {
    SCREEN* screen = nullptr;
    TPoint size;
    TCellBuffer shown;  // what the terminal shows now
    bool resendAll = true;
    int colors = 0;
    bool reverseVideo = true;
    bool standout = false;    // no reverse video, but a standout mode
    bool monochrome = false;  // attributes shown the monochrome way
    bool utf8 = false;
    bool mouse = true;
    bool suspended = false;
    bool inputEnded = false;
    bool altScreen = true;           // the terminal has an alternate screen
    std::string clearScreen;         // clears the screen where it has none
    std::string clearAltScreen;      // normal colours, then clearScreen
    int cursorState = -1;            // last curs_set value
    std::array<short, 256> pairs{};  // (fg * 16 + bg) -> colour pair, 0 none yet
    short nextPair = 1;
    int wakeRead = -1;
    int wakeWrite = -1;
    TKeyDecoder decoder;
    struct sigaction previous[kSignalSlots] = {};
    bool caught[kSignalSlots] = {};  // by signal number
    struct sigaction previousWinch = {};
    struct sigaction previousStop = {};
    std::terminate_handler previousTerminate = nullptr;

    explicit State(int escDelayMs) : decoder(escDelayMs) {}

    void WriteRaw(const char* text) {
        std::fflush(stdout);
        WriteAll(STDOUT_FILENO, text, std::strlen(text));
    }

    // Gives the screen back: mouse and paste reporting and the Escape-prefix
    // Alt keys off, the terminal's own modes, and a cleared screen: the
    // alternate screen is cleared before it is left (a terminal that grew
    // meanwhile would otherwise keep some of its rows on the main screen),
    // and where there is no alternate screen the one screen is cleared
    // (else the last picture would stay under the shell's prompt).
    void GiveBack() {
        if (mouse)
            WriteRaw(kMouseOff);
        WriteRaw(kPasteOff);
        WriteRaw(kAltEscapeOff);
        // Cleared in the terminal's own colours, by its clear-screen
        // sequence: a terminal such as tmux keeps rows that were written
        // over with blanks when it puts back a main screen of another size.
        if (altScreen)
            WriteRaw(clearAltScreen.c_str());
        curs_set(1);
        cursorState = -1;
        endwin();
        if (!altScreen)
            WriteRaw(clearScreen.c_str());
    }

    TPoint QuerySize() const {
        winsize ws{};
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
            return {ws.ws_col, ws.ws_row};
        return {getmaxx(stdscr), getmaxy(stdscr)};
    }

    // Takes a new terminal size; true when it changed.
    bool TakeSize() {
        TPoint now = QuerySize();
        if (now == size)
            return false;
        resizeterm(now.y, now.x);
        size = now;
        resendAll = true;
        return true;
    }

    short PairFor(int fg, int bg) {
        const auto key = static_cast<std::size_t>(((fg & 15) << 4) | (bg & 15));
        if (pairs[key] != 0)
            return pairs[key];
        if (nextPair >= COLOR_PAIRS || nextPair >= 256)
            return 0;
        const short pair = nextPair++;
        init_pair(pair, static_cast<short>(fg), static_cast<short>(bg));
        pairs[key] = pair;
        return pair;
    }

    void PutCell(int x, int y, TCell cell) {
        const int showing = monochrome ? 0 : colors;
        TTerminalColors c = MapAttribute(cell.attr, showing);
        attr_t attrs = A_NORMAL;
        if (c.bold)
            attrs |= A_BOLD;
        if (c.reverse) {
            // Without reverse video a light background is the terminal's
            // standout mode, else underlined.
            if (reverseVideo)
                attrs |= A_REVERSE;
            else if (standout)
                attrs |= A_STANDOUT;
            else
                attrs |= A_UNDERLINE;
        }
        if (c.underline)
            attrs |= A_UNDERLINE;
        short pair = showing > 0 ? PairFor(c.fg, c.bg) : 0;
        // A wide character's tail column is written with the character.
        if (cell.ch == kWideTail)
            return;
        wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
        cchar_t cc;
        setcchar(&cc, text, attrs, pair, nullptr);
        // The bottom-right cell reports an error (the cursor cannot move
        // past it) but is drawn all the same.
        mvwadd_wch(stdscr, y, x, &cc);
    }

    void Shutdown();
};

void TTerminalBackend::State::Shutdown() {
    if (screen == nullptr)
        return;
    if (!suspended)
        GiveBack();
    delscreen(screen);
    screen = nullptr;
    for (const int signal : kq::dos::EndingSignals())
        if (caught[signal])
            ::sigaction(signal, &previous[signal], nullptr);
    ::sigaction(SIGWINCH, &previousWinch, nullptr);
    ::sigaction(SIGTSTP, &previousStop, nullptr);
    std::set_terminate(previousTerminate);
    gSignals.active = 0;
    gSignals.wakeFd = -1;
    if (wakeRead >= 0)
        ::close(wakeRead);
    if (wakeWrite >= 0)
        ::close(wakeWrite);
    wakeRead = wakeWrite = -1;
}

namespace {

TTerminalBackend::State* gActive = nullptr;

void RestoreAtExit() {
    if (gActive != nullptr)
        gActive->Shutdown();
}

[[noreturn]] void RestoreOnTerminate() {
    if (gActive != nullptr)
        gActive->Shutdown();
    std::abort();
}

}  // namespace

TTerminalBackend::TTerminalBackend() : TTerminalBackend(Options{}) {}

TTerminalBackend::TTerminalBackend(Options options) {
    if (gActive != nullptr)
        throw std::runtime_error("the terminal is already in use");
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
        throw std::runtime_error("standard input and output must be a terminal");

    const int delay = options.escDelayMs >= 0 ? options.escDelayMs : EscDelayFromEnvironment();
    auto state = std::make_unique<State>(delay);
    state->mouse = options.mouse;

    // Only the character type follows the user's locale: numbers and dates
    // keep their fixed forms.
    std::setlocale(LC_CTYPE, "");
    if (!LocaleIsUtf8())
        std::setlocale(LC_CTYPE, "C.UTF-8");
    state->utf8 = LocaleIsUtf8();

    gSignals.haveSaved = ::tcgetattr(STDIN_FILENO, &gSignals.saved) == 0;

    // The terminal type is looked at before the screen is set up (newterm
    // keeps memory of a type it could not set up). One that cannot address
    // the cursor (TERM=dumb) would show only its bottom row while keys are
    // taken.
    int typeError = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &typeError) != OK)
        throw std::runtime_error("unknown terminal type");
    const bool addressable = !CapString("cup").empty();
    del_curterm(cur_term);
    if (!addressable) {
        const char* term = std::getenv("TERM");
        throw std::runtime_error("the terminal \"" + std::string(term != nullptr ? term : "") +
                                 "\" cannot address the cursor");
    }
    state->screen = newterm(nullptr, stdout, stdin);
    if (state->screen == nullptr)
        throw std::runtime_error("unknown terminal type");
    set_term(state->screen);
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    nodelay(stdscr, TRUE);
    // NO_COLOR set, to any value: no colours, and the program chooses its
    // black-and-white palette.
    if (has_colors() && !kq::dos::GetEnv("NO_COLOR").has_value()) {
        start_color();
        state->colors = COLORS >= 16 ? 16 : 8;
    }
    state->reverseVideo = !CapString("rev").empty();
    state->altScreen = !CapString("smcup").empty();
    state->clearScreen = WithoutPadding(CapString("clear"));
    if (state->clearScreen.empty())
        state->clearScreen = "\x1b[H\x1b[2J";
    state->standout = !CapString("smso").empty();
    state->clearAltScreen = WithoutPadding(CapString("sgr0")) + state->clearScreen;

    // The bytes a signal handler sends to give the screen back and to take
    // it again.
    std::string restore = options.mouse ? kMouseOff : "";
    restore += kPasteOff;
    restore += kAltEscapeOff;
    if (state->altScreen)
        restore += state->clearAltScreen;
    else
        restore += WithoutPadding(CapString("sgr0"));
    restore += WithoutPadding(CapString("cnorm") + CapString("rmcup"));
    if (!state->altScreen)
        restore += state->clearScreen;
    Keep(gSignals.restore, gSignals.restoreLength, restore);
    std::string retake = WithoutPadding(CapString("smcup"));
    if (options.mouse)
        retake += kMouseOn;
    retake += kPasteOn;
    retake += kAltEscapeOn;
    Keep(gSignals.retake, gSignals.retakeLength, retake);
    Keep(gSignals.hide, gSignals.hideLength, WithoutPadding(CapString("civis")));
    gSignals.cursorHidden = 1;

    int fds[2];
    if (::pipe(fds) == 0) {
        for (int fd : fds) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        state->wakeRead = fds[0];
        state->wakeWrite = fds[1];
    }
    gSignals.wakeFd = state->wakeWrite;
    gSignals.resized = 0;
    gSignals.continued = 0;
    gSignals.suspended = 0;
    gSignals.active = 1;

    // The handler runs on a stack of its own when none is set up yet (a
    // stack overflow's SIGSEGV).
    stack_t altStack{};
    if (::sigaltstack(nullptr, &altStack) == 0 && (altStack.ss_flags & SS_DISABLE) != 0) {
        altStack.ss_sp = gSignalStack;
        altStack.ss_size = sizeof gSignalStack;
        altStack.ss_flags = 0;
        ::sigaltstack(&altStack, nullptr);
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // A second ending signal waits while the first gives the terminal back.
    for (const int signal : kq::dos::EndingSignals()) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_ONSTACK;
    for (const int signal : kq::dos::EndingSignals()) {
        // A signal the program was started ignoring stays ignored.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        state->caught[signal] = ::sigaction(signal, &action, &state->previous[signal]) == 0;
    }
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGWINCH, &action, &state->previousWinch);
    struct sigaction stopAction {};
    stopAction.sa_handler = OnStop;
    sigemptyset(&stopAction.sa_mask);
    stopAction.sa_flags = SA_RESTART;
    ::sigaction(SIGTSTP, &stopAction, &state->previousStop);

    static bool atExitRegistered = false;
    if (!atExitRegistered) {
        std::atexit(RestoreAtExit);
        atExitRegistered = true;
    }
    state->previousTerminate = std::set_terminate(RestoreOnTerminate);

    state->size = state->QuerySize();
    if (state->size.x != COLS || state->size.y != LINES)
        resizeterm(state->size.y, state->size.x);
    curs_set(0);
    state->cursorState = 0;
    wnoutrefresh(stdscr);
    doupdate();
    if (state->mouse)
        state->WriteRaw(kMouseOn);
    state->WriteRaw(kPasteOn);
    state->WriteRaw(kAltEscapeOn);

    state_ = std::move(state);
    gActive = state_.get();
}

TTerminalBackend::~TTerminalBackend() {
    state_->Shutdown();
    gActive = nullptr;
}

TPoint TTerminalBackend::Size() const {
    return state_->size;
}

int TTerminalBackend::Colors() const {
    return state_->colors;
}

bool TTerminalBackend::ReverseVideo() const {
    return state_->reverseVideo;
}

void TTerminalBackend::SetMonochrome(bool monochrome) {
    State& s = *state_;
    if (s.monochrome == monochrome)
        return;
    s.monochrome = monochrome;
    s.resendAll = true;
}

bool TTerminalBackend::Utf8() const {
    return state_->utf8;
}

void TTerminalBackend::Flush(const TCellBuffer& screen, TPoint cursor, bool cursorVisible) {
    State& s = *state_;
    if (s.suspended)
        return;
    // The picture to show: the buffer cut or padded to the terminal size,
    // in characters the terminal can show.
    TCellBuffer next = TerminalPicture(screen, s.size, s.utf8);

    const bool all = s.resendAll;
    if (all)
        clearok(curscr, TRUE);
    for (const TCellRun& run : ChangedRuns(s.shown, next, all))
        for (int x = run.x; x < run.x + run.length; ++x) s.PutCell(x, run.y, next.At(x, run.y));
    s.shown = std::move(next);
    s.resendAll = false;

    const bool show = cursorVisible && cursor.x >= 0 && cursor.y >= 0 && cursor.x < s.size.x &&
                      cursor.y < s.size.y;
    const int wanted = show ? 1 : 0;
    if (wanted != s.cursorState) {
        curs_set(wanted);
        s.cursorState = wanted;
        gSignals.cursorHidden = wanted == 0 ? 1 : 0;
    }
    leaveok(stdscr, show ? FALSE : TRUE);
    if (show)
        wmove(stdscr, cursor.y, cursor.x);
    wnoutrefresh(stdscr);
    doupdate();
}

bool TTerminalBackend::GetEvent(TEvent& event, int timeoutMs) {
    State& s = *state_;
    const std::int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    for (;;) {
        if (gSignals.continued && !s.suspended) {
            // Back from a stop: every cell is sent again, and the size may
            // have changed meanwhile.
            gSignals.continued = 0;
            gSignals.resized = 0;
            s.TakeSize();
            s.resendAll = true;
            s.cursorState = -1;
            event = CommandEvent(cmScreenChanged);
            return true;
        }
        if (gSignals.resized && !s.suspended) {
            gSignals.resized = 0;
            if (s.TakeSize()) {
                event = CommandEvent(cmScreenChanged);
                return true;
            }
        }
        if (s.decoder.Pop(event))
            return true;
        std::int64_t now = NowMs();
        s.decoder.Expire(now);
        if (s.decoder.Pop(event))
            return true;
        if (s.inputEnded) {
            // The terminal is gone: end as a hang-up would.
            s.Shutdown();
            ::signal(SIGHUP, SIG_DFL);
            ::raise(SIGHUP);
            std::_Exit(128 + SIGHUP);
        }

        int wait = -1;
        if (deadline >= 0) {
            if (now >= deadline)
                return false;
            wait = static_cast<int>(deadline - now);
        }
        const int expiry = s.decoder.MsUntilExpiry(now);
        if (expiry >= 0 && (wait < 0 || expiry < wait))
            wait = expiry;

        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {s.wakeRead, POLLIN, 0}};
        const nfds_t count = s.wakeRead >= 0 ? 2 : 1;
        const int ready = ::poll(fds, count, wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (count == 2 && (fds[1].revents & POLLIN)) {
            char drain[64];
            while (::read(s.wakeRead, drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            // One byte at a time, only as far as the next event needs: keys
            // typed ahead stay in the terminal, so a child program started
            // for this event reads them itself.
            char byte = 0;
            const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
            if (n > 0) {
                s.decoder.Feed(std::string_view(&byte, 1), NowMs());
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                s.inputEnded = true;
            }
        }
    }
}

void TTerminalBackend::Suspend() {
    State& s = *state_;
    if (s.suspended)
        return;
    s.GiveBack();
    s.suspended = true;
    gSignals.suspended = 1;
}

void TTerminalBackend::Resume() {
    State& s = *state_;
    if (!s.suspended)
        return;
    s.suspended = false;
    gSignals.suspended = 0;
    reset_prog_mode();
    refresh();
    if (s.mouse)
        s.WriteRaw(kMouseOn);
    s.WriteRaw(kPasteOn);
    s.WriteRaw(kAltEscapeOn);
    s.resendAll = true;
    // A size change while the child ran comes as cmScreenChanged.
    if (s.QuerySize() != s.size)
        gSignals.resized = 1;
}

void TTerminalBackend::Beep() {
    if (!state_->suspended)
        beep();
}

}  // namespace tv
