// Windows on the desktop: frame drawing, moving, resizing, zooming and
// closing by keyboard and mouse, numbered selection; dialogs ending their
// modal runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/backends/memory_backend.h"
#include "tv/views/program.h"
#include "views_rows.h"

namespace tv {
namespace {

using testing::Rows;
using testing::SameRows;

// Each test scripts input into the backend, lets the application work through it with app.Run(),
// which returns once the queue is empty, and then checks view state or the rows from Screen().
// Run() may be called again after more input is pushed, so one test can go through several stages
// on the same desktop.
class WindowTest : public ::testing::Test {
  protected:
    WindowTest() : backend(30, 8), app(backend) { app.Init(); }

    // The flush has to come first: the rows are read from the backend, not from the views, so
    // without it they could show the screen as it was before the last change.
    Rows Screen() {
        app.FlushScreen();
        return backend.Rows();
    }
    // The desktop takes ownership and the returned pointer is only borrowed, so it must not be
    // used after the window is closed or deleted. The window added last becomes the current one.
    TWindow* AddWindow(TRect r, std::string title, short number) {
        return app.desktop->Insert(std::make_unique<TWindow>(r, std::move(title), number));
    }

    // Declared before app on purpose: members are built in this order and destroyed in reverse, so
    // the backend exists before the application is given it and outlives it.
    TMemoryBackend backend;
    TApplication app;
};

TEST_F(WindowTest, ActiveWindowHasDoubleFrameTitleNumberAndIcons) {
    AddWindow(TRect(1, 1, 25, 6), "Notes", 3);
    EXPECT_TRUE(SameRows(Screen(), Rows{
                                       "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                       "░╔═[■]═══ Notes ══3═[↑]═╗░░░░░",
                                       "░║                      ║░░░░░",
                                       "░║                      ║░░░░░",
                                       "░║                      ║░░░░░",
                                       "░╚══════════════════════╝░░░░░",
                                       "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                       "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                   }));
    // Active frame white on blue, icons light green on blue, the shadow dark
    // grey on black two columns right and one row down.
    EXPECT_EQ(backend.AttrRow(1).substr(2, 10), "1F1F1F1A1F");
    // AttrRow gives two hex digits per cell, so offset 48 is column 24: the window's right border
    // (1F), then two shadow cells at columns 25 and 26 (08), then plain desktop (71).
    EXPECT_EQ(backend.AttrRow(2).substr(48, 10), "1F08087171");
    // Row 6 lies just below the window. Columns 1 and 2 are still desktop and the shadow begins at
    // column 3, two to the right of the window's left edge.
    EXPECT_EQ(backend.AttrRow(6).substr(2, 8), "71710808");
}

// The second window overlaps the first one's bottom right corner at (14, 3) and takes over the
// active state, so a single screen shows both frame styles and the stacking order.
TEST_F(WindowTest, PassiveWindowHasSingleFrameWithoutIcons) {
    AddWindow(TRect(0, 0, 16, 4), "A", 1);
    AddWindow(TRect(14, 3, 30, 7), "B", 2);
    EXPECT_TRUE(SameRows(Screen(), Rows{
                                       "┌───── A 1─────┐░░░░░░░░░░░░░░",
                                       "│              │░░░░░░░░░░░░░░",
                                       "│              │░░░░░░░░░░░░░░",
                                       "└─────────────╔═[■]═ B 2═[↑]═╗",
                                       "░░░░░░░░░░░░░░║              ║",
                                       "░░░░░░░░░░░░░░║              ║",
                                       "░░░░░░░░░░░░░░╚══════════════╝",
                                       "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                   }));
}

// In a 28-cell window the long title gets 14 cells beside a number, ellipsis included, and 15
// without one. The Japanese title uses 13 of the 14: six wide characters take 12 cells, the mark
// takes one, and half a character is not drawn in the cell left over.
TEST_F(WindowTest, ALongTitleIsCutWithAnEllipsisBeforeTheNumber) {
    struct Case {
        std::string title;
        short number;
        std::string top;
    } cases[] = {
        {"Viewing result file /tmp/results/run1.res", 3, "╔═[■] Viewing resul… 3═[↑]═╗░░"},
        {"Viewing result file /tmp/results/run1.res", wnNoNumber, "╔═[■] Viewing result… ═[↑]═╗░░"},
        {"日本語ファイル名.txt", 3, "╔═[■]═ 日本語ファイ… 3═[↑]═╗░░"},
        {"Short", 3, "╔═[■]═════ Short ════3═[↑]═╗░░"},
    };
    for (const auto& c : cases) {
        TWindow* w = AddWindow(TRect(0, 0, 28, 4), c.title, c.number);
        EXPECT_EQ(Screen()[0], c.top) << c.title;
        // A passive window keeps its title where it was.
        EXPECT_EQ(w->GetTitle(8), TextWidth(c.title) > 8 ? CutToWidth(c.title, 7) + "…" : c.title);
        // The window is closed and flushed before the next case, so the next title is drawn on a
        // desktop without leftovers from this one.
        w->Close();
        FlushDeletedViews();
    }
}

TEST_F(WindowTest, AltDigitSelectsTheNumberedWindow) {
    TWindow* a = AddWindow(TRect(0, 0, 16, 4), "A", 1);
    TWindow* b = AddWindow(TRect(14, 3, 30, 7), "B", 2);
    ASSERT_EQ(app.desktop->current, b);
    backend.PushAlt('1');
    app.Run();
    EXPECT_EQ(app.desktop->current, a);
    EXPECT_TRUE(a->GetState(sfActive));
    EXPECT_FALSE(b->GetState(sfActive));
    EXPECT_EQ(Screen()[0], "╔═[■]═ A 1═[↑]═╗░░░░░░░░░░░░░░");
}

// Front to back the windows start as C B A. Each cmNext moves the front one to the back, giving B
// A C, A C B and C B A; cmPrev then fetches A from the back, giving A C B. The current titles
// along the way spell "BACA".
TEST_F(WindowTest, NextSendsTheFrontWindowBackAndPrevBringsTheBackOneForward) {
    TWindow* a = AddWindow(TRect(0, 0, 16, 6), "A", 1);
    TWindow* b = AddWindow(TRect(2, 1, 18, 7), "B", 2);
    TWindow* c = AddWindow(TRect(4, 2, 20, 8), "C", 3);
    std::string order;
    for (std::uint16_t cmd : {cmNext, cmNext, cmNext, cmPrev}) {
        backend.PushCommand(cmd);
        app.Run();
        // The downcast holds because the current view is one of the three windows added above.
        order += static_cast<TWindow*>(app.desktop->current)->title;
    }
    EXPECT_EQ(order, "BACA");
    EXPECT_EQ(app.desktop->First(), a);
    EXPECT_TRUE(a->GetState(sfActive));
    EXPECT_FALSE(b->GetState(sfActive) || c->GetState(sfActive));
}

// The keys are played after cmResize on a window at (2, 1, 20, 7); expected is where it must end
// up.
struct KeyResizeCase {
    std::vector<TEvent> keys;
    TRect expected;
};

// Plain arrows shift both corners, Shift with an arrow moves just the bottom right one, Enter
// keeps the result and Esc puts the old bounds back. In the last case the width goes from 18 to 16
// and the third Shift+Left does nothing; the height is already 6, and the second Up stops at row
// 0.
TEST_F(WindowTest, ResizeModeMovesWithArrowsAndSizesWithShiftArrows) {
    const KeyResizeCase cases[] = {
        {{KeyEvent(kbRight), KeyEvent(kbRight), KeyEvent(kbDown), KeyEvent(kbEnter)},
         TRect(4, 2, 22, 8)},
        {{KeyEvent(kbRight, 0, kbShift), KeyEvent(kbDown, 0, kbShift), KeyEvent(kbEnter)},
         TRect(2, 1, 21, 8)},
        {{KeyEvent(kbLeft), KeyEvent(kbLeft, 0, kbShift), KeyEvent(kbEsc)}, TRect(2, 1, 20, 7)},
        // Never smaller than 16 x 6, never above the desktop's top.
        {{KeyEvent(kbLeft, 0, kbShift), KeyEvent(kbLeft, 0, kbShift), KeyEvent(kbLeft, 0, kbShift),
          KeyEvent(kbUp, 0, kbShift), KeyEvent(kbUp), KeyEvent(kbUp), KeyEvent(kbEnter)},
         TRect(2, 0, 18, 6)},
    };
    for (const auto& c : cases) {
        TWindow* w = AddWindow(TRect(2, 1, 20, 7), "W", 1);
        // The command goes in ahead of the keys, so that resize mode is already on when the arrows
        // are read.
        backend.PushCommand(cmResize);
        for (const auto& k : c.keys) backend.Push(k);
        app.Run();
        EXPECT_EQ(w->GetBounds(), c.expected);
        app.desktop->Delete(w);
        FlushDeletedViews();
    }
}

// The grab point keeps its offset from the window. Pressed at (8, 1), it is 6 cells right of the
// origin (2, 1), so release at (11, 2) puts the origin at (5, 2). The release position counts too,
// not just the last move.
TEST_F(WindowTest, MouseDragOnTitleMovesAndOnCornerResizes) {
    TWindow* w = AddWindow(TRect(2, 1, 20, 7), "W", 1);
    backend.PushMouseDown({8, 1});
    backend.PushMouseMove({10, 2});
    backend.PushMouseUp({11, 2});
    app.Run();
    EXPECT_EQ(w->GetBounds(), TRect(5, 2, 23, 8));
    // The corner is the bottom-right cell.
    backend.PushMouseDown({22, 7});
    // This move asks for a height of 5, below the minimum of 6. The release at (26, 7) decides the
    // final size, with the corner just past it at (27, 8).
    backend.PushMouseMove({25, 6});
    backend.PushMouseUp({26, 7});
    app.Run();
    EXPECT_EQ(w->GetBounds(), TRect(5, 2, 27, 8));
    EXPECT_TRUE(SameRows(Screen(), Rows{
                                       "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                       "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                       "░░░░░╔═[■]════ W ═══1═[↑]═╗░░░",
                                       "░░░░░║                    ║░░░",
                                       "░░░░░║                    ║░░░",
                                       "░░░░░║                    ║░░░",
                                       "░░░░░║                    ║░░░",
                                       "░░░░░╚════════════════════╝░░░",
                                   }));
}

TEST_F(WindowTest, ZoomIconFillsTheDesktopAndZoomRestores) {
    TWindow* w = AddWindow(TRect(2, 1, 20, 7), "W", 1);
    backend.PushClick({16, 1});  // the zoom icon "[↑]" at width - 5
    app.Run();
    // The icon changes from "[↑]" to "[↕]" while the window is zoomed, and the same command that
    // zooms then restores the earlier bounds.
    EXPECT_TRUE(IsZoomed(*w));
    EXPECT_EQ(Screen()[0], "╔═[■]════════ W ═══════1═[↕]═╗");
    backend.PushCommand(cmZoom);
    app.Run();
    EXPECT_EQ(w->GetBounds(), TRect(2, 1, 20, 7));
}

// Counts destructions in a variable of the test, which must outlive the window because only a
// reference is held.
class CountedWindow : public TWindow {
  public:
    CountedWindow(TRect r, int& destroyed) : TWindow(r, "C", 1), destroyed_(destroyed) {}
    ~CountedWindow() override { ++destroyed_; }

  private:
    int& destroyed_;
};

TEST_F(WindowTest, CloseIconAndCloseCommandDestroyTheWindow) {
    int destroyed = 0;
    app.desktop->Insert(std::make_unique<CountedWindow>(TRect(0, 0, 18, 6), destroyed));
    app.desktop->Insert(std::make_unique<CountedWindow>(TRect(10, 1, 28, 7), destroyed));
    // The cell (13, 1) lies inside both windows; the front one, whose left edge is at column 10,
    // must get the click.
    backend.PushClick({13, 1});  // close icon of the front window
    app.Run();
    EXPECT_EQ(destroyed, 1);
    // The window behind becomes the active one.
    EXPECT_EQ(Screen()[0], "╔═[■]══ C ═1═[↑]═╗░░░░░░░░░░░░");
    backend.PushCommand(cmClose);
    app.Run();
    EXPECT_EQ(destroyed, 2);
    // Each shade character is three bytes in UTF-8, so all 90 bytes of the blank string are
    // replaced and 30 cells of bare desktop remain.
    EXPECT_EQ(Screen()[0],
              std::string(30 * 3, ' ').replace(0, 90, "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"));
    EXPECT_EQ(app.desktop->current, nullptr);
}

// The owner grows by 5 columns and 2 rows. The inner view moves only its right and bottom edges,
// so it stretches; the corner view moves all four, so it keeps its size and follows the corner.
TEST_F(WindowTest, GrowthModesFollowTheWindowsNewSize) {
    TWindow* w = AddWindow(TRect(0, 0, 20, 6), "W", 1);
    auto* inner = w->Make<TView>(TRect(1, 1, 19, 5));
    inner->growMode = gfGrowHiX | gfGrowHiY;
    auto* corner = w->Make<TView>(TRect(15, 4, 19, 5));
    corner->growMode = gfGrowLoX | gfGrowHiX | gfGrowLoY | gfGrowHiY;
    w->Locate(TRect(0, 0, 25, 8));
    EXPECT_EQ(inner->GetBounds(), TRect(1, 1, 24, 7));
    EXPECT_EQ(corner->GetBounds(), TRect(20, 6, 24, 7));
}

// A view that remembers the broadcasts and commands it saw.
class Probe : public TView {
  public:
    explicit Probe(TRect r) : TView(r) { options |= ofSelectable; }
    // Counts cmDefault only when it comes as a broadcast, not as a command, and clears the event
    // to mark it handled.
    void HandleEvent(TEvent& e) override {
        TView::HandleEvent(e);
        if (e.what == evBroadcast && e.message.command == cmDefault) {
            ++defaults;
            ClearEvent(e);
        }
    }
    int defaults = 0;
};

// The script is queued before the dialog runs, expected is what ExecView must return, and name
// labels a failure.
struct DialogEndCase {
    const char* name;
    std::vector<TEvent> script;
    std::uint16_t expected;
};

TEST_F(WindowTest, DialogRunsEndWithTheRightCommand) {
    // A program's own command, which a plain dialog leaves alone.
    constexpr std::uint16_t cmUnknown = 320;
    const DialogEndCase cases[] = {
        {"Esc", {KeyEvent(kbEsc)}, cmCancel},
        {"close icon",
         {MouseEvent(evMouseDown, {6, 2}), MouseEvent(evMouseUp, {6, 2}, 0)},
         cmCancel},
        {"cmClose", {CommandEvent(cmClose)}, cmCancel},
        {"cmOK", {CommandEvent(cmOK)}, cmOK},
        {"cmYes", {CommandEvent(cmYes)}, cmYes},
        {"unknown command then Esc", {CommandEvent(cmUnknown), KeyEvent(kbEsc)}, cmCancel},
        {"input ended", {}, cmCancel},
    };
    // An empty script also ends the run: when input is exhausted the dialog returns cmCancel
    // instead of waiting forever.
    for (const auto& c : cases) {
        TDialog d(TRect(4, 2, 24, 7), "Dlg");
        for (const auto& e : c.script) backend.Push(e);
        EXPECT_EQ(app.desktop->ExecView(d), c.expected) << c.name;
        // The dialog lives on the stack, so the desktop must have let go of it by the time
        // ExecView returns.
        EXPECT_EQ(d.Owner(), nullptr) << c.name;
        EXPECT_FALSE(d.GetState(sfModal));
    }
}

TEST_F(WindowTest, AWindowRunModallyEndsWithCancelFromItsCloseIcon) {
    TWindow w(TRect(4, 2, 24, 8), "Help", 0);
    backend.PushClick({6, 2});
    backend.PushCommand(cmOK);  // not for a plain window: stays queued
    EXPECT_EQ(app.desktop->ExecView(w), cmCancel);
    // The modal loop stops as soon as the close icon ends it, so input queued behind the click is
    // left for whoever reads next.
    EXPECT_EQ(backend.Pending(), 1u);
}

TEST_F(WindowTest, EnterInADialogBroadcastsDefaultOnly) {
    TDialog d(TRect(4, 1, 24, 7), "Dlg");
    // The dialog owns the probe, so the pointer is good for as long as d is in scope, including
    // after the modal run.
    auto* probe = d.Make<Probe>(TRect(2, 2, 10, 3));
    backend.PushKey(kbEnter);
    backend.PushKey(kbEnter);
    EXPECT_EQ(app.desktop->ExecView(d), cmCancel);  // Enter ends nothing; the script runs out
    EXPECT_EQ(probe->defaults, 2);
}

TEST_F(WindowTest, DialogIsGrayAndShowsOnlyTheCloseIcon) {
    TDialog d(TRect(4, 1, 24, 5), "Dlg");
    app.desktop->InsertUnowned(d);
    EXPECT_TRUE(SameRows(Screen(), Rows{
                                       "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                       "░░░░╔═[■]══ Dlg ═══════╗░░░░░░",
                                       "░░░░║                  ║░░░░░░",
                                       "░░░░║                  ║░░░░░░",
                                       "░░░░╚══════════════════╝░░░░░░",
                                       "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                       "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                       "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                   }));
    // White on light grey frame, light green icon.
    EXPECT_EQ(backend.AttrRow(1).substr(8, 10), "7F7F7F7A7F");
    // The desktop does not own d and outlives this test body, so d must be taken out before it is
    // destroyed here.
    app.desktop->Remove(&d);
}

// A window with a viewer, scroll bars and a corner view following it: each
// is back at its own bounds once the window is back at its size, however
// small it was made in between.
TEST(GrowModes, ChildrenComeBackAtTheirBoundsWhenTheOwnerIsBackAtItsSize) {
    TWindow w(TRect(0, 0, 30, 10), "W", 1);
    struct Child {
        std::uint8_t mode;
        TRect r;
    };
    const Child kids[] = {
        {gfGrowHiX | gfGrowHiY, TRect(1, 1, 29, 9)},               // viewer
        {gfGrowLoX | gfGrowHiX | gfGrowHiY, TRect(29, 1, 30, 9)},  // vertical bar
        {gfGrowLoY | gfGrowHiX | gfGrowHiY, TRect(2, 9, 28, 10)},  // horizontal bar
        {gfGrowAll, TRect(20, 6, 28, 8)},                          // corner
        {gfGrowHiX, TRect(10, 2, 25, 3)},                          // label
        {gfGrowAll | gfGrowRel, TRect(3, 3, 27, 7)},               // in proportion
        {0, TRect(40, 1, 50, 2)},                                  // outside
    };
    std::vector<TView*> views;
    for (const Child& k : kids) {
        views.push_back(w.Make<TView>(k.r));
        views.back()->growMode = k.mode;
    }
    // Each run ends at the starting size of 30 x 10. The same views go through all the runs, so an
    // error left by one would carry into the next.
    const std::vector<std::vector<TPoint>> runs = {
        {{16, 6}, {30, 10}},
        {{0, 0}, {30, 10}},
        {{5, 40}, {100, 2}, {17, 7}, {30, 10}},
    };
    for (const auto& sizes : runs) {
        for (TPoint s : sizes) {
            w.ChangeBounds(TRect(0, 0, s.x, s.y));
            for (TView* v : views) {
                // At 0 x 0 the viewer would come out at 28 - 30 = -2 columns. Sizes must stop at
                // zero, yet the lost cells must not be forgotten, or the view could not return to
                // its full width.
                EXPECT_GE(v->size.x, 0);
                EXPECT_GE(v->size.y, 0);
            }
        }
        for (std::size_t i = 0; i < views.size(); ++i)
            EXPECT_EQ(views[i]->GetBounds(), kids[i].r) << i << " after " << sizes.size();
    }
    // Put somewhere else while the window is small, a view keeps its new
    // place from then on.
    w.ChangeBounds(TRect(0, 0, 20, 8));
    // Placing the view directly makes (2, 2, 10, 5) in a 20 x 8 window its new starting point.
    // Growing the window by 10 columns and 2 rows then gives (2, 2, 20, 7), and shrinking it again
    // returns the view to the new place, not the original one.
    views[0]->ChangeBounds(TRect(2, 2, 10, 5));
    w.ChangeBounds(TRect(0, 0, 30, 10));
    EXPECT_EQ(views[0]->GetBounds(), TRect(2, 2, 20, 7));
    w.ChangeBounds(TRect(0, 0, 20, 8));
    EXPECT_EQ(views[0]->GetBounds(), TRect(2, 2, 10, 5));
}

}  // namespace
}  // namespace tv
