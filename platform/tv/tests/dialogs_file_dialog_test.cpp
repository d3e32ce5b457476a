#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "controls_test_support.h"
#include "testing/temp_folder.h"
#include "tv/dialogs/file_dialog.h"

namespace tv {
namespace {

using testing::Rows;
using testing::TScreenFixture;

// A folder of result files made current for the test.
class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_ + "/sub");
        for (const char* name : {"b.res", "a.res", "c.txt", "sub/d.res"})
            std::ofstream(dir_ + "/" + name) << "12345";
    }

    kq::testing::TempFolder folder_;
    std::string dir_ = folder_.Path().string();
};

// The dialog fills a screen of its own size.
struct Screen : TScreenFixture {
    Screen() : TScreenFixture(49, 19) {}
};

TEST_F(FileDialogTest, ShowsTheFilesThenTheFolders) {
    Screen f;
    TFileDialog d("*.res", "Choose result file:", "Name of file:", fdOpenButton, 0, dir_);
    f.backend.PushKey(kbTab);   // to the list
    f.backend.PushKey(kbDown);  // its second entry shows in the name box
    EXPECT_EQ(f.Run(d), cmCancel);
    std::string path = " " + dir_ + "/*.res";
    path.resize(47, ' ');
    EXPECT_EQ(f.backend.Rows(), (Rows{
                                    "╔═[■]═════════ Choose result file: ═════════════╗",
                                    "║                                               ║",
                                    "║  Name of file:                                ║",
                                    "║   b.res                      ▐↓▌    Open   ▄  ║",
                                    "║                                    ▀▀▀▀▀▀▀▀▀  ║",
                                    "║  Files                                        ║",
                                    "║   a.res        │                   Cancel  ▄  ║",
                                    "║   b.res        │                   ▀▀▀▀▀▀▀▀▀  ║",
                                    "║   ../          │                              ║",
                                    "║   sub/         │                              ║",
                                    "║                │                              ║",
                                    "║                │                              ║",
                                    "║                │                              ║",
                                    "║                │                              ║",
                                    "║  ◄▒▒▒▒▒▒▒▒▒■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►              ║",
                                    "║                                               ║",
                                    "║" + path + "║",
                                    "║ b.res                                       5 ║",
                                    "╚═══════════════════════════════════════════════╝",
                                }));
}

TEST_F(FileDialogTest, ReturnsTheFullPathCompletedWithTheExtension) {
    struct Case {
        const char* typed;
        std::uint16_t options;
        std::uint16_t result;
        std::string path;
    } cases[] = {
        {"run1", fdOpenButton, cmFileOpen, dir_ + "/run1.res"},
        {"x.txt", fdOpenButton, cmFileOpen, dir_ + "/x.txt"},
        {"sub/d", fdOpenButton, cmFileOpen, dir_ + "/sub/d.res"},
        {"/abs/name", fdOpenButton, cmFileOpen, "/abs/name.res"},
        {"run1", fdOKButton, cmOK, dir_ + "/run1.res"},
        {"run1", fdOpenButton | fdOKButton, cmFileOpen, dir_ + "/run1.res"},
    };
    for (const auto& c : cases) {
        Screen f;
        TFileDialog d("*.res", "T", "~N~ame", c.options, 0, dir_);
        f.backend.PushText(c.typed);  // replaces the wildcard, all selected
        f.backend.PushKey(kbEnter);
        EXPECT_EQ(f.Run(d), c.result) << c.typed;
        EXPECT_EQ(d.GetFileName(), c.path) << c.typed;
    }
    // The name typed is kept in the dialog's history list.
    EXPECT_EQ(HistoryStr(0, 0), "run1");
}

