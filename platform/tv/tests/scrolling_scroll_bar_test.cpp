/*
 * Checks a scroll bar without a window or program around it: a test builds one from a rectangle,
 * gives it a value, range, page and arrow step through SetParams, then either draws it into a
 * buffer or sends it keys. The picture is compared cell by cell as text. The key tables run
 * against one bar whose value carries over, so their rows depend on their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "tv/scrolling/scroll_bar.h"

namespace tv {
namespace {

// The bar's cells, top to bottom or left to right, drawn on their own.
std::string Drawn(TScrollBar& bar) {
    // A buffer has at least one cell each way, so a bar of no width can still be rendered. Its row
    // is then not read, since it would show a cell the bar does not have.
    TCellBuffer screen(std::max(1, bar.size.x), std::max(1, bar.size.y));
    RenderView(bar, screen);
    std::string text;
    if (bar.Vertical()) {
        for (int y = 0; y < bar.size.y; ++y) text += screen.RowText(y);
    } else if (bar.size.x > 0) {
        text = screen.RowText(0);
    }
    return text;
}

TEST(ScrollBar, DrawnForEveryLengthAndPlaceInTheRange) {
    struct Case {
        int width, height, value, minValue, maxValue;
        const char* text;
    } cases[] = {
        {1, 1, 0, 0, 9, "▲"},      {1, 2, 0, 0, 9, "▲▼"},    {1, 3, 9, 0, 9, "▲■▼"},
        {1, 6, 9, 0, 9, "▲▒▒▒■▼"}, {5, 1, 0, 0, 0, "◄■▒▒►"},  // one value: the thumb at the start
        {5, 1, 7, 0, 7, "◄▒▒■►"},  {5, 1, 4, 0, 7, "◄▒■▒►"}, {7, 1, -50, -100, 0, "◄▒▒■▒▒►"},
        {0, 1, 0, 0, 5, ""},
    };
    for (const auto& c : cases) {
        TScrollBar bar(TRect(0, 0, c.width, c.height));
        // For value 4 of 0..7 in five cells the thumb lands on cell 1 + 4 * 2 / 7 = 2.14, rounded
        // to 2, the middle of the track.
        bar.SetParams(c.value, c.minValue, c.maxValue, 1, 1);
        EXPECT_EQ(Drawn(bar), c.text) << c.width << "x" << c.height << " value " << c.value;
    }
}

TEST(ScrollBar, ParamsAreClampedAndKeysFollowTheDirection) {
    TScrollBar v(TRect(0, 0, 1, 10));
    v.SetParams(50, 0, 20, 5, 1);
    EXPECT_EQ(v.value, 20);
    v.SetParams(3, 10, 2, 5, 1);  // max below min: the range is the one value 10
    EXPECT_EQ(v.minVal, 10);
    EXPECT_EQ(v.maxVal, 10);
    EXPECT_EQ(v.value, 10);

    v.SetParams(10, 0, 20, 5, 2);
    // Each value follows from the row before: from 10, Down adds 2, a page adds 5 to reach 17, and
    // the next page would give 22 but stops at 20.
    struct Step {
        std::uint16_t key;
        bool used;
        int value;
    } vertical[] = {
        {kbDown, true, 12},    {kbPgDn, true, 17},     {kbPgDn, true, 20}, {kbUp, true, 18},
        {kbCtrlPgUp, true, 0}, {kbCtrlPgDn, true, 20}, {kbPgUp, true, 15}, {kbLeft, false, 15},
        {kbHome, false, 15},  // the horizontal bar's keys
    };
    for (const auto& s : vertical) {
        EXPECT_EQ(v.HandleKey(s.key), s.used) << s.key;
        EXPECT_EQ(v.value, s.value) << s.key;
    }

    TScrollBar h(TRect(0, 0, 10, 1));
    h.SetParams(10, 0, 20, 5, 1);
    Step horizontal[] = {
        {kbRight, true, 11}, {kbCtrlRight, true, 16}, {kbCtrlLeft, true, 11},
        {kbLeft, true, 10},  {kbEnd, true, 20},       {kbHome, true, 0},
        {kbDown, false, 0},  {kbCtrlPgDn, false, 0},
    };
    for (const auto& s : horizontal) {
        EXPECT_EQ(h.HandleKey(s.key), s.used) << s.key;
        EXPECT_EQ(h.value, s.value) << s.key;
    }

    // Steps near the ends of the widest range do not overflow.
    h.SetParams(INT_MAX - 1, INT_MIN, INT_MAX, INT_MAX, 1);
    // Only one value is left above, while the page is INT_MAX: a plain int sum would overflow
    // before it could be clamped.
    h.HandleKey(kbCtrlRight);
    EXPECT_EQ(h.value, INT_MAX);
    h.SetValue(INT_MIN + 1);
    h.HandleKey(kbCtrlLeft);
    EXPECT_EQ(h.value, INT_MIN);
}

}  // namespace
}  // namespace tv
