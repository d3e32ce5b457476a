// The gallery in a real terminal: a dialog with typing, ticking and buttons,
// message boxes, the viewer and help windows, a child shell, a resize that
// the desktop follows, and the terminal given back at the end.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace kq::e2e {
namespace {

const std::string kMenuBar = "  File  Controls  Messages  Window  Palette  Help";
const std::string kStatusLine = " F1 Help  F3 Open  F10 Menu  Alt-X Exit";

std::string Desktop(int width) {
    std::string row;
    for (int i = 0; i < width; ++i) row += "\u2591";
    return row;
}

// A temporary folder holding two text files and a sub-folder, removed at
// the end.
class TextFolder {
  public:
    TextFolder() {
        char name[] = "/tmp/kq-gallery-XXXXXX";
        if (::mkdtemp(name) != nullptr)
            path_ = name;
        std::ofstream(path_ + "/alpha.txt") << "first line of alpha\r\nsecond line\r\n";
        std::ofstream(path_ + "/beta.txt") << "beta text\n";
        std::filesystem::create_directory(path_ + "/sub");
    }
    ~TextFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

class Gallery : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available())
            GTEST_SKIP() << "tmux is missing";
        TmuxSession::Options options;
        options.command = {KQ_TVGALLERY};
        options.workingFolder = folder_.Path();
        options.env["SHELL"] = "/bin/sh";
        options.env["COMSPEC"] = "/bin/sh";
        session_ = std::make_unique<TmuxSession>(options);
        ASSERT_TRUE(session_->Started());
        ASSERT_TRUE(S().WaitForText("Welcome to the gallery."));
        S().SendKeys({"Enter"});
        ASSERT_TRUE(S().WaitForTextGone("Welcome to the gallery."));
    }

    void Quit() {
        S().SendKeys({"M-x"});
        EXPECT_EQ(S().WaitForExit(), 0);
        EXPECT_TRUE(S().TerminalRestored());
    }

    // Opens a menu with `menuKey`, waits for its entry `entry`, picks it
    // with `entryKey` and waits for `shown` on the screen.
    ::testing::AssertionResult Pick(const std::string& menuKey, const std::string& entry,
                                    const std::string& entryKey, const std::string& shown) {
        S().SendKeys({menuKey});
        if (auto open = S().WaitForText(entry); !open)
            return open;
        S().SendKeys({entryKey});
        return S().WaitForText(shown);
    }

    TmuxSession& S() { return *session_; }

    TextFolder folder_;
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(Gallery, ShowsMenuBarDesktopAndStatusLine) {
    const std::vector<std::string> rows = S().Capture();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], kMenuBar);
    for (int y = 1; y < 24; ++y) EXPECT_EQ(rows[y], Desktop(80)) << "row " << y;
    EXPECT_EQ(rows[24], kStatusLine);
    Quit();
}

TEST_F(Gallery, DialogTakesTypingTicksAndTheDefaultButton) {
    ASSERT_TRUE(Pick("M-c", "Dialog...", "Enter", "Every control of the library, in Tab order."));
    S().SendText("Ada");
    S().SendKeys({"Tab"});
    S().SendText("Oslo");
    S().SendKeys({"Tab", "Space"});  // ticks Bold
    ASSERT_TRUE(S().WaitForText("[X] Bold"));
    S().SendKeys({"Tab", "Down"});  // Medium
    ASSERT_TRUE(S().WaitForText("(\u2022) Medium"));
    S().SendKeys({"Tab", "Down", "Down"});  // Cherry
    const std::vector<std::string> rows = S().Capture();
    EXPECT_EQ(rows[6], Desktop(9) +
                           "\u2551  Name      Ada                        \u2590\u2193\u258c" +
                           std::string(18, ' ') + "\u2551" + Desktop(9));
    EXPECT_EQ(rows[8], Desktop(9) +
                           "\u2551  City      Oslo                       \u2590\u2193\u258c" +
                           std::string(18, ' ') + "\u2551" + Desktop(9));
    S().SendKeys({"Enter"});  // the default button, OK
    EXPECT_TRUE(S().WaitForText("Ada, Oslo, style 1, size 1, Cherry"));
    S().SendKeys({"Enter"});
    EXPECT_TRUE(S().WaitForTextGone("You entered:"));

    // The name went into its history list: Down in the empty name box
    // opens the list with it.
    ASSERT_TRUE(Pick("M-c", "Dialog...", "Enter", "Every control of the library, in Tab order."));
    S().SendKeys({"Down"});
    EXPECT_TRUE(S().WaitForText("  Name    \u2551 Ada  "));  // the list over the box
    S().SendKeys({"Enter"});                                 // takes Ada into the box
    EXPECT_TRUE(S().WaitForText("  Name      Ada  "));
    S().SendKeys({"Escape"});
    EXPECT_TRUE(S().WaitForTextGone("Every control of the library"));
    Quit();
}

