// The installer's dialog on the in-memory screen: layout, focus, Tab,
// Enter, the shared history, the data record, and every way it ends.

#include "installer/install_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/install_app.h"
#include "tv/backends/memory_backend.h"
#include "tv/controls/button.h"
#include "tv/controls/history_list.h"
#include "tv/controls/input_line.h"
#include "tv/dialogs/message_box.h"
#include "tv/tests/app_screen.h"

namespace kq::installer {
namespace {

using Rows = std::vector<std::string>;

// The framework builds this fixture anew for each test, so no test sees a screen, dialog or record
// used by another. Some tests insert the dialog into the desktop and look at it without a modal
// loop; others script their keys first and then call Run().
class InstallDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        // The history is not a member of the fixture, so texts recorded by an earlier test would
        // otherwise still be in the list.
        tv::ClearHistory();
        app.Init();
    }

    // The dialog run modally over the scripted keys; the ending command.
    std::uint16_t Run() { return app.ExecuteDialog(dialog, &record); }

    // The rows the dialog covers, without its shadow.
    Rows DialogRows() {
        app.FlushScreen();
        Rows rows;
        // Rows 5 to 16 are the 12 rows of the bounds (5, 5, 75, 17), whose right and bottom edges
        // are exclusive.
        for (int y = 5; y < 17; ++y) {
            const std::string row = backend.Row(y);
            // The cells of columns 5 to 74, each one UTF-8 character.
            std::string picked;
            int x = 0;
            // i counts bytes and x counts cells. A frame character such as "═" is the bytes E2 95
            // 90: its first byte gives len 3, so i moves by three while x moves by one.
            for (std::size_t i = 0; i < row.size(); ++x) {
                std::size_t len = 1;
                // Where char is signed, a byte such as 0xE2 is negative and would fail the
                // comparisons below, so it is made unsigned first.
                const unsigned char c = static_cast<unsigned char>(row[i]);
                if (c >= 0xF0)
                    len = 4;
                else if (c >= 0xE0)
                    len = 3;
                else if (c >= 0xC0)
                    len = 2;
                if (x >= 5 && x < 75)
                    picked += row.substr(i, len);
                i += len;
            }
            rows.push_back(picked);
        }
        return rows;
    }

    // Counts from 1 in the order of Children(). Views of other types do not count, as ++seen is
    // reached only when the cast succeeds. Null when there are fewer than n lines.
    tv::TInputLine* Line(int n) const {
        int seen = 0;
        for (tv::TView* v : dialog.Children())
            if (auto* line = dynamic_cast<tv::TInputLine*>(v); line && ++seen == n)
                return line;
        return nullptr;
    }
    // Turns the focused view into a name that a failed comparison can show: a button gives its
    // title, an input line its position.
    std::string Current() const {
        if (auto* b = dynamic_cast<tv::TButton*>(dialog.current))
            return b->title;
        if (dialog.current == Line(1))
            return "line 1";
        if (dialog.current == Line(2))
            return "line 2";
        return "?";
    }

    // The order of the members matters: app is built from backend, so backend comes first and is
    // destroyed after app.
    tv::TMemoryBackend backend{80, 25};
    TInstallApp app{backend};
    TInstallDialog dialog;
    tv::TDataRecord record = EmptyInstallRecord();
};

TEST_F(InstallDialog, ShowsItsControlsInTheirPlaces) {
    app.desktop->InsertUnowned(dialog);
    const Rows expected = {
        "╔═[■]═════════════════ Installation KQ V.6.01. ══════════════════════╗",
        "║                 Set path to \"install.exe\" program:                 ║",
        "║                                                                    ║",
        "║                                                 ▐↓                 ║",
        "║                                                                    ║",
        "║                     Set the installation dir:                      ║",
        "║                                                 ▐↓                 ║",
        "║                                                                    ║",
        "║              Install>>>    ▄            Cancel      ▄              ║",
        "║           ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀              ║",
        "║                                                                    ║",
        "╚════════════════════════════════════════════════════════════════════╝",
    };
    EXPECT_EQ(DialogRows(), expected);
    EXPECT_EQ(dialog.GetBounds(), tv::TRect(5, 5, 75, 17));
    // These bounds are relative to the dialog: row 3 is the fourth string above, screen row 8. The
    // line is 40 cells wide but takes 120 characters.
    EXPECT_EQ(Line(1)->GetBounds(), tv::TRect(10, 3, 50, 4));
    EXPECT_EQ(Line(2)->GetBounds(), tv::TRect(10, 6, 50, 7));
    EXPECT_EQ(Line(1)->MaxLen(), 120);
    EXPECT_EQ(Line(2)->MaxLen(), 120);
    // Both menu bar and status line are absent: the desktop is the screen.
    EXPECT_EQ(app.desktop->GetBounds(), tv::TRect(0, 0, 80, 25));
    EXPECT_EQ(app.menuBar, nullptr);
    EXPECT_EQ(app.statusLine, nullptr);
}

