#pragma once
// Runs a program in a detached tmux session for end-to-end tests.
//
// Every session has its own tmux server on a private socket (-L, named from
// the process id and a counter, with no configuration file read), so tests
// never touch a user's tmux and can run side by side. The server is killed
// by the destructor. The program runs under a small shell that records its
// exit status and whether it left the terminal modes (stty) as it found
// them, then keeps the pane open, so the state the program left the
// terminal in can be read after it ended.
//
// Waiting is done by polling the pane; a wait that times out fails with the
// pane's text in the message. Tests skip when tmux is missing:
//   if (!kq::e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is missing";
//
// A program's own end-to-end test links the library kq_tmux and is told
// where the program is by the build:
//   target_link_libraries(my_e2e_tests PRIVATE kq_tmux GTest::gtest_main)
//   target_compile_definitions(my_e2e_tests PRIVATE KQ_PROGRAM="$<TARGET_FILE:kqmenu>")
//   add_dependencies(my_e2e_tests kqmenu)
// and in the test:
//   kq::e2e::TmuxSession::Options options;
//   options.command = {KQ_PROGRAM};
//   options.env["KQD"] = root;          // the program's environment
//   options.workingFolder = root;
//   kq::e2e::TmuxSession s(options);
//   ASSERT_TRUE(s.WaitForText("OK"));
//   s.SendKeys({"Enter"});
//   s.SendKeys({"M-q"});
//   EXPECT_EQ(s.WaitForExit(), 0);
//   EXPECT_TRUE(s.TerminalRestored());

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kq::e2e {

class TmuxSession {
  public:
    struct Options {
        std::vector<std::string> command;  // program and arguments
        int width = 80;
        int height = 25;
        std::string workingFolder;               // empty: the test's own
        std::map<std::string, std::string> env;  // set for the program
        std::string term = "tmux-256color";      // TERM inside the pane
    };

    // True when a tmux program is on PATH.
    static bool Available();

    // Starts the program; Started() tells whether tmux took it.
    explicit TmuxSession(const Options& options);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool Started() const { return started_; }
    const std::string& Name() const { return name_; }

    // Keys by tmux name ("Enter", "Escape", "Tab", "BTab", "F1", "M-a",
    // "C-c", "Up", "PageDown", ...), one argument each. A lone "Escape"
    // followed at once by another key reads as Alt + that key (the Escape
    // prefix): wait for the Escape's effect before sending more. Likewise
    // keys meant for a child program are sent once it has the terminal
    // (for example once "#{alternate_on}" reads 0), or the parent may read
    // them ahead.
    void SendKeys(const std::vector<std::string>& keys);
    // Literal text, byte for byte.
    void SendText(std::string_view text);
    // A left click (press and release) at a 0-based cell, as an SGR mouse
    // report typed into the pane (the program must have asked for the mouse).
    void Click(int x, int y);
    // A wheel turn at a cell: up when `up`, else down.
    void Wheel(int x, int y, bool up);
    // A left-button drag: press at (x0, y0), motion one cell at a time
    // (straight across, then down or up) to (x1, y1), release there.
    void Drag(int x0, int y0, int x1, int y1);

    // The pane as rows, trailing blanks cut, exactly height rows.
    std::vector<std::string> Capture() const;
    // The pane's colours as rows of PC attribute bytes, two hex digits a
    // cell ("1F" white on blue), read from tmux's SGR codes: ANSI colours
    // mapped back by meaning, bold read as the bright foreground, reverse
    // swapping the two, the default colours as light grey on black.
    std::vector<std::string> CaptureAttributes() const;
    // The rows joined with line ends, for failure messages.
    std::string Dump() const;

    // Waits until the pane shows `text` somewhere (polling).
    ::testing::AssertionResult WaitForText(
        std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Waits until the pane no longer shows `text`.
    ::testing::AssertionResult WaitForTextGone(
        std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Waits until row `row` reads exactly `text` (trailing blanks cut).
    ::testing::AssertionResult WaitForRow(
        int row, std::string_view text,
        std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Waits until `check` holds for the pane's rows; `what` names it in the
    // failure message.
    ::testing::AssertionResult WaitUntil(
        const std::function<bool(const std::vector<std::string>&)>& check, std::string_view what,
        std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Resizes the window (and the pane) to width x height.
    void Resize(int width, int height);
    // The pane's size as tmux reports it.
    std::pair<int, int> PaneSize() const;

    // Waits until the program has ended; its exit code, or nothing on a
    // timeout. A program killed by a signal gives 128 + the signal number.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Whether the program still runs.
    bool Running() const;
    // The program's process id (for sending it signals), -1 when unknown.
    long ProgramPid() const;

    // Checks the program ended and gave the terminal back: main screen
    // (alternate screen off), cursor shown, mouse reporting off, keypad mode
    // off, and the terminal modes as they were before it started.
    ::testing::AssertionResult TerminalRestored() const;

    // A tmux format value for the pane, for example "#{alternate_on}".
    std::string Display(std::string_view format) const;

    // Runs tmux on this session's socket with the given arguments; its
    // standard output, and its exit status in *status when given.
    std::string Tmux(const std::vector<std::string>& args, int* status = nullptr) const;

  private:
    std::string socket_;
    std::string name_;
    bool ReadStatus(int& code, bool& modesSame) const;
    // Captures the pane until `check` holds for its rows (true) or the
    // timeout has passed (false).
    bool Poll(const std::function<bool(const std::vector<std::string>&)>& check,
              std::chrono::milliseconds timeout) const;

    std::string configPath_;
    std::string statusPath_;
    bool started_ = false;
};

}  // namespace kq::e2e
