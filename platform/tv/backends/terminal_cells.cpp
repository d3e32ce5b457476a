/*
 * Turns screen cells into what a terminal can show and works out which of them must be sent.
 * TerminalPicture cuts or pads a screen to the terminal's size and passes narrow characters
 * through TerminalGlyph, which falls back to ASCII; ChangedRuns then compares two buffers, such as
 * the picture already shown and the next one. MapAttribute handles colours separately, one
 * attribute byte at a time. The functions keep no state, but glyph widths come from wcwidth and so
 * depend on the locale in force.
 */
#include "tv/backends/terminal_cells.h"

#include <algorithm>
#include <cwchar>

namespace tv {

int AnsiColor(int pcColor) {
    // PC order black, blue, green, cyan, red, magenta, brown, grey.
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // The low three bits pick the hue and bit 3, brightness, passes through: 14 gives kAnsi[6] + 8
    // = 11. Masking keeps the result within 0..15 for other inputs too.
    return kAnsi[pcColor & 7] + (pcColor & 8);
}

// For example 0x1F (bright white on blue) gives fg 15, bg 4 with 16 colours; fg 7, bg 4 and bold
// with 8; and plain bold text on a monochrome terminal. Any count below 8 is treated as
// monochrome.
TTerminalColors MapAttribute(TAttr attr, int colors) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x0F;
    TTerminalColors out;
    if (colors >= 16) {
        out.fg = AnsiColor(fg);
        out.bg = AnsiColor(bg);
    } else if (colors >= 8) {
        out.fg = AnsiColor(fg & 7);
        out.bg = AnsiColor(bg & 7);
        out.bold = (fg & 8) != 0;
    } else {
        // Monochrome: a light background reads as reverse video; the PC's
        // monochrome adapter underlines the blue foreground. Dark grey is
        // no brighter than the normal text (never bold).
        out.fg = 7;
        out.bg = 0;
        // Black on any coloured background also reverses, since it would otherwise look like
        // ordinary light text: 0x30 reverses, 0x1F does not.
        out.reverse = (bg & 7) == 7 || ((bg & 7) != 0 && (fg & 7) == 0);
        out.bold = (fg & 8) != 0 && fg != 8;
        // Needs `reverse` settled first: 0x71, blue on grey, is reversed without an underline.
        out.underline = !out.reverse && (fg & 7) == 1;
    }
    return out;
}

namespace {

char32_t AsciiStandIn(char32_t ch) {
    if (ch >= 0x2500 && ch <= 0x257F) {
        // Box drawing: the light and heavy horizontals and verticals, the
        // double ones, and everything else (corners, tees, crosses).
        switch (ch) {
            case 0x2500:
            case 0x2501:
            case 0x2504:
            case 0x2505:
            case 0x2508:
            case 0x2509:
            case 0x254C:
            case 0x254D:
            case 0x2550:
                return U'-';
            case 0x2502:
            case 0x2503:
            case 0x2506:
            case 0x2507:
            case 0x250A:
            case 0x250B:
            case 0x254E:
            case 0x254F:
            case 0x2551:
                return U'|';
            default:
                return U'+';
        }
    }
    if (ch >= 0x2580 && ch <= 0x259F)
        return U'#';  // blocks and shades
    switch (ch) {
        case 0x25B2:
        case 0x25B4:
        case 0x2191:
            return U'^';
        case 0x25BC:
        case 0x25BE:
        case 0x2193:
            return U'v';
        case 0x25C4:
        case 0x25C0:
        case 0x2190:
            return U'<';
        case 0x25BA:
        case 0x25B6:
        case 0x2192:
            return U'>';
        case 0x2022:
        case 0x25CF:
        case 0x2219:
        case 0x00B7:
            return U'*';
        case 0x00A0:
            return U' ';
        default:
            return U'?';
    }
}

}  // namespace

// The tests run in order: controls are blanked first because sent raw they could move the cursor
// or start a sequence, and ASCII returns before any locale question arises.
char32_t TerminalGlyph(char32_t ch, bool utf8) {
    if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0))
        return U' ';
    if (ch < 0x7F)
        return ch;
    if (!utf8)
        return AsciiStandIn(ch);
    // Surrogates and values past the Unicode range have no valid UTF-8 form.
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return U'?';
    // A cell is one column wide: wide and combining characters would shift
    // every cell after them.
    if (::wcwidth(static_cast<wchar_t>(ch)) != 1)
        return AsciiStandIn(ch);
    return ch;
}

TCellBuffer TerminalPicture(const TCellBuffer& screen, TPoint size, bool utf8) {
    TCellBuffer out(size.x, size.y);
    const int w = std::min(size.x, screen.Width());
    const int h = std::min(size.y, screen.Height());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            TCell cell = screen.At(x, y);
            // A complete pair skips its tail with ++x below, so a tail met here has no wide
            // character in front of it.
            if (cell.ch == kWideTail) {
                cell.ch = U' ';  // its character, if any, wrote it already
            } else if (CharWidth(cell.ch) == 2) {
                // Testing against w as well blanks a wide character whose tail is cut off by the
                // right edge.
                if (x + 1 < w && screen.At(x + 1, y).ch == kWideTail) {
                    TCell tail = screen.At(x + 1, y);
                    // The locale must agree on two columns; if not, two '?' fill the pair so that
                    // later cells keep their columns.
                    const bool shown = utf8 && ::wcwidth(static_cast<wchar_t>(cell.ch)) == 2;
                    tail.ch = shown ? kWideTail : U'?';
                    if (!shown)
                        cell.ch = U'?';
                    out.Put(x, y, cell);
                    out.Put(x + 1, y, tail);
                    ++x;
                    continue;
                }
                cell.ch = U' ';
            } else {
                cell.ch = TerminalGlyph(cell.ch, utf8);
            }
            out.Put(x, y, cell);
        }
    }
    return out;
}

std::vector<TCellRun> ChangedRuns(const TCellBuffer& shown, const TCellBuffer& next, bool all) {
    std::vector<TCellRun> runs;
    // Different sizes must take this path: the comparison below reads `shown` at coordinates of
    // `next`.
    const bool whole = all || shown.Width() != next.Width() || shown.Height() != next.Height();
    for (int y = 0; y < next.Height(); ++y) {
        if (whole) {
            if (next.Width() > 0)
                runs.push_back({0, y, next.Width()});
            continue;
        }
        int x = 0;
        while (x < next.Width()) {
            if (shown.At(x, y) == next.At(x, y)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < next.Width() && !(shown.At(x, y) == next.At(x, y))) ++x;
            // A wide character goes out whole, with its tail.
            if (start > 0 && next.At(start, y).ch == kWideTail)
                --start;
            int end = x;
            // If only the character at column 4 changed and its tail at 5 did not, the run grows
            // from length 1 to 2.
            if (end < next.Width() && next.At(end, y).ch == kWideTail)
                ++end;
            runs.push_back({start, y, end - start});
            // Resumes after the added tail, so that cell is not looked at twice.
            x = end;
        }
    }
    return runs;
}

}  // namespace tv