TEST_F(Gallery, CancelButtonByMouseLeavesTheDialog) {
    ASSERT_TRUE(Pick("M-c", "Dialog...", "Enter", "Every control of the library, in Tab order."));
    S().Click(45, 18);  // the Cancel button of the centred dialog
    EXPECT_TRUE(S().WaitForTextGone("Every control of the library"));
    Quit();
}

TEST_F(Gallery, MessageBoxesOfEachKind) {
    struct Case {
        std::string letter;
        std::string title;
        std::string text;
        std::vector<std::string> close;
    };
    const Case cases[] = {
        {"w", "Warning", "This is a warning box.", {"Escape"}},
        {"e", "Error", "This is an error box.", {"Enter"}},
        {"i", "Information", "This is an information box.", {"Enter"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Pick("M-m", "Confirmation", c.letter, c.text));
        EXPECT_TRUE(S().WaitForText(" " + c.title + " "));
        S().SendKeys(c.close);
        EXPECT_TRUE(S().WaitForTextGone(c.text));
    }
    ASSERT_TRUE(Pick("M-m", "Confirmation", "c", "Do you like this gallery?"));
    S().SendKeys({"M-n"});
    EXPECT_TRUE(S().WaitForText("You answered No."));
    S().SendKeys({"Enter"});
    EXPECT_TRUE(S().WaitForTextGone("You answered No."));
    Quit();
}

TEST_F(Gallery, ViewerScrollsAndHelpOpens) {
    ASSERT_TRUE(Pick("M-f", "Viewer", "v", "Line 1: gaattcggatcc ggatccaagctt"));
    S().SendKeys({"PageDown"});
    EXPECT_TRUE(S().WaitForText("Line 37: gaattcggatcc"));
    EXPECT_TRUE(S().WaitForTextGone("Line 1: "));
    S().SendKeys({"F1"});
    EXPECT_TRUE(S().WaitForText("This is the help of the gallery"));
    S().SendKeys({"Escape"});
    EXPECT_TRUE(S().WaitForTextGone("This is the help of the gallery"));
    Quit();
}

// True when row y of `rows` starts with `prefix`.
bool RowStarts(const std::vector<std::string>& rows, int y, const std::string& prefix) {
    return y < static_cast<int>(rows.size()) && rows[y].rfind(prefix, 0) == 0;
}

TEST_F(Gallery, WindowIsDraggedByItsTitleAndScrolledByTheWheel) {
    ASSERT_TRUE(Pick("M-f", "Viewer", "v", "Line 1: gaattcggatcc ggatccaagctt"));
    // The window's frame starts at column 2 of row 2; drag its title bar
    // five columns right and three rows down.
    ASSERT_TRUE(RowStarts(S().Capture(), 2, Desktop(2) + "╔═[■]"));
    S().Drag(30, 2, 35, 5);
    EXPECT_TRUE(S().WaitUntil(
        [](const std::vector<std::string>& rows) {
            return RowStarts(rows, 5, Desktop(7) + "╔═[■]") &&
                   RowStarts(rows, 6, Desktop(7) + "║Line 1: ");
        },
        "the window moved to column 7, row 5"));
    S().Wheel(30, 10, false);
    EXPECT_TRUE(S().WaitForTextGone("Line 1: "));
    S().Wheel(30, 10, true);
    EXPECT_TRUE(S().WaitForText("Line 1: "));
    Quit();
}

TEST_F(Gallery, FileDialogListsTheFolderAndOpensTheChosenFile) {
    S().SendKeys({"F3"});
    ASSERT_TRUE(S().WaitForText("Open a text file"));
    EXPECT_TRUE(S().WaitForText("   alpha.txt    \u2502"));
    EXPECT_TRUE(S().WaitForText("   beta.txt     \u2502"));
    EXPECT_TRUE(S().WaitForText("   sub/         \u2502"));
    EXPECT_TRUE(S().WaitForText(folder_.Path() + "/*.txt"));
    S().SendKeys({"Tab", "Down"});  // into the list, on to beta.txt
    ASSERT_TRUE(S().WaitForText("   beta.txt                   \u2590\u2193\u258c"));
    S().SendKeys({"Enter"});
    EXPECT_TRUE(S().WaitForText(" beta.txt \u2550"));
    EXPECT_TRUE(S().WaitForText("\u2551beta text "));
    Quit();
}

TEST_F(Gallery, DesktopFollowsAResize) {
    S().Resize(100, 30);
    ASSERT_TRUE(S().WaitForRow(29, kStatusLine));
    const std::vector<std::string> rows = S().Capture();
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows[0], kMenuBar);
    for (int y = 1; y < 29; ++y) EXPECT_EQ(rows[y], Desktop(100)) << "row " << y;
    S().Resize(60, 20);
    ASSERT_TRUE(S().WaitForRow(19, kStatusLine));
    EXPECT_EQ(S().Capture()[18], Desktop(60));
    Quit();
}

