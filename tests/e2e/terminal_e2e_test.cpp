// The terminal back end in a real terminal: what it draws, the keys and
// mouse reports it decodes, resizing, a child program, and the terminal
// given back at every kind of end.

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace kq::e2e {
namespace {

// The probe program on a 60 x 12 terminal; it shows "probe 60x12" once ready.
TmuxSession::Options ProbeOptions() {
    TmuxSession::Options options;
    options.command = {KQ_TERMINAL_PROBE};
    options.width = 60;
    options.height = 12;
    return options;
}

class TerminalBackend : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available())
            GTEST_SKIP() << "tmux is missing";
        session_ = std::make_unique<TmuxSession>(ProbeOptions());
        ASSERT_TRUE(session_->Started());
        ASSERT_TRUE(session_->WaitForText("probe 60x12"));
    }

    TmuxSession& S() { return *session_; }

    std::unique_ptr<TmuxSession> session_;
};

TEST_F(TerminalBackend, DrawsFramesAndShadesAsLineDrawing) {
    const std::vector<std::string> rows = S().Capture();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], "probe 60x12");
    EXPECT_EQ(rows[2], "\u2554\u2550\u2550\u2550\u2550\u2557");
    EXPECT_EQ(rows[3], "\u2551 KQ \u2551\u2591\u2592\u2593\u2588");
    EXPECT_EQ(rows[4], "\u255A\u2550\u2550\u2550\u2550\u255D");
    EXPECT_EQ(rows[6], "last: none");
    EXPECT_EQ(rows[11], std::string(59, ' ') + "#");
    EXPECT_EQ(S().Display("#{alternate_on} #{mouse_any_flag}"), "1 1");
}

TEST_F(TerminalBackend, DecodesKeysFromTheTerminal) {
    struct Case {
        std::vector<std::string> keys;  // tmux key names
        const char* shown;
    };
    const Case cases[] = {
        {{"M-x"}, "last: key 2D00 ch 0 shift 0008"},
        {{"Escape"}, "last: key 011B ch 1B shift 0000"},
        {{"F1"}, "last: key 3B00 ch 0 shift 0000"},
        {{"F10"}, "last: key 4400 ch 0 shift 0000"},
        {{"BTab"}, "last: key 0F00 ch 0 shift 0003"},
        {{"Tab"}, "last: key 0F09 ch 9 shift 0000"},
        {{"Enter"}, "last: key 1C0D ch D shift 0000"},
        {{"Down"}, "last: key 5000 ch 0 shift 0000"},
        {{"PageUp"}, "last: key 4900 ch 0 shift 0000"},
        {{"C-Left"}, "last: key 7300 ch 0 shift 0004"},
        {{"C-c"}, "last: key 0003 ch 0 shift 0004"},
        {{"a"}, "last: key 0061 ch 61 shift 0000"},
    };
    int count = 0;
    for (const Case& c : cases) {
        S().SendKeys(c.keys);
        ++count;
        EXPECT_TRUE(S().WaitForRow(6, c.shown));
        EXPECT_TRUE(S().WaitForRow(7, "events: " + std::to_string(count)));
    }
    S().SendText("\u00e9");
    EXPECT_TRUE(S().WaitForRow(6, "last: key 00E9 ch E9 shift 0000"));
}

TEST_F(TerminalBackend, DecodesMouseClicksAndTheWheel) {
    S().Click(5, 3);
    EXPECT_TRUE(S().WaitForRow(6, "last: up 5,3"));
    EXPECT_TRUE(S().WaitForRow(7, "events: 2"));
    S().Wheel(1, 1, false);
    EXPECT_TRUE(S().WaitForRow(6, "last: wheel down 1,1"));
}

TEST_F(TerminalBackend, FollowsATerminalResize) {
    S().Resize(50, 15);
    EXPECT_TRUE(S().WaitForRow(0, "probe 50x15"));
    EXPECT_TRUE(S().WaitForRow(6, "last: command 61"));
    EXPECT_TRUE(S().WaitForRow(14, std::string(49, ' ') + "#"));
}

