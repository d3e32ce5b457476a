#include <gtest/gtest.h>

#include <climits>

#include "tv/scrolling/scroll_math.h"

namespace tv {
namespace {

TEST(ScrollMath, ThumbPositionForValue) {
    struct Case {
        int value, minValue, maxValue, length, thumb;
    } cases[] = {
        {0, 0, 10, 12, 1},                   // start of the track
        {10, 0, 10, 12, 10},                 // end of the track (length - 2)
        {5, 0, 10, 12, 6},                   // 1 + 5 * 9 / 10 = 1 + 4.5: halves round up
        {4, 0, 10, 12, 5},                   // 1 + 3.6 -> 5
        {-3, 0, 10, 12, 1},                  // below the range: clamped
        {99, 0, 10, 12, 10},                 // above it
        {7, 7, 7, 12, 1},                    // a range of one value
        {3, 0, 10, 3, 1},                    // a track of one cell
        {3, 0, 10, 2, -1},                   // no track
        {INT_MAX, INT_MIN, INT_MAX, 10, 8},  // no overflow on the widest range
        {0, INT_MIN, INT_MAX, 10, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scroll::ThumbPos(c.value, c.minValue, c.maxValue, c.length), c.thumb)
            << c.value << " in " << c.minValue << ".." << c.maxValue << " over " << c.length;
}

TEST(ScrollMath, ValueForEveryTrackCellComesBackToThatCell) {
    for (int length = 3; length <= 30; ++length)
        for (int maxValue : {length - 3, length, 3 * length + 1, 1000})
            for (int pos = 1; pos <= length - 2; ++pos) {
                int value = scroll::ValueForThumb(pos, 0, maxValue, length);
                EXPECT_GE(value, 0);
                EXPECT_LE(value, maxValue);
                if (maxValue >= length - 3 && maxValue > 0) {
                    EXPECT_EQ(scroll::ThumbPos(value, 0, maxValue, length), pos)
                        << "length " << length << " max " << maxValue << " pos " << pos;
                }
            }
    EXPECT_EQ(scroll::ValueForThumb(0, 0, 100, 12), 0);  // off the track: clamped
    EXPECT_EQ(scroll::ValueForThumb(11, 0, 100, 12), 100);
    EXPECT_EQ(scroll::ValueForThumb(1, 5, 5, 12), 5);
}

TEST(ScrollMath, PartsOfABar) {
    // Vertical, length 8, thumb on cell 3:  ^ p p T n n n v
    const int vertical[] = {sbUpArrow,  sbPageUp,   sbPageUp,   sbIndicator,
                            sbPageDown, sbPageDown, sbPageDown, sbDownArrow};
    for (int pos = 0; pos < 8; ++pos) EXPECT_EQ(scroll::PartAt(pos, 3, 8, true), vertical[pos]);
    const int horizontal[] = {sbLeftArrow, sbIndicator, sbPageRight, sbRightArrow};
    for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(scroll::PartAt(pos, 1, 4, false), horizontal[pos]);
    EXPECT_EQ(scroll::PartAt(-1, 1, 4, false), -1);
    EXPECT_EQ(scroll::PartAt(4, 1, 4, false), -1);
    EXPECT_EQ(scroll::PartAt(1, -1, 2, true), sbDownArrow);  // a bar of arrows only

    EXPECT_EQ(scroll::StepForPart(sbUpArrow, 9, 1), -1);
    EXPECT_EQ(scroll::StepForPart(sbRightArrow, 9, 2), 2);
    EXPECT_EQ(scroll::StepForPart(sbPageLeft, 9, 1), -9);
    EXPECT_EQ(scroll::StepForPart(sbPageDown, 9, 1), 9);
    EXPECT_EQ(scroll::StepForPart(sbIndicator, 9, 1), 0);
}

}  // namespace
}  // namespace tv