TEST_F(Gallery, OpenDialogSurvivesResizesDownToATinyScreen) {
    ASSERT_TRUE(Pick("M-c", "Dialog...", "Enter", "Every control of the library, in Tab order."));
    S().Resize(100, 30);
    ASSERT_TRUE(S().WaitForRow(29, kStatusLine));
    EXPECT_TRUE(S().WaitForText("Every control of the library, in Tab order."));
    for (auto [w, h] : {std::pair{20, 5}, std::pair{3, 2}, std::pair{80, 25}}) {
        S().Resize(w, h);
        EXPECT_TRUE(S().WaitUntil(
            [&](const std::vector<std::string>& pane) {
                return static_cast<int>(pane.size()) == h && S().Running();
            },
            "the resized pane with the program running"));
    }
    ASSERT_TRUE(S().WaitForRow(24, kStatusLine));
    S().SendKeys({"Escape"});
    EXPECT_TRUE(S().WaitForTextGone("Every control of the library"));
    EXPECT_EQ(S().Capture()[12], Desktop(80));
    Quit();
}

// Windows come back where they were after the screen was too small for
// them, zoomed or not, and zoom and unzoom still work afterwards.
TEST_F(Gallery, WindowsComeBackAfterATinyScreen) {
    ASSERT_TRUE(Pick("M-f", "Viewer", "v", "Line 1: gaattcggatcc ggatccaagctt"));
    const std::vector<std::string> before = S().Capture();
    auto tinyAndBack = [&] {
        S().Resize(40, 2);
        EXPECT_TRUE(
            S().WaitUntil([](const std::vector<std::string>& pane) { return pane.size() == 2u; },
                          "a pane of two rows"));
        S().Resize(80, 25);
        EXPECT_TRUE(S().WaitForRow(24, kStatusLine));
    };
    tinyAndBack();
    EXPECT_TRUE(S().WaitUntil([&](const std::vector<std::string>& rows) { return rows == before; },
                              "the viewer where it was"));
    S().SendKeys({"F5"});
    ASSERT_TRUE(S().WaitUntil(
        [](const std::vector<std::string>& rows) { return RowStarts(rows, 1, "╔═[■]"); },
        "the viewer zoomed"));
    const std::vector<std::string> zoomed = S().Capture();
    tinyAndBack();
    EXPECT_TRUE(S().WaitUntil([&](const std::vector<std::string>& rows) { return rows == zoomed; },
                              "the viewer still zoomed"));
    S().SendKeys({"F5"});
    EXPECT_TRUE(S().WaitUntil([&](const std::vector<std::string>& rows) { return rows == before; },
                              "the viewer unzoomed where it was"));
    Quit();
}

