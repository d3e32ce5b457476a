#pragma once
// How cells become terminal output, apart from the terminal itself: the
// colours of an attribute byte, the glyph a terminal can show for a cell
// character, and the runs of cells that changed between two screens.

#include <cstdint>
#include <vector>

#include "tv/screen/cell_buffer.h"

namespace tv {

// The colours of one attribute byte on a terminal. Colour numbers are the
// terminal's (ANSI order: 0 black, 1 red, 2 green, 3 yellow, 4 blue,
// 5 magenta, 6 cyan, 7 white, 8..15 their bright forms).
struct TTerminalColors {
    int fg = 7;
    int bg = 0;
    bool bold = false;       // bright foreground shown as bold (8 colours)
    bool reverse = false;    // monochrome: a light background
    bool underline = false;  // monochrome: the blue foreground
    friend bool operator==(const TTerminalColors&, const TTerminalColors&) = default;
};

// The terminal colour of a PC colour number 0..15 (mapped by meaning: PC 1
// blue is ANSI 4, PC 6 brown is ANSI 3, ...).
int AnsiColor(int pcColor);

// The colours of `attr` on a terminal with `colors` colours: 16 or more
// shows all 16 foregrounds and backgrounds (the high bit of the background
// gives its bright form); 8 shows bright foregrounds as bold and drops the
// background's high bit; 0 (monochrome) keeps only light-on-dark versus
// dark-on-light (reverse), bright (bold; dark grey is not bright) and the
// PC's underline colour.
TTerminalColors MapAttribute(TAttr attr, int colors);

// The character shown for a cell: `ch` itself when the terminal speaks
// UTF-8 and the character takes one column, else a plain ASCII stand-in
// (frames as '+', '-', '|', blocks and shades as '#', arrows as "^v<>",
// anything else as '?'). Control characters show as a blank.
char32_t TerminalGlyph(char32_t ch, bool utf8);

// The picture a terminal shows for `screen`: `size` cells (the screen cut or
// padded with blanks), every character one the terminal can show
// (TerminalGlyph). A wide character stays, followed by its kWideTail, where
// the terminal speaks UTF-8 and shows it two columns wide; elsewhere both
// its cells show '?'. A wide character without its tail, and a tail without
// its character, show as a blank.
TCellBuffer TerminalPicture(const TCellBuffer& screen, TPoint size, bool utf8);

// A horizontal run of cells to send: row y, columns x .. x + length - 1.
struct TCellRun {
    int x = 0;
    int y = 0;
    int length = 0;
    friend bool operator==(const TCellRun&, const TCellRun&) = default;
};

// The runs of cells of `next` that differ from `shown`, row by row, left to
// right; every cell of `next` when the sizes differ or `all` is set. A run
// holds a wide character whole: it never starts on a tail nor ends on the
// character before its tail.
std::vector<TCellRun> ChangedRuns(const TCellBuffer& shown, const TCellBuffer& next,
                                  bool all = false);

}  // namespace tv