TEST_F(TerminalBackend, HandsTheTerminalToAChildAndRepaintsAfterIt) {
    S().SendText("s");
    ASSERT_TRUE(S().WaitForText("CHILD RAN"));
    EXPECT_EQ(S().Display("#{alternate_on} #{mouse_any_flag}"), "0 0");
    S().SendKeys({"Enter"});
    EXPECT_TRUE(S().WaitForRow(6, "last: child done"));
    const std::vector<std::string> rows = S().Capture();
    EXPECT_EQ(rows[0], "probe 60x12");
    EXPECT_EQ(rows[2], "\u2554\u2550\u2550\u2550\u2550\u2557");
    EXPECT_EQ(S().Display("#{alternate_on} #{mouse_any_flag}"), "1 1");
}

// A stop signal where no job control can continue the program (its process
// group is orphaned, as under tmux without a job-control shell) is dropped
// by the system: the program gives the terminal back, takes it again at
// once and repaints everything.
TEST_F(TerminalBackend, RepaintsAfterAStopThatDidNotHappen) {
    const long pid = S().ProgramPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTSTP), 0);
    EXPECT_TRUE(S().WaitForRow(6, "last: command 61"));
    EXPECT_EQ(S().Capture()[2], "\u2554\u2550\u2550\u2550\u2550\u2557");
    // The cursor is hidden again, as it was before.
    EXPECT_EQ(S().Display("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "1 1 0");
    S().SendText("q");
    EXPECT_EQ(S().WaitForExit(), 0);
    EXPECT_TRUE(S().TerminalRestored());
}

// The first process id listed as a child of `pid`, -1 when none.
long ChildOf(long pid) {
    const std::string p = std::to_string(pid);
    std::ifstream children("/proc/" + p + "/task/" + p + "/children");
    long child = -1;
    if (!(children >> child))
        return -1;
    return child;
}

char ProcessState(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// Under a job-control shell a stop really stops the program: the terminal
// is given back first.
TEST(TerminalBackendJobControl, GivesTheTerminalBackWhenStopped) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is missing";
    TmuxSession::Options options = ProbeOptions();
    // Once the probe stops, the shell waits for a line, then continues the
    // probe in the foreground (fg).
    options.command = {"/bin/sh", "-c", "set -m; \"$1\"; read line; fg; sleep 1000", "sh",
                       KQ_TERMINAL_PROBE};
    TmuxSession session(options);
    ASSERT_TRUE(session.Started());
    ASSERT_TRUE(session.WaitForText("probe 60x12"));
    const long probe = ChildOf(session.ProgramPid());
    ASSERT_GT(probe, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(probe), SIGTSTP), 0);
    EXPECT_TRUE(session.WaitUntil(
        [&](const std::vector<std::string>&) {
            return ProcessState(probe) == 'T' &&
                   session.Display("#{alternate_on} #{mouse_any_flag}") == "0 0";
        },
        "the program stopped and the main screen back"));
    // Continued by fg: the screen is taken again, with the cursor
    // hidden as before the stop.
    session.SendKeys({"Enter"});
    EXPECT_TRUE(session.WaitUntil(
        [&](const std::vector<std::string>& rows) {
            return rows[6] == "last: command 61" &&
                   session.Display("#{alternate_on} #{mouse_any_flag} #{cursor_flag}") == "1 1 0";
        },
        "the program's screen back with the cursor hidden"));
    ::kill(static_cast<pid_t>(probe), SIGKILL);
}

TEST_F(TerminalBackend, KeysTypedAheadOfAChildReachTheChild) {
    // One write: "s" starts the child, "abc" is for the child's line.
    S().SendText("sabc");
    ASSERT_TRUE(S().WaitForText("CHILD RAN"));
    S().SendKeys({"Enter"});
    EXPECT_TRUE(S().WaitForRow(6, "last: child done"));
    EXPECT_EQ(S().Capture()[7], "events: 1");  // the probe never saw "abc"
}