TEST_F(FileDialogTest, AWildcardOrAFolderListsAgain) {
    Screen f;
    TFileDialog d("*.res", "T", "~N~ame", fdOpenButton, 0, dir_);
    f.backend.PushText("*.txt");
    f.backend.PushKey(kbEnter);
    EXPECT_EQ(f.Run(d), cmCancel);  // still open when the script ends
    EXPECT_EQ(d.WildCard(), "*.txt");
    EXPECT_EQ(d.fileName->Text(), "*.txt");
    EXPECT_EQ(f.backend.Row(6), "║   c.txt        │                   Cancel  ▄  ║");

    // A folder typed by name, then a file in it (completed with the wildcard
    // now in force).
    f.backend.PushText("sub");
    f.backend.PushKey(kbEnter);
    f.backend.PushText("d");
    f.backend.PushKey(kbEnter);
    EXPECT_EQ(f.Run(d), cmFileOpen);
    EXPECT_EQ(d.Directory(), dir_ + "/sub");
    EXPECT_EQ(d.GetFileName(), dir_ + "/sub/d.txt");
}

TEST_F(FileDialogTest, MovingThroughTheList) {
    Screen f;
    TFileDialog d("*.res", "T", "~N~ame", fdOpenButton, 0, dir_);
    // Enter on the folder "sub/" moves into it; a double click on a file
    // chooses it.
    f.backend.PushKey(kbTab);
    for (int i = 0; i < 3; ++i) f.backend.PushKey(kbDown);
    f.backend.PushKey(kbEnter);
    EXPECT_EQ(f.Run(d), cmCancel);
    EXPECT_EQ(d.Directory(), dir_ + "/sub");
    EXPECT_EQ(f.backend.Row(6), "║   d.res        │                   Cancel  ▄  ║");
    f.backend.PushClick({4, 6});
    f.backend.PushMouseDown({4, 6}, mbLeftButton, true);
    f.backend.PushMouseUp({4, 6});
    EXPECT_EQ(f.Run(d), cmFileOpen);
    EXPECT_EQ(d.GetFileName(), dir_ + "/sub/d.res");
    EXPECT_EQ(HistoryStr(0, 0), "d.res");
}

TEST_F(FileDialogTest, TheListShowsItsFocusedEntryFromTheFirstMoment) {
    Screen f;
    TFileDialog d("*.res", "T", "~N~ame", fdOpenButton, 0, dir_);
    f.backend.PushKey(kbTab);  // to the list, its first entry highlighted
    EXPECT_EQ(f.Run(d), cmCancel);
    EXPECT_EQ(f.backend.Row(3), "║   a.res                      ▐↓▌    Open   ▄  ║");
    EXPECT_EQ(f.backend.Row(17), "║ a.res                                       5 ║");
    // Enter opens the highlighted file.
    f.backend.PushKey(kbEnter);
    EXPECT_EQ(f.Run(d), cmFileOpen);
    EXPECT_EQ(d.GetFileName(), dir_ + "/a.res");
}

TEST_F(FileDialogTest, AMissingFolderIsRefused) {
    // A wildcard in a missing folder, and a missing folder by name (a file
    // is no folder either): the dialog says so and stays as it was.
    for (const char* typed : {"nope/*.res", "/nonexistent/", "sub1/", "a.res/"}) {
        Screen f;
        TFileDialog d("*.res", "T", "~N~ame", fdOpenButton, 0, dir_);
        f.backend.PushText(typed);
        f.backend.PushKey(kbEnter);
        // Still open when the script ends, the message box its last picture.
        EXPECT_EQ(f.Run(d), cmCancel) << typed;
        EXPECT_EQ(f.Rows(5, 14), (Rows{
                                     "│  F╔═[■]═══════════ Error ════════════════╗    │",
                                     "│   ║                                      ║ ▄  │",
                                     "│   ║  Invalid drive or directory          ║▀▀  │",
                                     "│   ║                                      ║    │",
                                     "│   ║                                      ║    │",
                                     "│   ║                                      ║    │",
                                     "│   ║                  OK   ▄              ║    │",
                                     "│   ║                ▀▀▀▀▀▀▀▀              ║    │",
                                     "│   ╚══════════════════════════════════════╝    │",
                                 }))
            << typed;
        EXPECT_EQ(d.Directory(), dir_) << typed;
        EXPECT_EQ(d.WildCard(), "*.res") << typed;
        EXPECT_EQ(d.fileName->Text(), typed) << typed;
    }
}

