/*
 * Converts between a scroll bar's value and the cell of its thumb, and turns a cell into a part
 * and a part into a signed step. A press goes through ThumbPos, PartAt and StepForPart; a drag
 * goes through ValueForThumb instead. Nothing is stored between calls, so each result depends on
 * the arguments alone.
 */
#include "tv/scrolling/scroll_math.h"

namespace tv::scroll {

int Clamp(int value, int minValue, int maxValue) {
    if (maxValue < minValue)
        maxValue = minValue;
    if (value < minValue)
        return minValue;
    if (value > maxValue)
        return maxValue;
    return value;
}

// The products below run in 64 bits: a range of 32-bit values times a
// track of a few hundred cells does not fit in int.
int ThumbPos(int value, int minValue, int maxValue, int length) {
    if (length < 3)
        return -1;
    // Also keeps the division below from dividing by zero.
    if (maxValue <= minValue)
        return 1;
    const long long range = static_cast<long long>(maxValue) - minValue;
    const long long offset = static_cast<long long>(Clamp(value, minValue, maxValue)) - minValue;
    const long long track = length - 3;  // cells the thumb can move over
    // Adding half the range rounds to the nearest cell: value 50 in 0..100 on 10 cells gives (50 *
    // 7 + 50) / 100 = 4, so cell 5.
    return 1 + static_cast<int>((offset * track + range / 2) / range);
}

int ValueForThumb(int pos, int minValue, int maxValue, int length) {
    if (length < 3 || maxValue <= minValue)
        return minValue;
    const long long track = length - 3;
    // With three cells the thumb cannot move, and track is a divisor below.
    if (track == 0)
        return minValue;
    long long cell = pos - 1;
    if (cell < 0)
        cell = 0;
    if (cell > track)
        cell = track;
    const long long range = static_cast<long long>(maxValue) - minValue;
    return static_cast<int>(minValue + (cell * range + track / 2) / track);
}

int PartAt(int pos, int thumb, int length, bool vertical) {
    if (pos < 0 || pos >= length)
        return -1;
    const int lessArrow = vertical ? sbUpArrow : sbLeftArrow;
    const int moreArrow = vertical ? sbDownArrow : sbRightArrow;
    const int lessPage = vertical ? sbPageUp : sbPageLeft;
    const int morePage = vertical ? sbPageDown : sbPageRight;
    // The arrows are tested first, so a one-cell bar is its up or left arrow and a thumb of -1 is
    // never compared with a track cell.
    if (pos == 0)
        return lessArrow;
    if (pos == length - 1)
        return moreArrow;
    if (pos == thumb)
        return sbIndicator;
    return pos < thumb ? lessPage : morePage;
}

int StepForPart(int part, int pageStep, int arrowStep) {
    switch (part) {
        case sbLeftArrow:
        case sbUpArrow:
            return -arrowStep;
        case sbRightArrow:
        case sbDownArrow:
            return arrowStep;
        case sbPageLeft:
        case sbPageUp:
            return -pageStep;
        case sbPageRight:
        case sbPageDown:
            return pageStep;
        default:
            return 0;
    }
}

}  // namespace tv::scroll
