/*
 * Stores the screen as one row-major array of cells and turns its rows into text. Writes go
 * through Put and reads through At, which hold the bounds checks, so Fill and the row dumps can be
 * given coordinates outside the grid. RowText relies on CharWidth to pair wide characters with
 * their tails and on AppendUtf8 to encode what remains.
 */
#include "tv/screen/cell_buffer.h"

#include <iterator>

namespace tv {

void TCellBuffer::Resize(int width, int height) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    // The old contents are dropped, not moved to the new shape. Both factors are widened before
    // the multiplication so that it is not done in int.
    cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), TCell{});
}

void TCellBuffer::Put(int x, int y, TCell cell) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // Cell (3, 2) of a grid 80 wide is at 2 * 80 + 3 = 163.
    cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x)] = cell;
}

TCell TCellBuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return TCell{};
    return cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                  static_cast<std::size_t>(x)];
}

void TCellBuffer::Fill(const TRect& r, TCell cell) {
    for (int y = r.a.y; y < r.b.y; ++y)
        for (int x = r.a.x; x < r.b.x; ++x) Put(x, y, cell);
}

// Half of a wide character shows as a blank, also when x0 or x1 cuts it. With the cells A, U+6F22,
// tail, B, the range 0..4 gives all three characters, 2..4 gives " B" and 0..2 gives "A ".
std::string TCellBuffer::RowText(int y, int x0, int x1) const {
    std::string out;
    for (int x = x0; x < x1; ++x) {
        const char32_t ch = At(x, y).ch;
        if (ch == kWideTail) {
            // Its character was written with the cell before.
            if (x == x0 || CharWidth(At(x - 1, y).ch) != 2)
                out += ' ';
        } else if (CharWidth(ch) == 2 && (x + 1 >= x1 || At(x + 1, y).ch != kWideTail)) {
            out += ' ';
        } else {
            AppendUtf8(out, ch);
        }
    }
    return out;
}

int CharWidth(char32_t ch) {
    // The wide and full-width ranges of Unicode's East Asian Width table,
    // in code point order.
    struct Range {
        char32_t first, last;
    };
    // The search below needs the ranges sorted and without overlap.
    static constexpr Range kWide[] = {
        {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
        {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
        {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
        {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
        {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
        {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
        {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
        {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
        {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
        {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
        {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
        {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
        {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F},
        {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
        {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    if (ch < kWide[0].first)
        return 1;
    // The candidates are kWide[lo] up to but not including kWide[hi]. U+303F lies between the
    // ranges ending at 0x303E and starting at 0x3041, so lo meets hi and the width is 1. kWideTail
    // lies past the last range and ends the same way.
    std::size_t lo = 0;
    std::size_t hi = std::size(kWide);
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (ch > kWide[mid].last)
            lo = mid + 1;
        else if (ch < kWide[mid].first)
            hi = mid;
        else
            return 2;
    }
    return 1;
}

std::string TCellBuffer::RowAttrs(int y) const {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (int x = 0; x < width_; ++x) {
        TAttr a = At(x, y).attr;
        // The high nibble, the background, comes first: 0x1F gives "1F".
        out += hex[a >> 4];
        out += hex[a & 15];
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t ch) {
    auto c = static_cast<std::uint32_t>(ch);
    // A surrogate or a value past the last code point has no UTF-8 form: it
    // shows as the replacement character.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = 0xFFFD;
    // The lead byte tells the length and each following byte carries six bits: U+00E9 becomes C3
    // A9, U+2550 becomes E2 95 90 and U+1F600 becomes F0 9F 98 80.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace tv
