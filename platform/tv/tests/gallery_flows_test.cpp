// The gallery's main flows, run headless: its menu bar and status line, the
// controls dialog and what it reports, the viewer windows, the message boxes
// and the help window.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "gallery/gallery_app.h"
#include "gallery/gallery_commands.h"
#include "render_rows.h"
#include "testing/temp_folder.h"
#include "tv/controls/history_list.h"

namespace gallery {
namespace {

using tv::testing::RectRows;
using tv::testing::Rows;
using tv::testing::SameRows;

class GalleryFlows : public ::testing::Test {
  protected:
    GalleryFlows() : app(backend, KQ_GALLERY_HELP) {
        app.Init();
        tv::ClearHistory();
    }
    // Runs the program until the script is used up (which ends its loop).
    void Run() { app.Run(); }

    tv::TMemoryBackend backend{80, 25};
    TGalleryApp app;
};

TEST_F(GalleryFlows, MenuBarStatusLineAndAnEmptyDesktop) {
    Run();
    const Rows rows = backend.Rows();
    EXPECT_EQ(rows[0].substr(0, 56), "  File  Controls  Messages  Window  Palette  Help       ");
    EXPECT_EQ(rows[24].substr(0, 40), " F1 Help  F3 Open  F10 Menu  Alt-X Exit ");
    std::string desk;
    for (int i = 0; i < 80; ++i) desk += "░";
    EXPECT_EQ(rows[12], desk);
}

TEST_F(GalleryFlows, TheControlsDialogReportsWhatWasEntered) {
    backend.PushCommand(cmControls);
    backend.PushText("Ada\tOslo");
    backend.PushAlt('b');  // "~B~old"
    backend.PushAlt('l');  // "~L~arge"
    backend.PushAlt('f');  // the fruit list
    backend.PushKey(tv::kbDown);
    backend.PushKey(tv::kbDown);
    backend.PushKey(tv::kbTab);    // to "O~K~"
    backend.PushKey(tv::kbEnter);  // presses it
    Run();                         // ends with the box still open
    EXPECT_EQ(app.LastResult(), "Ada, Oslo, style 1, size 2, Cherry");
    EXPECT_TRUE(SameRows(RectRows(backend, tv::TRect(20, 8, 60, 17)),
                         {
                             "╔═[■]════════ Information ═════════════╗",
                             "║                                      ║",
                             "║             You entered:             ║",
                             "║  Ada, Oslo, style 1, size 2, Cherry  ║",
                             "║                                      ║",
                             "║                                      ║",
                             "║                  OK   ▄              ║",
                             "║                ▀▀▀▀▀▀▀▀              ║",
                             "╚══════════════════════════════════════╝",
                         }));
    // Esc leaves the dialog without a report.
    backend.PushCommand(cmControls);
    backend.PushKey(tv::kbEsc);
    Run();
    EXPECT_EQ(app.LastResult(), "cancelled");
}

TEST_F(GalleryFlows, ViewerWindowsOpenNumberedAndScroll) {
    backend.PushCommand(cmViewer);
    backend.PushCommand(cmViewer);
    backend.PushKey(tv::kbDown);
    backend.PushKey(tv::kbDown);
    Run();
    // The second window stands one cell lower and further right, in front,
    // with its number; its text moved up by two lines.
    EXPECT_TRUE(SameRows(
        RectRows(backend, tv::TRect(0, 1, 80, 6)),
        {
            "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
            "░░┌──────────────────────────────── Viewer 1 ──────────────────────────1─────┐░░",
            "░░│╔═[■]════════════════════════════ Viewer 2 ══════════════════════════2═[↑]═╗░",
            "░░│║Line 3: a long line that runs past the right edge of the window, so the ho▲░",
            "░░│║Line 4: gaattcggatcc ggatccaagctt                                         ■░",
        }));
    // F6 brings the first back to the front.
    backend.PushKey(tv::kbF6);
    Run();
    EXPECT_TRUE(SameRows(
        RectRows(backend, tv::TRect(0, 1, 80, 6)),
        {
            "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
            "░░╔═[■]════════════════════════════ Viewer 1 ══════════════════════════1═[↑]═╗░░",
            "░░║Line 1: gaattcggatcc ggatccaagctt                                         ▲┐░",
            "░░║Line 2: gaattcggatcc ggatccaagctt                                         ■│░",
            "░░║Line 3: a long line that runs past the right edge of the window, so the ho▒│░",
        }));
}

TEST_F(GalleryFlows, OpenShowsTheChosenFileInAWindow) {
    kq::testing::TempFolder folder;
    std::ofstream(folder.Path().string() + "/notes.txt") << "first\r\nsecond\n";
    app.SetOpenFolder(folder.Path().string());
    backend.PushKey(tv::kbF3);
    backend.PushText("notes\r");  // completed with ".txt"
    Run();
    EXPECT_TRUE(
        SameRows(RectRows(backend, tv::TRect(4, 3, 76, 6)),
                 {
                     "╔═[■]═════════════════════════ notes.txt ════════════════════════1═[↑]═╗",
                     "║first                                                                 ▲",
                     "║second                                                                ■",
                 }));
    // A name that cannot be opened gives an error box and no window.
    backend.PushKey(tv::kbF3);
    backend.PushText("missing\r");
    Run();
    EXPECT_EQ(RectRows(backend, tv::TRect(20, 10, 60, 11))[0],
              "║         Cannot open the file.        ║");
}

TEST_F(GalleryFlows, ConfirmationAnswersAreReported) {
    struct Case {
        char32_t key;
        const char* answer;
        const char* row;
    } cases[] = {{U'y', "Yes", "║           You answered Yes.          ║"},
                 {U'n', "No", "║           You answered No.           ║"}};
    for (const auto& c : cases) {
        backend.PushCommand(cmConfirmationBox);
        backend.Push(tv::CharEvent(c.key));
        Run();  // the second box is open when the script ends
        EXPECT_EQ(app.LastResult(), c.answer);
        EXPECT_EQ(RectRows(backend, tv::TRect(20, 8, 60, 9))[0], c.row);
    }
}

TEST_F(GalleryFlows, HelpOpensOnTheContentsAndEscClosesIt) {
    backend.PushKey(tv::kbF1);
    Run();
    EXPECT_TRUE(SameRows(
        RectRows(backend, tv::TRect(0, 3, 80, 7)),
        {
            "░░░░░░░░░░░░░░░╔═[■]═════════════════ Help ═════════════════[↑]═╗░░░░░░░░░░░░░░░",
            "░░░░░░░░░░░░░░░║ This is the help of the gallery, which shows   ▲░░░░░░░░░░░░░░░",
            "░░░░░░░░░░░░░░░║ every control of the windowing library. Move   ■░░░░░░░░░░░░░░░",
            "░░░░░░░░░░░░░░░║ between the cross-references with Tab and      ▒░░░░░░░░░░░░░░░",
        }));
    backend.PushKey(tv::kbF1);
    backend.PushKey(tv::kbEsc);
    Run();
    EXPECT_TRUE(SameRows(
        RectRows(backend, tv::TRect(0, 3, 80, 4)),
        {
            "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        }));
}

}  // namespace
}  // namespace gallery
