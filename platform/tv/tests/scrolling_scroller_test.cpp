#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_rows.h"
#include "tv/backends/memory_backend.h"
#include "tv/scrolling/scroller.h"
#include "tv/views/program.h"
#include "tv/views/window.h"

namespace tv {
namespace {

// A scroller over numbered lines, drawn from its offset on.
class TLines : public TScroller {
  public:
    TLines(const TRect& r, TScrollBar* h, TScrollBar* v, std::vector<std::string> lines)
        : TScroller(r, h, v), lines_(std::move(lines)) {}
    void Draw() override {
        for (int y = 0; y < size.y; ++y) {
            TDrawBuffer b(size.x);
            b.MoveChar(0, U' ', MapColor(1), size.x);
            const auto i = static_cast<std::size_t>(delta.y + y);
            if (i < lines_.size() && static_cast<std::size_t>(delta.x) < lines_[i].size())
                b.MoveStr(0, lines_[i].substr(static_cast<std::size_t>(delta.x)), MapColor(1));
            WriteLine(0, y, size.x, 1, b);
        }
    }

  private:
    std::vector<std::string> lines_;
};

// A 20 x 8 window on a 24 x 9 screen with an 18 x 6 scroller over ten
// lines of 29 characters ("0abc...xyz-0"), in a range 30 columns wide: the
// offset runs from (0, 0) to (12, 4).
class ScrollerTest : public ::testing::Test, public testing::TAppScreen<> {
  protected:
    ScrollerTest() : TAppScreen(24, 9) {
        auto w = std::make_unique<TWindow>(TRect(0, 0, 20, 8), "T", wnNoNumber);
        window = w.get();
        h = window->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
        v = window->StandardScrollBar(sbVertical | sbHandleKeyboard);
        std::vector<std::string> lines;
        for (char d = '0'; d <= '9'; ++d)
            lines.push_back(d + std::string("abcdefghijklmnopqrstuvwxyz-") + d);
        TRect r = window->GetExtent();
        r.Grow(-1, -1);
        scroller = window->Insert(std::make_unique<TLines>(r, h, v, lines));
        scroller->SetLimit(30, 10);
        app.desktop->Insert(std::move(w));
    }

    void Auto(TPoint where) { backend.Push(MouseEvent(evMouseAuto, where)); }

