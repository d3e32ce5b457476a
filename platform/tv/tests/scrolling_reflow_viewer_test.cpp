#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_screen.h"
#include "tv/backends/memory_backend.h"
#include "tv/scrolling/reflow_viewer.h"
#include "tv/views/program.h"
#include "tv/views/window.h"

namespace tv {
namespace {

using testing::Rows;

// Rows that show the width they were laid out for: a ruler as wide as the
// viewer, a coloured word, and a row per five columns.
std::vector<TReflowRow> Ruler(int width) {
    std::vector<TReflowRow> rows;
    std::string ruler;
    for (int x = 0; x < width; ++x) ruler += x % 10 == 0 ? '|' : '-';
    rows.push_back({ruler, {}});
    rows.push_back({"w=" + std::to_string(width) + " red", {0, 0, 0, 0, 0, 0x4F, 0x4F, 0x4F}});
    for (int i = 0; i < width / 5; ++i) rows.push_back({"row " + std::to_string(i), {}});
    return rows;
}

// A 20 x 8 window with an 18 x 6 viewer and a vertical bar, on a 30 x 12
// screen.
class ReflowViewerTest : public ::testing::Test, public testing::TAppScreen<> {
  protected:
    ReflowViewerTest() : TAppScreen(30, 12) {
        auto w = std::make_unique<TWindow>(TRect(0, 0, 20, 8), "R", wnNoNumber);
        window = w.get();
        TScrollBar* v = window->StandardScrollBar(sbVertical | sbHandleKeyboard);
        TRect r = window->GetExtent();
        r.Grow(-1, -1);
        viewer = window->Insert(std::make_unique<TReflowViewer>(r, nullptr, v, Ruler));
        app.desktop->Insert(std::move(w));
    }

    TWindow* window = nullptr;
    TReflowViewer* viewer = nullptr;
};

TEST_F(ReflowViewerTest, LaysOutForItsWidthAndAgainWhenTheWidthChanges) {
    Screen();
    EXPECT_EQ(Shown(0, 0, 20, 8), (Rows{
                                      "╔═[■]═══ R ════[↑]═╗",
                                      "║|---------|-------▲",
                                      "║w=18 red          ■",
                                      "║row 0             ▒",
                                      "║row 1             ▒",
                                      "║row 2             ▒",
                                      "║                  ▼",
                                      "╚══════════════════╝",
                                  }));
    EXPECT_EQ(viewer->Layouts(), 1);
    // Taller only: the same rows, no new layout.
    window->Locate(TRect(0, 0, 20, 10));
    EXPECT_EQ(viewer->Layouts(), 1);
    // Wider: laid out for 26 columns, scroll range to match.
    window->Locate(TRect(0, 0, 28, 10));
    EXPECT_EQ(viewer->Layouts(), 2);
    EXPECT_EQ(viewer->LaidOutWidth(), 26);
    EXPECT_EQ(viewer->limit, (TPoint{26, 7}));
    Screen();
    EXPECT_EQ(Shown(0, 1, 28, 5), (Rows{
                                      "║|---------|---------|-----▲",
                                      "║w=26 red                  ■",
                                      "║row 0                     ▒",
                                      "║row 1                     ▒",
                                  }));
}

TEST_F(ReflowViewerTest, ColoursEachCharacterItsOwnWay) {
    Screen();
    const TAttr normal = backend.CellAt(1, 2).attr;
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(backend.CellAt(x, 2).attr, normal) << x;
    for (int x = 6; x <= 8; ++x) EXPECT_EQ(backend.CellAt(x, 2).attr, 0x4F) << x;
    EXPECT_EQ(backend.CellAt(9, 2).attr, normal);
}

TEST_F(ReflowViewerTest, ReflowKeepsTheRowScrolledTo) {
    window->Locate(TRect(0, 0, 30, 6));  // 28 columns: 7 rows, 4 shown
    viewer->ScrollTo(0, 3);
    window->Locate(TRect(0, 0, 29, 6));  // 27 columns: 7 rows, offset 3 kept
    EXPECT_EQ(viewer->Layouts(), 3);
    EXPECT_EQ(viewer->delta.y, 3);
    Screen();
    EXPECT_EQ(Shown(1, 1, 7, 2), (Rows{"row 1 "}));
    window->Locate(TRect(0, 0, 26, 6));  // 24 columns: 6 rows, offset clamped to 2
    EXPECT_EQ(viewer->delta.y, 2);
}

TEST_F(ReflowViewerTest, WithoutAHorizontalBarTheArrowsScrollSideways) {
    // Rows of 28 columns in 18: Right, End and Home move the offset within
    // 0..10; the window's vertical bar still takes Down.
    viewer->SetLimit(28, 5);
    Keys({kbRight, kbRight});
    EXPECT_EQ(viewer->delta, (TPoint{2, 0}));
    Keys({kbEnd});
    EXPECT_EQ(viewer->delta, (TPoint{10, 0}));
    Keys({kbRight, kbLeft, kbHome});
    EXPECT_EQ(viewer->delta, (TPoint{0, 0}));
    Keys({kbLeft, kbDown});
    EXPECT_EQ(viewer->delta, (TPoint{0, 0}));  // 5 rows fit in 6
}

}  // namespace
}  // namespace tv
