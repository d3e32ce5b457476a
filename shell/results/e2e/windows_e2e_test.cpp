// kqmenu in a real terminal: result files in viewer windows and in the
// editor, the site lists, the protein info, the readme, the about box and
// help, on a sample installation laid out in a temporary folder.

#include <sys/utsname.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e_fixtures.h"
#include "testing/file_bytes.h"
#include "tmux_session.h"

namespace kq::e2e {
namespace {

namespace fs = std::filesystem;
using kq::testing::ReadBytes;

// A row past the end of the capture counts as no match instead of being read out of range, so
// callers can poll while the screen has fewer rows than expected. `y` counts from 0 and must not
// be negative.
bool Contains(const std::vector<std::string>& rows, int y, const std::string& text) {
    return y < static_cast<int>(rows.size()) && rows[y].find(text) != std::string::npos;
}

class Windows : public ::testing::Test {
  protected:
    // Builds the sample installation first, because run1.res goes into the results folder that the
    // sample provides. kqmenu itself is not started here, so a test can still change files before
    // it calls Start.
    void SetUp() override {
        if (!TmuxSession::Available())
            GTEST_SKIP() << "tmux is missing";
        ASSERT_FALSE(folder_.Path().empty());
        MakeSample(KQ_MAKE_SAMPLE, KQ_DISTRIBUTION, folder_ / "s");
        // An ASSERT that fails inside a called function leaves only that function, so the failure
        // has to be checked here before the sample's folders are used.
        if (HasFatalFailure())
            return;
        root_ = folder_ / "s" / "ruziv";
        std::ofstream day(root_ / "results" / "run1.res", std::ios::binary);
        // The viewer shows 21 lines on an 80x25 screen, rows 2 to 22, so 60 lines leave room to
        // page, jump to the end and scroll back.
        for (int i = 1; i <= 60; ++i) day << "line " << i << " of the day\r\n";
        day.close();
        // The editor records the folder it starts in and its arguments.
        editor_ = folder_ / "editor";
        // The script writes to a ".new" file and renames it at the end, so once editor.log exists
        // it is complete. The temporary stream is closed at the end of this statement, which must
        // happen before the script can be executed.
        std::ofstream(editor_) << "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' "
                                  "\"$a\"; done; } > '"
                               << (folder_ / "editor.log").string() << ".new'\nmv '"
                               << (folder_ / "editor.log").string() << ".new' '"
                               << (folder_ / "editor.log").string() << "'\n";
        fs::permissions(editor_, fs::perms::owner_all);
    }
    // Ends the session while `folder_` still exists, also when a failed ASSERT left the test
    // before Quit. After a skipped SetUp the pointer is null and the reset does nothing.
    void TearDown() override { session_.reset(); }

    // Starts kqmenu and closes the install information box.
    void Start() {
        TmuxSession::Options options;
        options.command = {(root_ / "kqmenu").string()};
        options.workingFolder = root_.string();
        options.env["KQD"] = root_.string();
        options.env["KQ_SYSTEM_DRIVE"] = (folder_ / "s" / "c").string();
        options.env["VISUAL"] = editor_.string();
        options.env["EDITOR"] = editor_.string();
        session_ = std::make_unique<TmuxSession>(options);
        ASSERT_TRUE(session_->Started());
        CloseBox(S(), "Install information:");
    }
    void Quit() { QuitKqmenu(S()); }
    // Opens the result-file dialog and chooses `typed`.
    void ChooseResultFile(const std::string& typed) {
        // Typing before the dialog is up would send the characters to whatever has the focus,
        // hence the wait between the shortcut and the text.
        S().SendKeys({"M-v"});
        ASSERT_TRUE(S().WaitForText("Choose result file:"));
        S().SendText(typed);
        S().SendKeys({"Enter"});
    }
    // Opens the About menu and picks an entry with `keys`.
    void AboutMenu(const std::vector<std::string>& keys) {
        // The keys are counted from the entry selected when the menu opens: Down reaches the
        // readme, Up the about box and Up twice the help.
        S().SendKeys({"M-b"});
        ASSERT_TRUE(S().WaitForText("│ About the program   │"));
        S().SendKeys(keys);
    }
    // Counts the entries of the program's fd folder in /proc. The error-code overloads make a
    // failure, such as a process that has ended, stop the count instead of throwing.
    int OpenDescriptors() const {
        int count = 0;
        std::error_code error;
        for (fs::directory_iterator it("/proc/" + std::to_string(S().ProgramPid()) + "/fd", error);
             !error && it != fs::directory_iterator(); it.increment(error))
            ++count;
        return count;
    }

