#pragma once
// Text helpers of the controls that need no view: cutting a text to a
// number of characters, and the layout of a static text in its rectangle.
//
// A static text is broken into rows of the view's width. A line break
// ("\n", "\r\n" or "\r") starts a new row; a line that is too wide wraps at
// the last blank that fits (a word wider than the row is cut). A line
// beginning with the centring character (code 3) is centred, and so is every
// row it wraps into; the blanks at a wrap point are dropped.

#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The mark that centres the line it starts (static texts, message boxes).
inline constexpr char kCentreMark = '\x03';

// `text` as a line centred by the mark.
inline std::string Centred(std::string_view text) {
    return kCentreMark + std::string(text);
}

// The longest start of a UTF-8 text that fits into `maxLen` cells (a wide
// character takes two).
std::string CutText(std::string_view utf8, int maxLen);

// One laid-out row: its characters and the column where they start (widths
// count cells: a wide character takes two).
struct TTextRow {
    std::u32string text;
    int indent = 0;
    friend bool operator==(const TTextRow&, const TTextRow&) = default;
};

// The rows of `text` in a view `width` cells wide, at most `maxRows` of
// them (-1: all).
std::vector<TTextRow> LayoutText(std::string_view text, int width, int maxRows = -1);

}  // namespace tv