// Opened on a 40 x 12 terminal the dialog is brought into view at once,
// buttons included; grown to 80 x 25 it stands where it stands there.
TEST(InstallDialogOnASmallScreen, IsBroughtIntoViewAtOnce) {
    tv::TMemoryBackend backend{40, 12};
    TInstallApp app{backend};
    app.Init();
    TInstallDialog dialog;
    app.desktop->InsertUnowned(dialog);
    app.FlushScreen();
    EXPECT_EQ(backend.Rows(), (Rows{
                                  "╔═[■]══ Installation KQ V.6.01. ═══════╗",
                                  "║   Set path to \"install.exe\" program: ║",
                                  "║                                      ║",
                                  "║                                      ║",
                                  "║                                      ║",
                                  "║       Set the installation dir:      ║",
                                  "║                                      ║",
                                  "║                                      ║",
                                  "║              Install>>>    ▄         ║",
                                  "║           ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀       ▀▀║",
                                  "║                                      ║",
                                  "╚══════════════════════════════════════╝",
                              }));
    backend.PushResize(80, 25);
    app.Run();
    EXPECT_EQ(dialog.GetBounds(), tv::TRect(5, 5, 75, 17));
}

// On a screen far smaller than the dialog, every key and click still lands
// somewhere harmless and Esc ends it.
TEST(InstallDialogOnATinyScreen, RunsClippedWithoutHarm) {
    tv::TMemoryBackend backend{20, 6};
    TInstallApp app{backend};
    app.Init();
    tv::ClearHistory();
    TInstallDialog dialog;
    for (auto key : {tv::kbTab, tv::kbDown, tv::kbRight, tv::kbLeft, tv::kbUp, tv::kbShiftTab,
                     tv::kbEnd, tv::kbHome})
        backend.PushKey(key);
    backend.PushAlt('1');
    backend.PushAlt('2');
    backend.PushText("ab");
    for (int x = 0; x < 20; x += 3) backend.PushClick({x, 3});
    backend.PushKey(tv::kbEsc);
    app.desktop->InsertUnowned(dialog);
    const std::uint16_t end = app.desktop->ExecView(dialog);
    EXPECT_TRUE(end == tv::cmCancel || end == cmInstall || end == cmCancelInstall) << end;
}