    // Valid only after Start has created the session. It is const yet returns a mutable session,
    // so that the const OpenDescriptors can use it.
    TmuxSession& S() const { return *session_; }
    // Declared before `session_`, so it is destroyed after it.
    ScratchFolder folder_{"kq-windows"};
    fs::path root_, editor_;
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(Windows, AResultFileIsViewedScrolledResizedAndClosedByItsIcon) {
    Start();
    ChooseResultFile("run1");  // ".res" is added
    const std::string path = (root_ / "results" / "run1.res").string();
    ASSERT_TRUE(S().WaitForText("Viewing result file " + path));
    std::vector<std::string> rows = S().Capture();
    EXPECT_EQ(rows[0], " Help F1  View results files  List of site search");
    EXPECT_TRUE(rows[1].starts_with("╔═[■] Viewing result file ")) << S().Dump();
    EXPECT_EQ(rows[2], "║line 1 of the day" + std::string(61, ' ') + "▲");
    EXPECT_EQ(rows[22], "║line 21 of the day" + std::string(60, ' ') + "▼");
    EXPECT_EQ(rows[24], "  Analyses  Check source  Dos  Options  About  Quit");

    S().SendKeys({"PageDown"});
    EXPECT_TRUE(S().WaitForRow(2, "║line 21 of the day" + std::string(60, ' ') + "▲"));
    S().SendKeys({"C-PageDown"});
    EXPECT_TRUE(S().WaitUntil([](const auto& r) { return Contains(r, 22, "║line 60 of the day "); },
                              "the last line on the bottom row"));
    S().Wheel(40, 10, true);
    EXPECT_TRUE(S().WaitUntil([](const auto& r) { return Contains(r, 22, "║line 57 of the day "); },
                              "three lines up by the wheel"));

    // The window follows the desktop when the terminal grows.
    S().Resize(100, 30);
    EXPECT_TRUE(S().WaitForRow(29, "  Analyses  Check source  Dos  Options  About  Quit"));
    EXPECT_TRUE(S().WaitForRow(27, "║line 60 of the day" + std::string(80, ' ') + "▼"));
    S().Resize(80, 25);
    EXPECT_TRUE(S().WaitForRow(24, "  Analyses  Check source  Dos  Options  About  Quit"));

    // A second file in a second window; closing it shows the first again.
    ChooseResultFile("gone");
    // A missing file still opens a window, with the message as its text.
    EXPECT_TRUE(S().WaitForText("║No access to " + (root_ / "results" / "gone.res").string()));
    // Columns and rows count from 0: in "╔═[■]" the square is at column 3, and the title is on row
    // 1.
    S().Click(3, 1);  // the close icon
    EXPECT_TRUE(S().WaitForText("Viewing result file " + path));
    EXPECT_TRUE(S().WaitForTextGone("No access to"));
    S().Click(3, 1);
    EXPECT_TRUE(S().WaitForTextGone("Viewing result file"));
    // The status line item by the mouse opens the dialog too; Esc cancels.
    S().Click(12, 0);
    EXPECT_TRUE(S().WaitForText("Choose result file:"));
    S().SendKeys({"Escape"});
    EXPECT_TRUE(S().WaitForTextGone("Choose result file:"));
    Quit();
}

TEST_F(Windows, WithOpenInEditorTheEditorGetsTheWholeChosenPath) {
    // Written before Start, so the option is already in place when kqmenu launches.
    std::ofstream(root_ / "options" / "advopt", std::ios::binary) << "0\r\n0\r\n0\r\n1\r\n0\r\n";
    // A chosen path far beyond 79 characters is handed over whole.
    const std::string name = std::string(90, 'r') + ".res";
    std::ofstream(root_ / "results" / name) << "long\r\n";
    Start();
    ChooseResultFile(name);
    const fs::path log = folder_ / "editor.log";
    // The editor runs as a process of its own, so its log is polled for up to 500 times 20 ms,
    // about 10 seconds.
    for (int i = 0; i < 500 && !fs::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(log)) << S().Dump();
    // The first line is the editor's working folder, which is options although kqmenu was started
    // in the root folder. A single bracketed line after it proves that the path arrived as one
    // argument, neither cut nor split.
    EXPECT_EQ(ReadBytes(log),
              (root_ / "options").string() + "\n[" + (root_ / "results" / name).string() + "]\n");
    EXPECT_TRUE(S().WaitForRow(0, " Help F1  View results files  List of site search"));
    EXPECT_TRUE(S().WaitForTextGone("Choose result file:"));
    EXPECT_FALSE(Contains(S().Capture(), 1, "Viewing result file"));
    Quit();
}

TEST_F(Windows, SiteListsAndProteinInfoOpenTheirWindows) {
    Start();
    S().SendKeys({"M-l"});
    ASSERT_TRUE(S().WaitForText("To change the restriction sites search list change"));
    EXPECT_TRUE(S().WaitForText("the \"rslist\" file in database directory"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForText("Following restriction sites are in base:"));
    std::vector<std::string> rows = S().Capture();
    EXPECT_TRUE(Contains(rows, 1, " Following restriction sites will be searched: ")) << S().Dump();
    // The upper window has lost the focus to the lower one, so it is drawn with a single frame and
    // without scroll arrows. Its ten text rows run from 2 to 11.
    EXPECT_EQ(rows[2], "│EcoRI" + std::string(73, ' ') + "│");
    EXPECT_EQ(rows[11], "│NotI" + std::string(74, ' ') + "│");
    EXPECT_TRUE(Contains(rows, 13, " Following restriction sites are in base: ")) << S().Dump();
    EXPECT_TRUE(Contains(rows, 13, "1═[↑]═╗"));
    EXPECT_EQ(rows[14], "║AatII" + std::string(73, ' ') + "▲");
    // The site files in base are listed by name, without ".rs".
    fs::remove(root_ / "database" / "AatII.rs");
    S().SendKeys({"M-l"});
    ASSERT_TRUE(S().WaitForText("To change the restriction sites search list change"));
    S().SendKeys({"Enter"});
    // The earlier windows stay open and a new pair covers them. AflII on the first row shows that
    // the folder was read again.
    EXPECT_TRUE(S().WaitForRow(14, "║AflII" + std::string(73, ' ') + "▲"));

    S().SendKeys({"M-a"});
    ASSERT_TRUE(S().WaitForText("│ Protein info             │"));
    S().SendKeys({"Up", "Up", "Enter"});
    EXPECT_TRUE(S().WaitForText("═ Protein info ═"));
    EXPECT_TRUE(S().WaitForRow(2, "║KQ Version 6.01: protein info" + std::string(49, ' ') + "▲"));
    // Alt-F3 closes the focused window: the protein info first, then the
    // four site list windows one after the other.
    S().SendKeys({"M-F3"});
    EXPECT_TRUE(S().WaitForTextGone("═ Protein info ═"));
    EXPECT_TRUE(S().WaitForText("Following restriction sites are in base:"));
    // Two calls of the list with two windows each make four. The wait that follows looks for the
    // words both titles share, so it succeeds only when all are gone.
    for (int i = 0; i < 4; ++i) S().SendKeys({"M-F3"});
    EXPECT_TRUE(S().WaitForTextGone("Following restriction sites"));
    Quit();
}

TEST_F(Windows, HelpOpensFollowsAReferenceAndLeavesNoDescriptorOpen) {
    Start();
    S().SendKeys({"F1"});
    ASSERT_TRUE(S().WaitForText("Choose a topic with Tab and press Enter:"));
    std::vector<std::string> rows = S().Capture();
    EXPECT_TRUE(Contains(rows, 3, "╔═[■]═════════════════ Help ═════════════════[↑]═╗"))
        << S().Dump();
    S().SendKeys({"Tab", "Tab", "Enter"});
    EXPECT_TRUE(S().WaitForText("The Dos menu (Alt-D) holds:"));
    S().SendKeys({"Escape"});
    EXPECT_TRUE(S().WaitForTextGone("The Dos menu (Alt-D) holds:"));

    // The baseline is taken after help has been opened and closed once, so descriptors that are
    // opened on first use and then kept are in both counts.
    const int open = OpenDescriptors();
    for (int i = 0; i < 5; ++i) {
        S().SendKeys({"F1"});
        ASSERT_TRUE(S().WaitForText("Choose a topic with Tab and press Enter:"));
        S().SendKeys({"Escape"});
        // Waiting for each close keeps the final count from being taken while help is still open.
        // One descriptor left behind per round would show up as five more.
        ASSERT_TRUE(S().WaitForTextGone("Choose a topic with Tab and press Enter:"));
    }
    EXPECT_EQ(OpenDescriptors(), open);

    // Without its file, help shows nothing and the next key is served.
    fs::remove(root_ / "helpdos.hlp");
    S().SendKeys({"F1"});
    // Keys are served in order, so once this menu has opened and closed, the F1 before it has been
    // handled and the check that no help window appeared is not made too early.
    AboutMenu({"Escape"});
    EXPECT_TRUE(S().WaitForTextGone("│ About the program   │"));
    EXPECT_FALSE(Contains(S().Capture(), 3, " Help "));
    // A file that does not parse says so.
    std::ofstream(root_ / "helpdos.hlp") << "not a help file\n";
    AboutMenu({"Up", "Up", "Enter"});  // Help
    EXPECT_TRUE(S().WaitForText("No help available in this context."));
    S().SendKeys({"Escape"});
    EXPECT_TRUE(S().WaitForTextGone("No help available in this context."));
    Quit();
}

TEST_F(Windows, TheAboutBoxAndTheReadme) {
    Start();
    struct utsname system {};
    // The expected text comes from the running kernel, which the test shares with kqmenu, so no
    // release is fixed in the test.
    ASSERT_EQ(::uname(&system), 0);
    AboutMenu({"Up", "Enter"});  // About the program
    EXPECT_TRUE(S().WaitForText("Version 6.01"));
    EXPECT_TRUE(S().WaitForText("Dos Vesion: " + std::string(system.release)));
    S().SendKeys({"Enter"});
    EXPECT_TRUE(S().WaitForTextGone("Dos Vesion: "));

    AboutMenu({"Down", "Enter"});  // Readme
    EXPECT_TRUE(S().WaitForText("═ readme.txt ═"));
    EXPECT_TRUE(S().WaitForRow(2, "║KQ Version 6.01" + std::string(63, ' ') + "▲"));
    fs::remove(root_ / "readme.txt");
    AboutMenu({"Down", "Enter"});
    // The first readme window is still open, so this row must come from a new window on top of it.
    // As with a missing result file, the message takes the place of the text.
    EXPECT_TRUE(S().WaitForRow(2, "║No access to readme.txt file" + std::string(50, ' ') + "▲"));
    Quit();
}

}  // namespace
}  // namespace kq::e2e