    TWindow* window = nullptr;
    TScrollBar* h = nullptr;
    TScrollBar* v = nullptr;
    TScroller* scroller = nullptr;
};

using Picture = std::vector<std::string>;

const Picture kTopLeft = {
    "╔═[■]═══ T ════[↑]═╗░░░░", "║0abcdefghijklmnopq▲░░░░", "║1abcdefghijklmnopq■░░░░",
    "║2abcdefghijklmnopq▒░░░░", "║3abcdefghijklmnopq▒░░░░", "║4abcdefghijklmnopq▒░░░░",
    "║5abcdefghijklmnopq▼░░░░", "╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒►═╝░░░░", "░░░░░░░░░░░░░░░░░░░░░░░░",
};

const Picture kBottomRight = {
    "╔═[■]═══ T ════[↑]═╗░░░░", "║lmnopqrstuvwxyz-4 ▲░░░░", "║lmnopqrstuvwxyz-5 ▒░░░░",
    "║lmnopqrstuvwxyz-6 ▒░░░░", "║lmnopqrstuvwxyz-7 ▒░░░░", "║lmnopqrstuvwxyz-8 ■░░░░",
    "║lmnopqrstuvwxyz-9 ▼░░░░", "╚═◄▒▒▒▒▒▒▒▒▒▒▒▒▒■►═╝░░░░", "░░░░░░░░░░░░░░░░░░░░░░░░",
};

TEST_F(ScrollerTest, KeysStopAtBothEndsOfTheRange) {
    EXPECT_EQ(Screen(), kTopLeft);
    Keys({kbUp, kbLeft, kbPgUp, kbHome, kbCtrlPgUp});  // nothing before the start
    EXPECT_EQ(scroller->delta, (TPoint{0, 0}));
    EXPECT_EQ(Screen(), kTopLeft);

    Keys({kbCtrlPgDn, kbEnd});
    EXPECT_EQ(scroller->delta, (TPoint{12, 4}));
    EXPECT_EQ(Screen(), kBottomRight);
    Keys({kbDown, kbRight, kbPgDn, kbCtrlRight});  // nothing past the end
    EXPECT_EQ(scroller->delta, (TPoint{12, 4}));

    Keys({kbPgUp});  // a page is the height less one row: 5, clamped at 0
    EXPECT_EQ(scroller->delta, (TPoint{12, 0}));
    Keys({kbCtrlLeft, kbDown, kbDown, kbPgDn, kbUp});  // page left is 17 columns
    EXPECT_EQ(scroller->delta, (TPoint{0, 3}));
    Keys({kbRight, kbHome, kbRight});
    EXPECT_EQ(scroller->delta, (TPoint{1, 3}));
}

TEST_F(ScrollerTest, ScrollToAndSetLimitClampIntoTheRange) {
    scroller->ScrollTo(99, 99);
    EXPECT_EQ(scroller->delta, (TPoint{12, 4}));
    EXPECT_EQ(Screen(), kBottomRight);
    scroller->ScrollTo(-5, -5);
    EXPECT_EQ(scroller->delta, (TPoint{0, 0}));

    scroller->ScrollTo(12, 4);
    scroller->SetLimit(10, 3);  // the text now fits: the offset goes back to 0
    EXPECT_EQ(scroller->delta, (TPoint{0, 0}));
    EXPECT_EQ(v->maxVal, 0);
    EXPECT_EQ(h->maxVal, 0);
    EXPECT_EQ(Screen()[2], "║1abcdefghijklmnopq■░░░░");
}

TEST_F(ScrollerTest, ClicksOnArrowsAndPageZonesWithAutoRepeat) {
    const TPoint down{19, 6}, up{19, 1}, pageDown{19, 5}, right{17, 7}, pageRight{10, 7};
    backend.PushClick(down);
    Pump();
    EXPECT_EQ(scroller->delta, (TPoint{0, 1}));

    // Held on the arrow: one step for the press and one for each repeat
    // while the mouse stays on it; a repeat elsewhere does nothing.
    backend.PushMouseDown(down);
    Auto(down);
    Auto(TPoint{19, 3});
    Auto(down);
    backend.PushMouseUp(down);
    Pump();
    EXPECT_EQ(scroller->delta, (TPoint{0, 4}));

    backend.PushClick(up);
    Pump();
    EXPECT_EQ(scroller->delta, (TPoint{0, 3}));

    // Row 5 is below the thumb (row 4 now): a page down, clamped at 4.
    backend.PushClick(pageDown);
    Pump();
    EXPECT_EQ(scroller->delta, (TPoint{0, 4}));

    backend.PushClick(right);
    backend.PushClick(pageRight);  // a page is 17 columns: clamped at 12
    Pump();
    EXPECT_EQ(scroller->delta, (TPoint{12, 4}));
    EXPECT_EQ(Screen(), kBottomRight);
}

TEST_F(ScrollerTest, PagingStopsWhenTheThumbReachesTheMouse) {
    // A range of 100 rows: a page (5 rows) moves the thumb less than a cell.
    scroller->SetLimit(30, 106);
    const TPoint target{19, 4};  // the third track cell
    backend.PushMouseDown(target);
    for (int i = 0; i < 30; ++i) Auto(target);
    backend.PushMouseUp(target);
    Pump();
    // Value 50 of 0..100 is the first whose thumb stands on that cell.
    EXPECT_EQ(v->ThumbPos(), 3);
    EXPECT_EQ(scroller->delta.y, 50);
}

TEST_F(ScrollerTest, DraggingTheThumbsScrollsBothWays) {
    // Vertical thumb from row 2 down to row 4: the third of four cells,
    // value 3 of 0..4.
    backend.PushMouseDown({19, 2});
    backend.PushMouseMove({19, 3});
    backend.PushMouseMove({19, 4});
    backend.PushMouseUp({19, 4});
    // Horizontal thumb from column 3 to the end and beyond.
    backend.PushMouseDown({3, 7});
    backend.PushMouseMove({10, 7});
    backend.PushMouseUp({40, 7});
    Pump();
    EXPECT_EQ(scroller->delta, (TPoint{12, 3}));
    EXPECT_EQ(Screen(), (Picture{
                            "╔═[■]═══ T ════[↑]═╗░░░░",
                            "║lmnopqrstuvwxyz-3 ▲░░░░",
                            "║lmnopqrstuvwxyz-4 ▒░░░░",
                            "║lmnopqrstuvwxyz-5 ▒░░░░",
                            "║lmnopqrstuvwxyz-6 ■░░░░",
                            "║lmnopqrstuvwxyz-7 ▒░░░░",
                            "║lmnopqrstuvwxyz-8 ▼░░░░",
                            "╚═◄▒▒▒▒▒▒▒▒▒▒▒▒▒■►═╝░░░░",
                            "░░░░░░░░░░░░░░░░░░░░░░░░",
                        }));

    // A click on the thumb that does not move changes nothing.
    backend.PushClick({19, 4});
    Pump();
    EXPECT_EQ(scroller->delta, (TPoint{12, 3}));
}

TEST_F(ScrollerTest, TheWheelScrollsThreeRowsWithinTheRange) {
    backend.PushWheel({5, 3}, mwDown);
    Pump();
    EXPECT_EQ(scroller->delta, (TPoint{0, 3}));
    backend.PushWheel({5, 3}, mwDown);  // 6, clamped at 4
    backend.PushWheel({5, 3}, mwUp);
    Pump();
    EXPECT_EQ(scroller->delta, (TPoint{0, 1}));
    backend.PushWheel({22, 3}, mwDown);  // on the desktop beside the window: nothing
    Pump();
    EXPECT_EQ(scroller->delta, (TPoint{0, 1}));
}

TEST_F(ScrollerTest, TheSidewaysWheelScrollsTheHorizontalBar) {
    backend.PushWheel({5, 3}, mwRight);
    backend.PushWheel({5, 3}, mwRight);
    backend.PushWheel({5, 3}, mwLeft);
    Pump();
    EXPECT_EQ(scroller->delta, (TPoint{3, 0}));
    EXPECT_EQ(h->value, 3);
    EXPECT_EQ(v->value, 0);
    // On the horizontal bar itself too; the vertical bar takes none of it.
    backend.PushWheel({8, 7}, mwRight);
    backend.PushWheel({19, 3}, mwRight);
    Pump();
    EXPECT_EQ(scroller->delta, (TPoint{6, 0}));
}

TEST_F(ScrollerTest, BarsHideWhileAnotherWindowIsInFront) {
    auto* other =
        app.desktop->Insert(std::make_unique<TWindow>(TRect(22, 0, 24, 2), "", wnNoNumber));
    EXPECT_FALSE(v->GetState(sfVisible));
    EXPECT_FALSE(h->GetState(sfVisible));
    EXPECT_EQ(Screen(), (Picture{
                            "┌─────── T ────────┐░░╔╗",
                            "│0abcdefghijklmnopq│░░╚╝",
                            "│1abcdefghijklmnopq│░░░░",
                            "│2abcdefghijklmnopq│░░░░",
                            "│3abcdefghijklmnopq│░░░░",
                            "│4abcdefghijklmnopq│░░░░",
                            "│5abcdefghijklmnopq│░░░░",
                            "└──────────────────┘░░░░",
                            "░░░░░░░░░░░░░░░░░░░░░░░░",
                        }));
    window->Select();
    EXPECT_TRUE(v->GetState(sfVisible));
    auto rows = Screen();
    EXPECT_EQ(rows[1], "║0abcdefghijklmnopq▲░░└┘");
    EXPECT_EQ(rows[7], kTopLeft[7]);
    EXPECT_FALSE(other->GetState(sfActive));
}

// A window may take its bars out and destroy them before the scroller (as
// a viewer laid anew over a window's interior may); the scroller then goes
// on without them and leaves them alone when it loses the focus.
TEST_F(ScrollerTest, BarsTakenOutFirstAreLeftAlone) {
    window->Remove(v).reset();
    window->Remove(h).reset();
    scroller->SetLimit(50, 50);  // scrolls on without them
    scroller->ScrollTo(3, 2);
    EXPECT_EQ(scroller->delta, (TPoint{3, 2}));
    EXPECT_EQ(scroller->vScrollBar, nullptr);
    app.desktop->Insert(std::make_unique<TWindow>(TRect(22, 0, 24, 2), "", wnNoNumber));
    auto gone = window->Remove(scroller);
    EXPECT_NE(gone, nullptr);
    EXPECT_EQ(Screen()[1], "│                  │░░╚╝");  // the window is empty now
}

// A viewer window as the programs build them: a window covering the whole
// desktop, a scroller over its interior following its right and bottom
// edges, a range 128 columns wide and as tall as the text.
class ViewerWindowTest : public ::testing::Test, public testing::TAppScreen<> {
  protected:
    ViewerWindowTest() : TAppScreen(24, 7) {}

