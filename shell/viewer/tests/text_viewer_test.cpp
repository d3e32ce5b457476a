/*
 * Runs viewer windows on an in-memory screen and checks both the rows drawn and the viewer's
 * state. Each test opens windows through OpenTextViewer, queues keys, clicks or a resize in the
 * backend, and calls Pump to have them handled before it looks at the result. A queued event has
 * no effect until then. Between them the tests cover the layout, the scroll range, an empty list,
 * several windows at once and closing.
 */
#include "shell/viewer/text_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screen_rows.h"
#include "shell/viewer/open_text_viewer.h"

namespace kq::shell {
namespace {

using testing::AppScreen;
using testing::Rows;
using testing::SameRows;

// The result of Add is ignored, so lines beyond the list's cap would be dropped without a failure
// here.
std::unique_ptr<LineList> ListOf(const std::vector<std::string>& lines) {
    auto list = std::make_unique<LineList>();
    for (const std::string& line : lines) list->Add(line);
    return list;
}

std::unique_ptr<LineList> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
    return ListOf(lines);
}

// Null when the window holds no viewer; with several, the last one visited is returned.
TTextViewer* ViewerOf(tv::TWindow* window) {
    TTextViewer* found = nullptr;
    window->ForEach([&](tv::TView* v) {
        if (auto* viewer = dynamic_cast<TTextViewer*>(v))
            found = viewer;
    });
    return found;
}

TEST(TextViewer, AWindowShowsItsLinesInsideTheFrameWithBothScrollBars) {
    AppScreen s(40, 10);
    // The tab takes a single cell in the picture below, since neither the list nor the viewer
    // expands it.
    tv::TWindow* window = OpenTextViewer(*s.app.desktop, tv::TRect(0, 0, 40, 10), "Viewing", 0,
                                         ListOf({"one", "", "three", "\tx"}));
    EXPECT_TRUE(SameRows(s.Screen(), {
                                         "╔═[■]══════════ Viewing ═══════════[↕]═╗",
                                         "║one                                   ▲",
                                         "║                                      ■",
                                         "║three                                 ▒",
                                         "║\tx                                    ▒",
                                         "║                                      ▒",
                                         "║                                      ▒",
                                         "║                                      ▒",
                                         "║                                      ▼",
                                         "╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►═╝",
                                     }));
    TTextViewer* viewer = ViewerOf(window);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetBounds(), tv::TRect(1, 1, 39, 9));
    EXPECT_EQ(viewer->growMode, tv::gfGrowHiX | tv::gfGrowHiY);
    // The width is the fixed 128 columns, not the longest line; only the height follows the list.
    EXPECT_EQ(viewer->limit, tv::TPoint(128, 4));
    EXPECT_EQ(s.app.desktop->current, window);
    // Text and blanks share the scroller's normal colour.
    EXPECT_EQ(s.backend.CellAt(1, 1).attr, s.backend.CellAt(30, 1).attr);
    // Row 6 lies below the fourth and last line, so this compares text with a row that has no line
    // at all.
    EXPECT_EQ(s.backend.CellAt(1, 1).attr, s.backend.CellAt(30, 6).attr);
}