TEST_F(TerminalBackend, GivesTheTerminalBackAtANormalEnd) {
    S().SendText("q");
    EXPECT_EQ(S().WaitForExit(), 0);
    EXPECT_TRUE(S().TerminalRestored());
}

TEST_F(TerminalBackend, GivesTheTerminalBackBeforeARuntimeErrorReport) {
    S().SendText("e");
    EXPECT_EQ(S().WaitForExit(), 2);
    EXPECT_TRUE(S().WaitForText("Runtime error 2: file not found: probe.dat"));
    EXPECT_TRUE(S().TerminalRestored());
}

TEST(TerminalBackendSignals, GiveTheTerminalBackAndEndTheProgram) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is missing";
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        TmuxSession session(ProbeOptions());
        ASSERT_TRUE(session.Started());
        ASSERT_TRUE(session.WaitForText("probe 60x12"));
        const long pid = session.ProgramPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), sig), 0);
        EXPECT_EQ(session.WaitForExit(), 128 + sig) << "signal " << sig;
        EXPECT_TRUE(session.TerminalRestored()) << "signal " << sig;
    }
}

// The other signals that end a program by default (some with a core dump,
// kept from being written here) give the terminal back too.
TEST(TerminalBackendSignals, EveryEndingSignalGivesTheTerminalBack) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is missing";
    for (int sig : {SIGQUIT,   SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,   SIGPIPE,
                    SIGTRAP,   SIGSYS,  SIGXCPU, SIGXFSZ, SIGUSR1,   SIGUSR2,  SIGALRM,
                    SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMAX}) {
        TmuxSession::Options options = ProbeOptions();
        options.command = {"/bin/sh", "-c", "ulimit -c 0; exec \"$1\"", "sh", KQ_TERMINAL_PROBE};
        TmuxSession session(options);
        ASSERT_TRUE(session.Started());
        ASSERT_TRUE(session.WaitForText("probe 60x12"));
        const long pid = session.ProgramPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), sig), 0);
        EXPECT_EQ(session.WaitForExit(), 128 + sig) << "signal " << sig;
        EXPECT_TRUE(session.TerminalRestored()) << "signal " << sig;
    }
}

// However the program ends after the terminal grew under it, the shell's
// screen is left as it was: the alternate screen is cleared before it is
// left, so the terminal keeps none of its rows (tmux put the probe's top
// rows above the shell's lines, over them).
TEST(TerminalBackendSignals, EveryWayOutAfterAResizeLeavesTheShellScreenAsItWas) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is missing";
    struct WayOut {
        const char* key;  // typed, or nullptr: SIGTERM
        int exitCode;
    };
    for (const WayOut& way : {WayOut{"q", 0}, WayOut{"e", 2}, WayOut{nullptr, 128 + SIGTERM}}) {
        TmuxSession::Options options = ProbeOptions();
        options.command = {"/bin/sh", "-c", "echo 'the line before'; exec \"$0\"",
                           KQ_TERMINAL_PROBE};
        TmuxSession session(options);
        ASSERT_TRUE(session.Started());
        ASSERT_TRUE(session.WaitForText("probe 60x12"));
        session.Resize(70, 16);
        ASSERT_TRUE(session.WaitForRow(0, "probe 70x16"));
        if (way.key != nullptr)
            session.SendText(way.key);
        else
            ::kill(static_cast<pid_t>(session.ProgramPid()), SIGTERM);
        EXPECT_EQ(session.WaitForExit(), way.exitCode);
        EXPECT_TRUE(session.TerminalRestored());
        const std::vector<std::string> rows = session.Capture();
        EXPECT_EQ(rows[0], "the line before") << session.Dump();
        for (const std::string& row : rows)
            for (const char* drawn : {"probe 70x16", "\u2550", "last:", "events:"})
                EXPECT_EQ(row.find(drawn), std::string::npos) << session.Dump();
    }
}