// A paste into the name box is text: its line end does not press the
// default button, and what follows it is dropped.
TEST_F(Gallery, APasteGoesIntoTheInputLineAsText) {
    ASSERT_TRUE(Pick("M-c", "Dialog...", "Enter", "Every control of the library, in Tab order."));
    S().Tmux({"set-buffer", "-b", "kq", "Ada\nLovelace"});
    S().Tmux({"paste-buffer", "-p", "-d", "-b", "kq", "-t", S().Name()});
    S().SendText("!");
    EXPECT_TRUE(S().WaitForText(" Ada! "));
    EXPECT_TRUE(S().WaitForText("Every control of the library, in Tab order."));
    EXPECT_EQ(S().Dump().find("Lovelace"), std::string::npos);
    S().SendKeys({"Escape"});
    EXPECT_TRUE(S().WaitForTextGone("Every control of the library"));
    Quit();
}

// A click outside an open history drop-down closes it and reaches the
// control it landed on.
TEST_F(Gallery, AClickOutsideTheHistoryDropDownClosesItAndReachesTheControl) {
    ASSERT_TRUE(Pick("M-c", "Dialog...", "Enter", "Every control of the library, in Tab order."));
    S().SendKeys({"Down"});  // the name box has the focus: its history opens
    ASSERT_TRUE(S().WaitForText("<empty>"));
    ASSERT_TRUE(S().WaitForText("[ ] Bold"));
    S().Click(13, 11);  // on the "Bold" check box, left of the drop-down
    EXPECT_TRUE(S().WaitForText("[X] Bold"));
    EXPECT_TRUE(S().WaitForTextGone("<empty>"));
    S().SendKeys({"Escape"});
    EXPECT_TRUE(S().WaitForTextGone("Every control of the library"));
    Quit();
}

// The attribute of cell x on row y of an attribute capture.
std::string AttrAt(const std::vector<std::string>& attrs, int x, int y) {
    return attrs[static_cast<std::size_t>(y)].substr(static_cast<std::size_t>(2 * x), 2);
}

// Without colours (a vt100) the black-and-white palette: the selected bar
// item and menu entry stand out, and hot letters are marked.
TEST(GalleryTerminals, WithoutColoursSelectionAndHotLettersShow) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is missing";
    TmuxSession::Options options;
    options.command = {KQ_TVGALLERY};
    options.term = "vt100";
    TmuxSession s(options);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Welcome to the gallery."));
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("Welcome to the gallery."));
    s.SendKeys({"F10"});
    s.SendKeys({"Down"});
    ASSERT_TRUE(s.WaitForText("Viewer"));
    const std::vector<std::string> a = s.CaptureAttributes();
    // The bar: " File " selected, hot letters F and C.
    EXPECT_NE(AttrAt(a, 3, 0), AttrAt(a, 0, 0));  // the selected "i" and the bar
    EXPECT_NE(AttrAt(a, 2, 0), AttrAt(a, 3, 0));  // "F" and "i"
    EXPECT_NE(AttrAt(a, 8, 0), AttrAt(a, 9, 0));  // "C" and "o"
    // The box: "Open..." selected, "Viewer" not; hot letters O and V.
    EXPECT_NE(AttrAt(a, 3, 2), AttrAt(a, 3, 3));
    EXPECT_NE(AttrAt(a, 2, 2), AttrAt(a, 3, 2));
    EXPECT_NE(AttrAt(a, 2, 3), AttrAt(a, 3, 3));
    s.SendKeys({"Escape"});
    s.SendKeys({"M-x"});
    EXPECT_EQ(s.WaitForExit(), 0);
    EXPECT_TRUE(s.TerminalRestored());
}

TEST_F(Gallery, ShellRunsWithTheTerminalHandedOver) {
    S().SendKeys({"M-f"});
    ASSERT_TRUE(S().WaitForText("Shell"));
    S().SendKeys({"s"});
    // Keys typed before the shell has the terminal would be read ahead by
    // the gallery: wait for the hand-over first.
    ASSERT_TRUE(S().WaitUntil(
        [&](const std::vector<std::string>&) {
            return S().Display("#{alternate_on} #{mouse_any_flag}") == "0 0";
        },
        "the terminal handed over"));
    S().SendText("echo from-the-$((6 * 7))-shell");
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForText("from-the-42-shell"));
    S().SendText("exit");
    S().SendKeys({"Enter"});
    EXPECT_TRUE(S().WaitForRow(0, kMenuBar));
    EXPECT_TRUE(S().WaitForRow(24, kStatusLine));
    Quit();
}

}  // namespace
}  // namespace kq::e2e
