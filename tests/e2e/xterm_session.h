#pragma once
// Runs a program in a real xterm on a private X display (Xvfb) for the
// end-to-end tests that only a real xterm shows, for example how it sends
// Alt + a letter. Keys are typed with xdotool as a keyboard would type
// them; the screen is read back as text through xterm's own print-screen
// (on a key of its own, Shift-Ctrl-F12, that the program never sees, xterm
// hands its screen to a print command that writes a file).
//
// Each session has its own X server (Xvfb picks a free display) and xterm,
// both ended by the destructor; only these two processes are ever signalled.
// xterm runs with its stock settings (no resources set but the print
// command and its key), TERM as xterm sets it, in a UTF-8 locale.
//
//   if (auto why = kq::e2e::XtermSession::Unavailable(); !why.empty())
//       GTEST_SKIP() << why;
//   kq::e2e::XtermSession::Options options;
//   options.command = {KQ_PROGRAM};
//   kq::e2e::XtermSession x(options);
//   if (!x.DisplayStarted()) GTEST_SKIP() << "no X display could be started";
//   ASSERT_TRUE(x.Started());
//   x.Keys({"alt+a"});
//   ASSERT_TRUE(x.WaitForText("Protein analysis"));

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kq::e2e {

class XtermSession {
  public:
    struct Options {
        std::vector<std::string> command;  // program and arguments
        int width = 80;
        int height = 25;
        std::string workingFolder;               // empty: the test's own
        std::map<std::string, std::string> env;  // set for the program
    };

    // Why no session can run here ("Xvfb is missing", ...), empty when the
    // programs it needs are on PATH.
    static std::string Unavailable();

    explicit XtermSession(const Options& options);
    ~XtermSession();
    XtermSession(const XtermSession&) = delete;
    XtermSession& operator=(const XtermSession&) = delete;

    // Whether the X server came up (false: X is not possible here).
    bool DisplayStarted() const { return display_ >= 0; }
    // Whether xterm runs the command and has the keyboard.
    bool Started() const { return started_; }

    // Keys by X key name as xdotool takes them ("alt+a", "Return",
    // "Escape", "F1"), typed one after another.
    void Keys(const std::vector<std::string>& keys) const;

    // The screen xterm shows as rows, trailing blanks cut, exactly height
    // rows (none when xterm did not print it in time).
    std::vector<std::string> Capture() const;
    std::string Dump() const;

    // Waits until the screen shows `text` somewhere (polling), or until it
    // no longer does.
    ::testing::AssertionResult WaitForText(
        std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;
    ::testing::AssertionResult WaitForTextGone(
        std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;

  private:
    std::string folder_;
    std::string ttyPath_;    // written by the command's shell once it runs
    std::string printPath_;  // written by xterm's print command
    int height_ = 0;
    int display_ = -1;
    pid_t xvfb_ = -1;
    pid_t xterm_ = -1;
    std::string window_;
    bool started_ = false;

    std::map<std::string, std::string> XEnvironment() const;
    ::testing::AssertionResult WaitForShown(std::string_view text, bool shown,
                                            std::chrono::milliseconds timeout) const;
};

}  // namespace kq::e2e