// A program started with SIGPIPE ignored is not ended by it.
TEST(TerminalBackendSignals, AnIgnoredSignalStaysIgnored) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is missing";
    TmuxSession::Options options = ProbeOptions();
    options.command = {"/bin/sh", "-c", "trap '' PIPE; exec \"$1\"", "sh", KQ_TERMINAL_PROBE};
    TmuxSession session(options);
    ASSERT_TRUE(session.Started());
    ASSERT_TRUE(session.WaitForText("probe 60x12"));
    ASSERT_EQ(::kill(static_cast<pid_t>(session.ProgramPid()), SIGPIPE), 0);
    session.SendKeys({"F2"});
    EXPECT_TRUE(session.WaitForRow(6, "last: key 3C00 ch 0 shift 0000"));
    session.SendText("q");
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_TRUE(session.TerminalRestored());
}

// Pasted text arrives as text: its line end is no Enter key, and what
// follows the line end is dropped.
TEST_F(TerminalBackend, APasteArrivesAsTextNeverAsKeys) {
    S().Tmux({"set-buffer", "-b", "kq", "ab c\nline2"});
    S().Tmux({"paste-buffer", "-p", "-d", "-b", "kq", "-t", S().Name()});
    EXPECT_TRUE(S().WaitForRow(8, "pasted: ab c"));
    EXPECT_TRUE(S().WaitForRow(6, "last: paste"));
    EXPECT_EQ(S().Capture()[7], "events: 4");
    // Keys after the paste are keys again.
    S().SendKeys({"Enter"});
    EXPECT_TRUE(S().WaitForRow(6, "last: key 1C0D ch D shift 0000"));
}

std::string Repeat(const std::string& cell, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += cell;
    return out;
}

// The same program on terminals with 16, 8 and no colours: the colours of
// the heading (white on blue) and the shades (yellow on red) as the
// terminal shows them.
struct TermCase {
    const char* term;
    const char* heading;  // attribute of "probe 60x12"
    const char* shades;   // attribute of the four shade cells
};

void PrintTo(const TermCase& c, std::ostream* os) {
    *os << c.term;
}

class TerminalTypes : public ::testing::TestWithParam<TermCase> {};

TEST_P(TerminalTypes, DrawsAndGivesTheTerminalBack) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is missing";
    TmuxSession::Options options = ProbeOptions();
    options.term = GetParam().term;
    TmuxSession session(options);
    ASSERT_TRUE(session.Started());
    ASSERT_TRUE(session.WaitForText("probe 60x12"));
    EXPECT_EQ(session.Capture()[3], "\u2551 KQ \u2551\u2591\u2592\u2593\u2588");
    const std::vector<std::string> attrs = session.CaptureAttributes();
    ASSERT_EQ(attrs.size(), 12u);
    EXPECT_EQ(attrs[0], Repeat(GetParam().heading, 11) + Repeat("07", 49));
    EXPECT_EQ(attrs[3],
              Repeat(GetParam().heading, 6) + Repeat(GetParam().shades, 4) + Repeat("07", 50));
    session.SendKeys({"F2"});
    EXPECT_TRUE(session.WaitForRow(6, "last: key 3C00 ch 0 shift 0000"));
    session.SendText("q");
    EXPECT_EQ(session.WaitForExit(), 0);
    EXPECT_TRUE(session.TerminalRestored());
    // The program's picture is gone: left with the alternate screen, or
    // cleared where the terminal has none.
    for (const std::string& row : session.Capture()) {
        EXPECT_EQ(row.find("events:"), std::string::npos) << session.Dump();
        EXPECT_EQ(row.find("\u2550"), std::string::npos) << session.Dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalTypes,
                         ::testing::Values(TermCase{"tmux-256color", "1F", "4E"},
                                           TermCase{"screen", "1F", "4E"},
                                           TermCase{"vt100", "0F", "0F"}));

}  // namespace
}  // namespace kq::e2e
