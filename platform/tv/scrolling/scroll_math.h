#pragma once
// The arithmetic of a scroll bar, apart from any view: where the thumb (the
// indicator) stands for a value, which value a thumb position stands for,
// and which part of the bar a cell belongs to.
//
// A bar of length n cells (n >= 3) is: cell 0 the up/left arrow, cells
// 1..n-2 the track, cell n-1 the down/right arrow. The thumb takes one
// track cell; the track cells before it are the page-up (page-left) zone,
// those after it the page-down (page-right) zone. A bar shorter than three
// cells has no track and no thumb: only its arrows (or a single arrow).

#include <cstdint>

namespace tv {

// The parts of a scroll bar, as ScrollStep and the mouse see them.
enum : int {
    sbLeftArrow = 0,
    sbRightArrow = 1,
    sbPageLeft = 2,
    sbPageRight = 3,
    sbUpArrow = 4,
    sbDownArrow = 5,
    sbPageUp = 6,
    sbPageDown = 7,
    sbIndicator = 8,
};

namespace scroll {

// Value clamped into [minValue, maxValue]; a maxValue below minValue counts
// as minValue.
int Clamp(int value, int minValue, int maxValue);

// Track cell (1..length-2) of the thumb for `value`, rounded to the nearest
// cell; -1 when the bar has no track (length < 3). A range of one value
// (maxValue <= minValue) keeps the thumb at the start of the track.
int ThumbPos(int value, int minValue, int maxValue, int length);

// The value a thumb standing on track cell `pos` stands for (pos is
// clamped onto the track), rounded to the nearest value: the inverse of
// ThumbPos at every track cell.
int ValueForThumb(int pos, int minValue, int maxValue, int length);

// The part at cell `pos` of a bar of `length` with its thumb at `thumb`
// (from ThumbPos): one of the sb* parts of the bar's direction. -1 for a
// cell outside the bar.
int PartAt(int pos, int thumb, int length, bool vertical);

// The signed change of value that a click on `part` asks for: the arrow
// step for arrows, the page step for page zones, 0 for the thumb.
int StepForPart(int part, int pageStep, int arrowStep);

}  // namespace scroll
}  // namespace tv