TEST_F(FileDialogTest, LongAndWideNamesShowWholeWhereTheyFitElseMarked) {
    const std::string longName = "a_rather_long_file_name_that_goes_on_and_on_here.txt";
    for (const std::string& name :
         {longName, std::string("日本語ファイル名.txt"), std::string("日本.txt")})
        std::ofstream(dir_ + "/" + name) << "12345";
    Screen f;
    TFileDialog d("*.txt", "T", "~N~ame", fdOpenButton, 0, dir_);
    EXPECT_EQ(f.Run(d), cmCancel);
    EXPECT_EQ(f.Rows(6, 11), (Rows{
                                 "║   a_rather_lon…│                   Cancel  ▄  ║",
                                 "║   c.txt        │                   ▀▀▀▀▀▀▀▀▀  ║",
                                 "║   日本.txt     │                              ║",
                                 "║   日本語ファイ…│                              ║",
                                 "║   ../          │                              ║",
                             }));
    // The name box and the info pane show a focused name whole where it
    // fits; the info pane marks the cut of one too long for it.
    f.backend.PushKey(kbTab);
    for (int i = 0; i < 3; ++i) f.backend.PushKey(kbDown);
    EXPECT_EQ(f.Run(d), cmCancel);
    EXPECT_EQ(d.fileName->Text(), "日本語ファイル名.txt");
    EXPECT_EQ(f.backend.Row(3), "║   日本語ファイル名.txt       ▐↓▌    Open   ▄  ║");
    EXPECT_EQ(f.backend.Row(17), "║ 日本語ファイル名.txt                        5 ║");
    f.backend.PushKey(kbHome);
    EXPECT_EQ(f.Run(d), cmCancel);
    EXPECT_EQ(f.backend.Row(17), "║ a_rather_long_file_name_that_goes_on_and_o… 5 ║");
    // Enter opens the file by its whole name (End is the last entry, sub/).
    f.backend.PushKey(kbEnd);
    f.backend.PushKey(kbUp);
    f.backend.PushKey(kbUp);
    f.backend.PushKey(kbEnter);
    EXPECT_EQ(f.Run(d), cmFileOpen);
    EXPECT_EQ(d.GetFileName(), dir_ + "/日本語ファイル名.txt");

    // A path too long for the pane shows its end.
    const std::string deep = "a_folder_name_long_enough_to_push_the_path_out";
    std::filesystem::create_directories(dir_ + "/" + deep);
    f.backend.PushAlt('n');  // back to the name box
    f.backend.PushText(deep + "/*.txt");
    f.backend.PushKey(kbEnter);
    EXPECT_EQ(f.Run(d), cmCancel);
    EXPECT_EQ(f.backend.Row(16), "║ …" + deep.substr(deep.size() - 38) + "/*.txt ║");
}

// On a screen too low for the file choice, the list's scroll bar stays right
// under the list instead of moving up under it.
TEST_F(FileDialogTest, TheListsBarStaysUnderTheListOnALowScreen) {
    TScreenFixture f(80, 25);
    TFileDialog d("*.res", "Open a file", "~N~ame", fdOpenButton, 0, dir_);
    f.backend.PushResize(60, 20);
    f.backend.PushKey(kbEsc);
    EXPECT_EQ(f.Run(d), cmCancel);
    const Rows rows = testing::RectRows(f.backend, d.GetBounds());
    ASSERT_GT(rows.size(), 14u);
    for (std::size_t y = 0; y < rows.size(); ++y)
        EXPECT_EQ(rows[y].find("◄■"), y == 14 ? 2 + std::string("║").size() : std::string::npos)
            << y << ": " << rows[y];
}

}  // namespace
}  // namespace tv