TEST_F(InstallDialog, FocusStartsOnCancelAndTabGoesInInsertionOrder) {
    app.desktop->InsertUnowned(dialog);
    // The focus is noted before the first Tab, so four presses give five entries. The last equals
    // the first because the order wraps round.
    std::vector<std::string> seen = {Current()};
    for (int i = 0; i < 4; ++i) {
        tv::TEvent tab = tv::KeyEvent(tv::kbTab);
        dialog.HandleEvent(tab);
        seen.push_back(Current());
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Cancel", "line 1", "line 2", "Install>>>", "Cancel"}));
}

TEST_F(InstallDialog, EndsWithTheCommandOfTheFocusedButton) {
    struct Case {
        std::vector<std::uint16_t> keys;
        std::uint16_t ends;
    };
    const Case cases[] = {
        {{tv::kbEnter}, cmCancelInstall},  // Enter at once: Cancel
        {{tv::kbSpace}, cmCancelInstall},  // Space presses it too
        {{tv::kbTab, tv::kbEnter, tv::kbTab, tv::kbTab, tv::kbEnter}, cmInstall},
        {{tv::kbTab, tv::kbTab, tv::kbEnter, tv::kbEnter, tv::kbTab, tv::kbEnter}, cmInstall},
        {{tv::kbEsc}, tv::cmCancel},
    };
    for (const Case& c : cases) {
        // A new dialog puts the focus back on Cancel, which the key sequences count from.
        TInstallDialog fresh;
        for (auto key : c.keys) backend.PushKey(key);
        EXPECT_EQ(app.ExecuteDialog(fresh, &record), c.ends) << c.keys.size() << " keys";
        // Drops keys left over when a dialog ended early, so that they do not reach the next case.
        backend.ClearScript();
    }
    // The close icon.
    backend.PushClick(tv::TPoint{8, 5});
    // Screen point 8, 5 is column 3 of the dialog's top row, the ■ in "╔═[■]".
    EXPECT_EQ(Run(), tv::cmCancel);
}

TEST_F(InstallDialog, GivesBackBothTextsWholeForTheSteps) {
    const std::string longText(130, 'd');
    backend.PushKey(tv::kbTab);
    backend.PushText(longText);
    backend.PushKey(tv::kbTab);
    backend.PushText("/opt/bio ");
    backend.PushKey(tv::kbTab);
    backend.PushKey(tv::kbEnter);
    ASSERT_EQ(Run(), cmInstall);
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(std::get<std::string>(record[0]), std::string(120, 'd'));
    const FolderTexts texts = FolderTextsOf(record);
    EXPECT_EQ(texts.distribution, std::string(120, 'd'));  // never cut further
    EXPECT_EQ(texts.installation, "/opt/bio ");            // as typed, blank kept
}

TEST_F(InstallDialog, BothLinesShareHistoryListZero) {
    backend.PushKey(tv::kbTab);
    backend.PushText("/media/kq");
    backend.PushKey(tv::kbTab);    // leaving line 1 records its text
    backend.PushKey(tv::kbDown);   // line 2's history window
    backend.PushKey(tv::kbEnter);  // takes "/media/kq"
    backend.PushKey(tv::kbTab);
    backend.PushKey(tv::kbEnter);
    ASSERT_EQ(Run(), cmInstall);
    EXPECT_EQ(FolderTextsOf(record).installation, "/media/kq");
    EXPECT_EQ(tv::HistoryStr(kFolderHistory, 0), "/media/kq");
}

// Enter in a line presses nothing; a click on "Install>>>" ends the dialog
// with both texts, and both lines put what they took on list 0.
TEST_F(InstallDialog, AClickOnInstallEndsItWithBothTextsOnListZero) {
    backend.PushKey(tv::kbTab);
    backend.PushText("/media/dist\r");  // Enter in the line: still open
    backend.PushKey(tv::kbTab);
    backend.PushText("/opt\r");
    backend.PushClick(tv::TPoint{5 + 15, 5 + 8});
    ASSERT_EQ(Run(), cmInstall);
    EXPECT_EQ(record, (tv::TDataRecord{std::string("/media/dist"), std::string("/opt")}));
    ASSERT_EQ(tv::HistoryCount(kFolderHistory), 2U);
    const std::vector<std::string> both = {tv::HistoryStr(kFolderHistory, 0),
                                           tv::HistoryStr(kFolderHistory, 1)};
    EXPECT_TRUE(both == (std::vector<std::string>{"/opt", "/media/dist"}) ||
                both == (std::vector<std::string>{"/media/dist", "/opt"}));
}

// The welcome box stands centred on the whole screen: the installer has no
// menu bar and no status line.
TEST_F(InstallDialog, TheWelcomeBoxStandsCentredOnTheWholeScreen) {
    backend.PushKey(tv::kbEnter);
    EXPECT_EQ(tv::MessageBox(kWelcomeText, tv::mfInformation | tv::mfOKButton), tv::cmOK);
    const Rows box = tv::testing::Shown(backend, 20, 8, 60, 17);
    EXPECT_EQ(box, (Rows{
                       "╔═[■]════════ Information ═════════════╗",
                       "║                                      ║",
                       "║    Welcome to KQ Version 6.01 DOS    ║",
                       "║      Installer. Press <enter> to     ║",
                       "║               continue               ║",
                       "║                                      ║",
                       "║                  OK   ▄              ║",
                       "║                ▀▀▀▀▀▀▀▀              ║",
                       "╚══════════════════════════════════════╝",
                   }));
}

// The whole start as the user meets it: the welcome box, then the dialog;
// each way of leaving it ends with "Install canceled" and exit code 1.
TEST_F(InstallDialog, EveryWayOutEndsWithInstallCanceled) {
    struct Case {
        const char* what;
        bool click;
        // Pushed only when click is false.
        std::uint16_t key;
    };
    const Case cases[] = {
        {"Enter on Cancel", false, tv::kbEnter},
        {"Esc", false, tv::kbEsc},
        {"the close icon", true, 0},
    };
    for (const Case& c : cases) {
        // RunInstaller goes through the whole program, so each case has its own screen and
        // application instead of the fixture's.
        tv::TMemoryBackend screen(80, 25);
        TInstallApp program(screen);
        program.Init();
        screen.PushKey(tv::kbEnter);  // the welcome box
        if (c.click)
            screen.PushClick(tv::TPoint{8, 5});
        else
            screen.PushKey(c.key);
        // No key is scripted for the closing box, so it is still on the screen when Dump() reads
        // it.
        EXPECT_EQ(RunInstaller(program), 1) << c.what;
        // The last screen shown is the box, waiting for its OK.
        EXPECT_NE(screen.Dump().find("Install canceled"), std::string::npos) << c.what;
        EXPECT_NE(screen.Dump().find("Information"), std::string::npos) << c.what;
    }
}

}  // namespace
}  // namespace kq::installer
