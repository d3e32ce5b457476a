#pragma once
// Laying out a help topic for a viewer of a given width: wrapped paragraphs
// become rows, and every cross-reference gets its place on them.

#include <string>
#include <vector>

#include "tv/help/help_file.h"

namespace tv {

// Columns, lengths and widths count cells (a wide character takes two).
struct THelpRefPlace {
    int row = 0;
    int column = 0;  // cells before it on its row
    int length = 0;  // cells
    int target = 0;  // topic index
};

struct THelpLayout {
    std::vector<std::u32string> rows;
    // Every cross-reference, in reading order (the order Tab visits them).
    std::vector<THelpRefPlace> refs;
    // The cells of the longest row.
    int Width() const;
};

// Wrapped paragraphs break at blanks so that rows are at most `width` cells
// (a word longer than the width is broken where the row ends); a
// cross-reference is never broken at its own blanks unless it is wider than
// a row. Literal paragraphs are one row each, not cut. A width below 1 lays
// out as width 1.
THelpLayout LayoutTopic(const THelpTopic& topic, int width);

// The text shown when there is no topic to show.
inline constexpr char kNoHelpText[] = "No help available in this context.";

}  // namespace tv
