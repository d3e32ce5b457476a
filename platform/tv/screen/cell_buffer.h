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

#include <cstdint>
#include <string>
#include <vector>

#include "tv/screen/geometry.h"

namespace tv {

using TAttr = std::uint8_t;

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

    // Row y as UTF-8 text, every cell one character (for tests and dumps).
    std::string RowText(int y) const;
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
