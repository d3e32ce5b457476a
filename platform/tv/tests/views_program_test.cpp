// The program: its parts on any row, following a screen resize, handing
// the terminal to a child program and back, giving it back at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "dos/child_program.h"
#include "tv/backends/memory_backend.h"
#include "tv/views/program.h"
#include "views_rows.h"

namespace tv {
namespace {

using testing::Rows;
using testing::SameRows;
using testing::UpsideDownApp;

TEST(Program, DesktopFillsTheRowsBetweenTheStatusLineOnTopAndTheMenuBarBelow) {
    TMemoryBackend backend(8, 5);
    UpsideDownApp app(backend);
    app.Init();
    // The parts are inserted desktop first, then status line, then menu bar.
    ASSERT_EQ(app.Children().size(), 3u);
    // The later parts stand in front of the desktop, whose rows are what the two bars leave: 1 to
    // 3 of the 5.
    EXPECT_EQ(app.Children()[0], app.desktop);
    EXPECT_EQ(app.desktop->GetBounds(), TRect(0, 1, 8, 4));
    // Window bounds count from the desktop's corner, so row 0 here appears on screen row 1.
    // FlushScreen is needed because no event loop runs to draw it.
    app.desktop->Insert(std::make_unique<TWindow>(TRect(0, 0, 6, 3), "", 0));
    app.FlushScreen();
    EXPECT_TRUE(SameRows(backend.Rows(), Rows{
                                             "SSSSSSSS",
                                             "╔═[■]╗░░",
                                             "║    ║░░",
                                             "╚════╝░░",
                                             "MMMMMMMM",
                                         }));
}

TEST(Program, AResizeKeepsTheMenuBarOnTheBottomRowAndTheDesktopFollows) {
    TMemoryBackend backend(18, 9);
    UpsideDownApp app(backend);
    app.Init();
    auto* w = app.desktop->Insert(std::make_unique<TWindow>(TRect(0, 0, 16, 6), "", 0));
    // Only the right edge follows: the desktop grows by 22 - 18 = 4 columns, so the window goes
    // from 16 to 20 wide and stays 6 high. Shrinking the screen back must undo exactly that.
    w->growMode = gfGrowHiX;  // follows the desktop's right edge
    backend.PushResize(22, 10);
    // No quit command is queued; Run returns once the scripted events are used up, and can be
    // called again for the next resize.
    app.Run();
    EXPECT_EQ(app.Screen().Width(), 22);
    EXPECT_EQ(app.desktop->GetBounds(), TRect(0, 1, 22, 9));
    EXPECT_EQ(app.menuBar->GetBounds(), TRect(0, 9, 22, 10));
    EXPECT_TRUE(SameRows(backend.Rows(), Rows{
                                             "SSSSSSSSSSSSSSSSSSSSSS",
                                             "╔═[■]══════════[↑]═╗░░",
                                             "║                  ║░░",
                                             "║                  ║░░",
                                             "║                  ║░░",
                                             "║                  ║░░",
                                             "╚══════════════════╝░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░",
                                             "MMMMMMMMMMMMMMMMMMMMMM",
                                         }));
    backend.PushResize(18, 9);
    app.Run();
    EXPECT_EQ(w->GetBounds(), TRect(0, 0, 16, 6));
    EXPECT_EQ(app.menuBar->GetBounds(), TRect(0, 8, 18, 9));
}

TEST(Program, AChildProgramGetsTheTerminalAndEveryViewRepaintsAfterwards) {
    TMemoryBackend backend(6, 3);
    TApplication app(backend);
    app.Init();
    app.FlushScreen();
    // The count is taken after the first paint, so the later comparison can only be met by a flush
    // that the child run caused.
    int flushes = backend.Flushes();
    // RunProgram is not given the application, yet the backend is suspended and resumed once: the
    // running program has hooks in place around child programs.
    EXPECT_EQ(kq::dos::RunProgram("true", {}), 0);
    EXPECT_EQ(backend.Suspends(), 1);
    EXPECT_EQ(backend.Resumes(), 1);
    EXPECT_FALSE(backend.Suspended());
    EXPECT_GT(backend.Flushes(), flushes);
    EXPECT_TRUE(SameRows(backend.Rows(), Rows{"░░░░░░", "░░░░░░", "░░░░░░"}));
}

TEST(Program, AScreenSuspendedBeforeTheChildStaysSuspendedUntilResumed) {
    TMemoryBackend backend(6, 3);
    TApplication app(backend);
    app.Init();
    // The caller suspended the screen itself, so the hooks around the child must neither suspend
    // it a second time nor resume it. Both counters therefore stay at one for the whole test, and
    // only the caller's Resume brings the screen back.
    app.Suspend();
    EXPECT_EQ(kq::dos::RunProgram("true", {}), 0);
    EXPECT_TRUE(backend.Suspended());
    EXPECT_EQ(backend.Suspends(), 1);
    app.Resume();
    EXPECT_FALSE(backend.Suspended());
    EXPECT_EQ(backend.Resumes(), 1);
}

TEST(Program, ATerminalGoneWhileSuspendedIsFollowedOnResume) {
    TMemoryBackend backend(6, 3);
    TApplication app(backend);
    app.Init();
    app.Suspend();
    backend.PushResize(4, 2);
    TEvent e;
    // Taking the resize straight from the backend keeps it from the program's event loop, so
    // Resume has to ask for the new size itself. The repaint must be 4 x 2, not the 6 x 3 the
    // program last knew.
    backend.GetEvent(e, 0);  // the resize happens while the child runs
    app.Resume();
    EXPECT_TRUE(SameRows(backend.Rows(), Rows{"░░░░", "░░░░"}));
}

TEST(Program, TheTerminalIsGivenBackWhenAnErrorUnwindsThroughTheProgram) {
    TMemoryBackend backend(6, 3);
    try {
        // The program is declared inside the try block and the backend outside it: unwinding
        // destroys the program before the handler runs, and the backend is still there to be
        // examined.
        TApplication app(backend);
        app.Init();
        throw std::runtime_error("Runtime error 2: file not found: rslist");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(backend.Suspended());
    EXPECT_EQ(TProgram::application, nullptr);
    // The hooks are gone with the program: a child runs without them.
    EXPECT_EQ(kq::dos::RunProgram("true", {}), 0);
    // The one suspend is the program's own, made while it was destroyed. A child that still met
    // the hooks would have raised the count to 2.
    EXPECT_EQ(backend.Suspends(), 1);
}

TEST(Program, AnIdleProgramFlushesOnceBeforeEachWait) {
    TMemoryBackend backend(6, 3);
    TApplication app(backend);
    backend.PushText("ab");
    // Run is called without Init, so the count of three also covers whatever the start-up draws.
    app.Run();
    // One flush before each of the two events and one before the end.
    EXPECT_EQ(backend.Flushes(), 3);
}

TEST(Program, TinyAndEmptyScreensAreSurvivedAndTheLayoutComesBack) {
    TMemoryBackend backend(18, 9);
    UpsideDownApp app(backend);
    app.Init();
    app.desktop->Insert(std::make_unique<TWindow>(TRect(0, 0, 16, 6), "Title", 1));
    // All four sizes pass through a single Run. At 2 x 2 the two bars leave the desktop no rows at
    // all; at 18 x 4 it has two again, rows 1 and 2, and only this last layout is compared.
    backend.PushResize(1, 1);
    backend.PushResize(0, 0);
    backend.PushResize(2, 2);
    backend.PushResize(18, 4);
    app.Run();
    EXPECT_EQ(app.desktop->GetBounds(), TRect(0, 1, 18, 3));
    EXPECT_EQ(app.menuBar->GetBounds(), TRect(0, 3, 18, 4));
    EXPECT_EQ(backend.Row(0), "SSSSSSSSSSSSSSSSSS");
    EXPECT_EQ(backend.Row(3), "MMMMMMMMMMMMMMMMMM");
}

// Windows on a desktop whose screen goes through a run of sizes: each comes
// back at its own bounds, is inside the desktop at every size where it
// fits, and a window that filled the desktop keeps filling it.
TEST(Program, WindowsComeBackAtTheirBoundsAfterAnyRunOfResizes) {
    struct Case {
        const char* name;
        std::vector<TPoint> sizes;
    };
    // Each list ends at 80 x 25, the size the windows were opened at, because the closing checks
    // expect the original bounds. The sizes are those of the screen; the desktop is two rows
    // shorter, 80 x 23 at the end.
    const Case cases[] = {
        {"tiny then back", {{40, 2}, {80, 25}}},
        {"down to nothing", {{60, 20}, {40, 10}, {20, 5}, {2, 25}, {1, 1}, {0, 0}, {80, 25}}},
        {"narrow and tall", {{2, 25}, {80, 25}}},
        {"small", {{20, 5}, {80, 25}}},
        {"larger first", {{120, 40}, {30, 12}, {80, 25}}},
    };
    for (const Case& c : cases) {
        TMemoryBackend backend(80, 25);
        UpsideDownApp app(backend);
        app.Init();
        TDesktop& d = *app.desktop;
        auto* left = d.Insert(std::make_unique<TWindow>(TRect(2, 1, 40, 15), "A", 1));
        auto* right = d.Insert(std::make_unique<TWindow>(TRect(50, 10, 78, 22), "B", 2));
        auto* full = d.Insert(std::make_unique<TWindow>(d.GetExtent(), "C", 3));
        // Each size gets its own Run, so the rules are checked at every step and not just after
        // the last one.
        for (TPoint s : c.sizes) {
            backend.PushResize(s.x, s.y);
            app.Run();
            const TPoint ds = d.size;
            for (TWindow* w : {left, right}) {
                ASSERT_EQ(w->Owner(), &d) << c.name;
                EXPECT_GE(w->origin.x, 0) << c.name;
                EXPECT_GE(w->origin.y, 0) << c.name;
                // The axes are judged separately, as a window can fit in width but not in height.
                // On an axis where it does not fit, only the origin is held to zero or more and
                // the far edge may lie outside.
                if (ds.x >= w->size.x) {
                    EXPECT_LE(w->origin.x + w->size.x, ds.x) << c.name << " at " << s.x;
                }
                if (ds.y >= w->size.y) {
                    EXPECT_LE(w->origin.y + w->size.y, ds.y) << c.name << " at " << s.y;
                }
            }
            // A window does not shrink below 16 x 6, so on a smaller desktop the full one cannot
            // match the extent. A 20 x 5 screen leaves a 20 x 3 desktop, for example, and is
            // skipped here.
            if (ds.x >= 16 && ds.y >= 6) {
                EXPECT_EQ(full->GetBounds(), d.GetExtent()) << c.name;
            }
        }
        EXPECT_EQ(left->GetBounds(), TRect(2, 1, 40, 15)) << c.name;
        EXPECT_EQ(right->GetBounds(), TRect(50, 10, 78, 22)) << c.name;
        EXPECT_EQ(full->GetBounds(), TRect(0, 0, 80, 23)) << c.name;
    }
}

TEST(Program, AWindowThatNoLongerFitsIsClampedIntoTheDesktop) {
    TMemoryBackend backend(30, 12);
    UpsideDownApp app(backend);
    app.Init();
    app.desktop->Insert(std::make_unique<TWindow>(TRect(10, 3, 28, 9), "W", 1));
    // The desktop becomes 22 x 6, which still holds the 18 x 6 window, so it moves without being
    // cut. Its right edge at 28 is 6 too far, giving column 10 - 6 = 4, and its bottom at 9 is 3
    // too low, giving row 0.
    backend.PushResize(22, 8);
    app.Run();
    EXPECT_TRUE(SameRows(backend.Rows(), Rows{
                                             "SSSSSSSSSSSSSSSSSSSSSS",
                                             "░░░░╔═[■]══ W ═1═[↑]═╗",
                                             "░░░░║                ║",
                                             "░░░░║                ║",
                                             "░░░░║                ║",
                                             "░░░░║                ║",
                                             "░░░░╚════════════════╝",
                                             "MMMMMMMMMMMMMMMMMMMMMM",
                                         }));
}

// A window opened on a screen smaller than itself is cut and brought into
// view at once, as a resize would do; after any run of resizes it stands
// where it would stand had it been opened at the final size.
TEST(Program, AWindowOpenedOnASmallScreenStandsAsIfOpenedAtTheFinalSize) {
    // A factory rather than a window, because Insert takes ownership and every run needs two equal
    // windows, one for each program. The desktop is passed in for the kind that copies its size.
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<TWindow>(const TDesktop&)> make;
    };
    const Kind kinds[] = {
        {"window",
         [](const TDesktop&) { return std::make_unique<TWindow>(TRect(2, 1, 40, 15), "A", 1); }},
        {"dialog",
         [](const TDesktop&) { return std::make_unique<TDialog>(TRect(11, 5, 63, 18), "D"); }},
        {"centred dialog",
         [](const TDesktop&) {
             auto d = std::make_unique<TDialog>(TRect(0, 0, 52, 13), "C");
             d->options |= ofCentered;
             return d;
         }},
        {"desktop's size",
         [](const TDesktop& d) { return std::make_unique<TWindow>(d.GetExtent(), "F", 2); }},
    };
    // The first size of a run is the screen the window is opened on and the rest are resizes. The
    // runs shrink, grow and do both, and one has no resize at all.
    const std::vector<TPoint> runs[] = {
        {{40, 12}},           {{40, 12}, {132, 43}},
        {{20, 5}, {80, 25}},  {{40, 12}, {20, 5}, {60, 14}},
        {{80, 25}, {40, 12}}, {{10, 4}, {132, 43}, {40, 12}},
    };
    for (const Kind& kind : kinds) {
        for (const auto& sizes : runs) {
            TMemoryBackend backend(sizes.front().x, sizes.front().y);
            UpsideDownApp app(backend);
            app.Init();
            TWindow* w = app.desktop->Insert(kind.make(*app.desktop));
            // The origin is compared with its own clamped value, which holds only if it already
            // lies in range. Where the window is larger than the desktop, the difference is
            // negative and the outer max makes the expected origin 0.
            const TPoint ds = app.desktop->size;
            // At once inside the desktop: the frame and the close icon show.
            EXPECT_EQ(w->origin, (TPoint{std::max(0, std::min(w->origin.x, ds.x - w->size.x)),
                                         std::max(0, std::min(w->origin.y, ds.y - w->size.y))}))
                << kind.name;
            // The size may exceed the desktop only by the minimum of 16 x 6: on the 10 x 4 screen
            // the desktop is 10 x 2, and a window of 16 x 6 is still accepted.
            EXPECT_LE(w->size.x, std::max(ds.x, 16)) << kind.name;
            EXPECT_LE(w->size.y, std::max(ds.y, 6)) << kind.name;
            for (std::size_t i = 1; i < sizes.size(); ++i) {
                backend.PushResize(sizes[i].x, sizes[i].y);
                app.Run();
            }
            // The expected bounds come from a second program started directly at the final size,
            // so they need not be worked out by hand for every kind and run.
            TMemoryBackend fresh(sizes.back().x, sizes.back().y);
            UpsideDownApp freshApp(fresh);
            freshApp.Init();
            TWindow* opened = freshApp.desktop->Insert(kind.make(*freshApp.desktop));
            EXPECT_EQ(w->GetBounds(), opened->GetBounds())
                << kind.name << " opened at " << sizes.front().x << " x " << sizes.front().y
                << ", ended at " << sizes.back().x << " x " << sizes.back().y;
        }
    }
    // The dialog opened at 40 x 12 stands at the desktop's top-left corner,
    // cut to its 40 x 10 cells.
    TMemoryBackend backend(40, 12);
    UpsideDownApp app(backend);
    app.Init();
    EXPECT_EQ(app.desktop->Insert(kinds[1].make(*app.desktop))->GetBounds(), TRect(0, 0, 40, 10));
}

TEST(Program, ZoomAndUnzoomSurviveResizes) {
    TMemoryBackend backend(80, 25);
    UpsideDownApp app(backend);
    app.Init();
    auto* w = app.desktop->Insert(std::make_unique<TWindow>(TRect(5, 2, 45, 12), "V", 1));
    auto resize = [&](int x, int y) {
        backend.PushResize(x, y);
        app.Run();
    };
    // Zoomed, it fills every desktop; unzoomed it goes back to its bounds,
    // clamped into a smaller desktop, and whole again on a larger one.
    w->Zoom();
    // A 40 x 2 screen leaves the desktop no rows. The zoomed window has to get through that and
    // still fill the 50 x 8 desktop that follows.
    resize(40, 2);
    resize(50, 10);
    EXPECT_EQ(w->GetBounds(), TRect(0, 0, 50, 8));
    // Unzooming restores (5, 2, 45, 12), which is 40 x 10, on a desktop 8 rows high: the width
    // fits, so the columns stay, while the height is cut to 8 and the top moves to 0. The wanted
    // bounds are kept apart from the cut ones, so the larger screen brings row 2 and the full
    // height back.
    w->Zoom();
    EXPECT_EQ(w->GetBounds(), TRect(5, 0, 45, 8));
    resize(80, 25);
    EXPECT_EQ(w->GetBounds(), TRect(5, 2, 45, 12));
    // Zoomed on a desktop smaller than the window can be, and back: it
    // fills the desktop, and unzooms to its own bounds.
    w->Zoom();
    // The desktop is 20 x 4 here. The width follows it, but the height stops at the minimum of 6,
    // so the window reaches two rows below the desktop.
    resize(20, 6);
    EXPECT_EQ(w->GetBounds(), TRect(0, 0, 20, 6));
    resize(80, 25);
    EXPECT_EQ(w->GetBounds(), TRect(0, 0, 80, 23));
    w->Zoom();
    EXPECT_EQ(w->GetBounds(), TRect(5, 2, 45, 12));
}

TEST(Program, AWindowBuiltTheDesktopsSizeStaysSoThroughZoomAndResizes) {
    TMemoryBackend backend(80, 25);
    UpsideDownApp app(backend);
    app.Init();
    auto* w = app.desktop->Insert(std::make_unique<TWindow>(app.desktop->GetExtent(), "V", 1));
    w->growMode = gfGrowHiX | gfGrowHiY;
    // The window already has the desktop's size, so its zoomed and unzoomed bounds coincide. Each
    // Zoom must leave it covering the desktop, including the one made at 60 x 10, and the return
    // to 80 x 25 must not bring back a smaller size.
    w->Zoom();
    EXPECT_EQ(w->GetBounds(), TRect(0, 0, 80, 23));
    backend.PushResize(60, 12);
    app.Run();
    EXPECT_EQ(w->GetBounds(), TRect(0, 0, 60, 10));
    w->Zoom();
    EXPECT_EQ(w->GetBounds(), TRect(0, 0, 60, 10));
    backend.PushResize(80, 25);
    app.Run();
    EXPECT_EQ(w->GetBounds(), TRect(0, 0, 80, 23));
}

}  // namespace
}  // namespace tv