TEST(TextViewer, TheLastLineScrollsToTheBottomRowAndColumnsStopAt128) {
    AppScreen s(40, 10);
    std::string wide;
    // Each group of ten starts with the last digit of its number, so the digit on screen tells the
    // column: column 90 starts with 9.
    for (int i = 0; i < 30; ++i) wide += std::to_string(i % 10) + ".........";  // 300 characters
    auto list = Numbered(29);
    list->Add(wide);
    tv::TWindow* window =
        OpenTextViewer(*s.app.desktop, tv::TRect(0, 0, 40, 10), "Long", 0, std::move(list));
    TTextViewer* viewer = ViewerOf(window);
    EXPECT_EQ(viewer->Lines().At(29).size(), 255u);

    s.backend.PushKey(tv::kbCtrlPgDn);
    s.backend.PushKey(tv::kbEnd);
    s.Pump();
    // The viewer is 38 by 8, so the furthest offset is 128 - 38 = 90 across and 30 - 8 = 22 down.
    EXPECT_EQ(viewer->delta, tv::TPoint(90, 22));
    Rows rows = s.Screen();
    EXPECT_EQ(rows[1],
              "║                                      ▲");  // "line 23" is left of column 90
    EXPECT_EQ(rows[8], "║9.........0.........1.........2.......▼");
    // One more step right or down changes nothing: the range is 128 by 30.
    s.backend.PushKey(tv::kbRight);
    s.backend.PushKey(tv::kbDown);
    s.Pump();
    EXPECT_EQ(viewer->delta, tv::TPoint(90, 22));

    s.backend.PushKey(tv::kbCtrlPgUp);
    s.backend.PushKey(tv::kbHome);
    s.backend.PushKey(tv::kbPgDn);
    s.Pump();
    EXPECT_EQ(viewer->delta, tv::TPoint(0, 7));
    EXPECT_EQ(s.Screen()[1], "║line 8                                ▲");
}

TEST(TextViewer, AnEmptyListShowsNothingAndDoesNotScroll) {
    AppScreen s(40, 10);
    tv::TWindow* window = OpenTextViewer(*s.app.desktop, tv::TRect(0, 0, 40, 10), "Empty", 0,
                                         std::make_unique<LineList>());
    s.backend.PushKey(tv::kbPgDn);
    s.backend.PushKey(tv::kbDown);
    s.Pump();
    EXPECT_EQ(ViewerOf(window)->delta, tv::TPoint(0, 0));
    Rows rows = s.Screen();
    // The lengths are bytes: the frame character takes three in UTF-8, so 40 bytes cover it and 37
    // blank cells, and stop short of the scroll bar, whose characters differ from row to row.
    for (int y = 1; y < 9; ++y) EXPECT_EQ(rows[y].substr(0, 40), rows[1].substr(0, 40)) << y;
    EXPECT_EQ(rows[1], "║                                      ▲");
}

// The front window has a double frame and the others a single one, so the first character of a row
// tells which is in front. The windows do not overlap, so both texts stay visible throughout.
TEST(TextViewer, WindowsKeepTheirOwnTextWhenResizedAndBroughtToTheFront) {
    AppScreen s(40, 12);
    OpenTextViewer(*s.app.desktop, tv::TRect(0, 0, 40, 6), "First", 0, ListOf({"first file"}));
    OpenTextViewer(*s.app.desktop, tv::TRect(0, 6, 40, 12), "Second", 1, ListOf({"second file"}));
    // The windows keep their bounds on the larger screen.
    s.backend.PushResize(50, 14);
    s.Pump();
    Rows rows = s.Screen();
    EXPECT_TRUE(rows[1].starts_with("│first file   ")) << testing::Picture(rows);
    EXPECT_TRUE(rows[7].starts_with("║second file   ")) << testing::Picture(rows);
    // A click brings the first window to the front; both still show their
    // own file.
    s.backend.PushClick(tv::TPoint(10, 3));
    s.Pump();
    rows = s.Screen();
    EXPECT_TRUE(rows[1].starts_with("║first file   ")) << testing::Picture(rows);
    EXPECT_TRUE(rows[7].starts_with("│second file   ")) << testing::Picture(rows);
}

TEST(TextViewer, TheCloseIconClosesTheWindowAndRepeatedUseLeavesTheSameScreen) {
    AppScreen s(40, 10);
    // Taken before any window exists, this is the picture each round must return to.
    const Rows empty = s.Screen();
    for (int round = 0; round < 3; ++round) {
        OpenTextViewer(*s.app.desktop, tv::TRect(0, 0, 40, 10), "Again", 0, Numbered(100));
        EXPECT_EQ(s.Screen()[1], "║line 1                                ▲");
        // Column 3 of the top row is the square inside the close icon, which spans columns 2 to 4.
        s.backend.PushClick(tv::TPoint(3, 0));
        s.Pump();
        tv::FlushDeletedViews();
        EXPECT_TRUE(SameRows(s.Screen(), empty)) << round;
    }
}

}  // namespace
}  // namespace kq::shell
