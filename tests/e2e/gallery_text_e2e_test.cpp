// The gallery in a real terminal with names and text wider than their
// room: wide characters take two columns in the file dialog, a window title
// and an input line, long names are cut with a mark, and an input line's
// cursor stays on its character while the text scrolls.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_fixtures.h"
#include "tmux_session.h"

namespace kq::e2e {
namespace {

// A temporary folder holding a short, a long and a wide file name and a
// sub-folder, removed at the end.
class NamesFolder : public ScratchFolder {
  public:
    NamesFolder() : ScratchFolder("kq-gallery-names") {
        const std::string& dir = Path();
        std::ofstream(dir + "/a.txt") << "short\n";
        std::ofstream(dir + "/a_rather_long_file_name_that_goes_on_and_on_here.txt") << "long\n";
        std::ofstream(dir + "/日本語ファイル名.txt") << "wide\n";
        std::filesystem::create_directory(dir + "/sub");
    }
};

class GalleryText : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available())
            GTEST_SKIP() << "tmux is missing";
        TmuxSession::Options options;
        options.command = {KQ_TVGALLERY};
        options.workingFolder = folder_.Path();
        options.env["LANG"] = "C.UTF-8";
        session_ = std::make_unique<TmuxSession>(options);
        ASSERT_TRUE(session_->Started());
        CloseBox(S(), "Welcome to the gallery.");
    }

    void Quit() { QuitGallery(S()); }

    // Waits until the terminal's cursor stands at column x.
    ::testing::AssertionResult WaitForCursorColumn(int x) {
        return S().WaitUntil(
            [&](const std::vector<std::string>&) {
                return S().Display("#{cursor_x}") == std::to_string(x);
            },
            "cursor at column " + std::to_string(x));
    }

    TmuxSession& S() { return *session_; }

    NamesFolder folder_;
    std::unique_ptr<TmuxSession> session_;
};

std::string Shade(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\u2591";
    return s;
}

TEST_F(GalleryText, FileDialogShowsWideAndLongNamesInTheirColumns) {
    S().SendKeys({"F3"});
    ASSERT_TRUE(S().WaitForText("Open a text file"));
    const std::string l = Shade(15) + "║   ";
    const std::string r = "║" + Shade(16);
    EXPECT_TRUE(S().WaitForRow(9, l + "a.txt        │                   Cancel  ▄  " + r));
    EXPECT_TRUE(S().WaitForRow(10, l + "a_rather_lon…│                   ▀▀▀▀▀▀▀▀▀  " + r));
    EXPECT_TRUE(S().WaitForRow(11, l + "日本語ファイ…│                              " + r));
    // The list's highlighted entry shows in the name box and the info pane
    // as soon as the list has the focus, and follows it.
    S().SendKeys({"Tab"});
    EXPECT_TRUE(S().WaitForRow(6, l + "a.txt                      ▐↓▌    Open   ▄  " + r));
    S().SendKeys({"Down", "Down"});
    EXPECT_TRUE(S().WaitForRow(6, l + "日本語ファイル名.txt       ▐↓▌    Open   ▄  " + r));
    EXPECT_TRUE(
        S().WaitForRow(20, Shade(15) + "║ 日本語ファイル名.txt                        5 " + r));
    S().SendKeys({"Enter"});
    EXPECT_TRUE(S().WaitForRow(
        3, Shade(4) + "╔═[■]════════════════════ 日本語ファイル名.txt ══════════════════1═[↑]═╗" +
               Shade(4)));
    EXPECT_TRUE(S().WaitForText("║wide "));
    Quit();
}

TEST_F(GalleryText, InputLineTakesWideCharactersAndKeepsTheCursorOnItsCharacter) {
    S().SendKeys({"M-c"});
    ASSERT_TRUE(S().WaitForText("Dialog..."));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForText("Every control of the library, in Tab order."));
    S().SendText("日本");
    EXPECT_TRUE(S().WaitForText("║  Name      日本                       ▐↓▌"));
    EXPECT_TRUE(WaitForCursorColumn(26));
    // 36 characters in the 28-cell box, Home, then Right 26 times: the
    // cursor stands on the 27th character, shown in the box's last inner
    // cell, not on the arrow.
    S().SendKeys({"C-y"});
    S().SendText("abcdefghijklmnopqrstuvwxyz0123456789");
    S().SendKeys({"Home"});
    for (int i = 0; i < 26; ++i) S().SendKeys({"Right"});
    EXPECT_TRUE(S().WaitForText("║  Name     ◄bcdefghijklmnopqrstuvwxyz0►▐↓▌"));
    EXPECT_TRUE(WaitForCursorColumn(47));
    S().SendKeys({"End"});
    EXPECT_TRUE(S().WaitForText("║  Name     ◄lmnopqrstuvwxyz0123456789  ▐↓▌"));
    EXPECT_TRUE(WaitForCursorColumn(47));
    S().SendKeys({"Escape"});
    ASSERT_TRUE(S().WaitForTextGone("Every control of the library, in Tab order."));
    Quit();
}

}  // namespace
}  // namespace kq::e2e
