#pragma once
// The screen as the views see it: a grid of cells, each one character and one
// attribute byte (PC text attribute: low nibble foreground 0..15, high nibble
// background 0..7 plus blink/bright bit, colour numbers by meaning: 0 black,
// 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8..15
// their bright forms).
//
// Characters are Unicode code points. Frame, shadow and block characters are
// stored as their Unicode forms (for example U+2550 for a double horizontal
// line) so that both back ends and the tests see the same text.
//
// A wide character (CJK ideographs, kana, Hangul, full-width forms: two
// columns on a terminal) takes two cells: the character in the first, then
// kWideTail in the second. A wide character shows only with its tail right
// after it; a first cell whose tail was overwritten, and a tail without its
// first cell, show as a blank.

#include <cstdint>
#include <string>
#include <vector>

#include "tv/screen/geometry.h"

namespace tv {

using TAttr = std::uint8_t;

// The second cell of a wide character (no Unicode character).
inline constexpr char32_t kWideTail = 0x110000;

// The cells a character takes: 2 for the East Asian wide and full-width
// characters, 1 for every other one (including kWideTail itself).
int CharWidth(char32_t ch);

struct TCell {
    char32_t ch = U' ';
    TAttr attr = 0x07;
    friend bool operator==(const TCell&, const TCell&) = default;
};

class TCellBuffer {
  public:
    TCellBuffer() = default;
    TCellBuffer(int width, int height) { Resize(width, height); }

    // Resizes the grid; every cell becomes a blank in attribute 0x07.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Cells outside the grid are ignored on write and read as a blank.
    void Put(int x, int y, TCell cell);
    TCell At(int x, int y) const;
    void Fill(const TRect& r, TCell cell);

    // Row y (or its cells x0 .. x1 - 1) as UTF-8 text as it shows, every
    // cell one character but a wide character's two (for tests and dumps).
    std::string RowText(int y) const { return RowText(y, 0, width_); }
    std::string RowText(int y, int x0, int x1) const;
    // Row y's attributes as two hex digits a cell, "1F1F70...".
    std::string RowAttrs(int y) const;

    friend bool operator==(const TCellBuffer&, const TCellBuffer&) = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TCell> cells_;
};

// Appends the UTF-8 form of one code point (U+FFFD for a surrogate or a
// value past U+10FFFF).
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace tv
