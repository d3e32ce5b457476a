/*
 * Draws a window with a hint on its bottom frame row and checks the cells, the move after a resize
 * and that the hint takes no input. The fixture keeps plain pointers, while the desktop owns the
 * window and the window owns the hint.
 */
#include <gtest/gtest.h>

#include "app_screen.h"
#include "tv/views/frame_hint.h"
#include "tv/views/window.h"

namespace tv {
namespace {

using testing::Rows;

class FrameHintTest : public ::testing::Test, public testing::TAppScreen<> {
  protected:
    FrameHintTest() : TAppScreen(30, 10) {
        auto w = std::make_unique<TWindow>(TRect(0, 0, 24, 6), "H", wnNoNumber);
        window = w.get();
        hint = window->Insert(std::make_unique<TFrameHint>(TPoint{2, 5}, " ~C~ Circular [ ] "));
        app.desktop->Insert(std::move(w));
    }
    TWindow* window = nullptr;
    TFrameHint* hint = nullptr;
};

TEST_F(FrameHintTest, StandsOnTheBottomFrameInItsColours) {
    Screen();
    EXPECT_EQ(Shown(0, 5, 24, 6), (Rows{"╚═ C Circular [ ] ═════╝"}));
    const TAttr frame = backend.CellAt(1, 5).attr;
    EXPECT_EQ(backend.CellAt(2, 5).attr, frame);
    EXPECT_NE(backend.CellAt(3, 5).attr, frame);  // the key in the icons' colour
    EXPECT_EQ(backend.CellAt(5, 5).attr, frame);
}

TEST_F(FrameHintTest, FollowsTheBottomEdgeAndTakesNewText) {
    // The new height of 9 puts the bottom edge on row 8. The hint starts at column 2 and is 16
    // cells wide, as the two tildes take no room, so it ends at 18.
    window->Locate(TRect(0, 0, 26, 9));
    hint->SetText(" ~C~ Circular [X] ");
    Screen();
    EXPECT_EQ(Shown(0, 8, 26, 9), (Rows{"╚═ C Circular [X] ═══════╝"}));
    EXPECT_EQ(hint->GetBounds(), TRect(2, 8, 18, 9));
}

TEST_F(FrameHintTest, GivesWayToTheMouseAndKeys) {
    EXPECT_FALSE(hint->options & ofSelectable);
    EXPECT_EQ(hint->eventMask, 0);
    EXPECT_EQ(HintWidth(" ~C~ Circular [ ] "), 16);
}

}  // namespace
}  // namespace tv