    TLines* Open(std::vector<std::string> lines) {
        auto w = std::make_unique<TWindow>(app.desktop->GetExtent(), "V", wnNoNumber);
        window = w.get();
        TLines* viewer = Lay(lines);
        app.desktop->Insert(std::move(w));
        return viewer;
    }
    // A fresh viewer with bars of its own laid over the interior.
    TLines* Lay(std::vector<std::string> lines) {
        TRect r = window->GetExtent();
        r.Grow(-1, -1);
        auto* hBar = window->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
        auto* vBar = window->StandardScrollBar(sbVertical | sbHandleKeyboard);
        const int count = static_cast<int>(lines.size());
        auto* viewer = window->Insert(std::make_unique<TLines>(r, hBar, vBar, std::move(lines)));
        viewer->growMode = gfGrowHiX | gfGrowHiY;
        viewer->SetLimit(128, count);
        return viewer;
    }

    TWindow* window = nullptr;
};

TEST_F(ViewerWindowTest, ColumnsPastTheRangeNeverShow) {
    std::string wide;
    for (int i = 0; i < 300; ++i) wide += static_cast<char>('a' + i % 26);
    TLines* viewer = Open({wide, "x"});
    Keys({kbEnd, kbDown, kbPgDn, kbCtrlPgDn});
    EXPECT_EQ(viewer->delta, (TPoint{128 - 22, 0}));  // both lines fit in five rows
    // Columns 106..127 of the line: "cdefghijklmnopqrstuvwx".
    EXPECT_TRUE(testing::SameRows(Screen(), {
                                                "╔═[■]═════ V ══════[↕]═╗",
                                                "║cdefghijklmnopqrstuvwx▲",
                                                "║                      ■",
                                                "║                      ▒",
                                                "║                      ▒",
                                                "║                      ▼",
                                                "╚═◄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒■►═╝",
                                            }));
}

TEST_F(ViewerWindowTest, AnEmptyTextHasNothingToScrollALongOneEndsOnTheBottomRow) {
    TLines* empty = Open({});
    Keys({kbDown, kbPgDn, kbCtrlPgDn});
    EXPECT_EQ(empty->delta, (TPoint{0, 0}));
    std::vector<std::string> lines;
    for (int i = 0; i < 12; ++i) lines.push_back("line " + std::to_string(i));
    TLines* viewer = Open(lines);
    Keys({kbCtrlPgDn});
    EXPECT_EQ(viewer->delta, (TPoint{0, 12 - 5}));
    EXPECT_EQ(Screen()[5], "║line 11               ▼");
}

TEST_F(ViewerWindowTest, TheViewerFollowsTheWindowAndAFreshOneIsLaidOver) {
    std::vector<std::string> lines;
    for (int i = 0; i < 12; ++i) lines.push_back("line " + std::to_string(i));
    TLines* viewer = Open(lines);
    Keys({kbCtrlPgDn});
    window->Locate(TRect(0, 0, 16, 6));
    EXPECT_EQ(viewer->size, (TPoint{14, 4}));
    EXPECT_EQ(viewer->delta, (TPoint{0, 12 - 5}));  // still in the range: kept
    window->Locate(app.desktop->GetExtent());
    // The programs that show a growing list lay a new viewer over the old
    // one each time; the front one, with its own bars, is what shows.
    Lay({"only"});
    EXPECT_TRUE(testing::SameRows(Screen(), {
                                                "╔═[■]═════ V ══════[↕]═╗",
                                                "║only                  ▲",
                                                "║                      ■",
                                                "║                      ▒",
                                                "║                      ▒",
                                                "║                      ▼",
                                                "╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►═╝",
                                            }));
}

}  // namespace
}  // namespace tv
