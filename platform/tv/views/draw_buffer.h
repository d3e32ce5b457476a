#pragma once
// One row of cells that a view fills before writing it (WriteLine), and the
// text helpers the views share.
//
// Texts are UTF-8 strings; every code point takes one cell but the wide
// ones, which take two (cell_buffer.h). Widths and limits count cells; a
// wide character that does not fit whole into the room left is not written.
// In "control strings" a '~' switches between the normal and the shortcut attribute, so
// "~Q~uit" shows "Quit" with a highlighted Q (its hot letter).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tv/screen/cell_buffer.h"
#include "tv/screen/event.h"

namespace tv {

// A pair of attributes: low byte normal, high byte shortcut (for MoveCStr).
using TAttrPair = std::uint16_t;
inline TAttrPair MakeAttrPair(TAttr normal, TAttr shortcut) {
    return static_cast<TAttrPair>(normal | (shortcut << 8));
}

// What DecodeUtf8 makes of a byte that does not start a well-formed
// sequence (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate, a value past U+10FFFF): the byte itself as a Latin-1 character,
// or U+FFFD. Either way decoding goes on with the next byte, so no input
// crashes the decoder.
enum class TMalformedUtf8 { AsLatin1, AsReplacement };

// The code points of a UTF-8 string.
std::u32string DecodeUtf8(std::string_view text,
                          TMalformedUtf8 malformed = TMalformedUtf8::AsLatin1);
// The UTF-8 form of code points (U+FFFD for a surrogate or a value past
// U+10FFFF).
std::string EncodeUtf8(std::u32string_view text);
// Number of cells `text` takes.
int TextWidth(std::string_view text);
int TextWidth(std::u32string_view text);
// Number of cells a control string takes ('~' not counted).
int CStrLen(std::string_view text);
// The longest start of `text` that fits into `cells` cells (whole
// characters only).
std::string CutToWidth(std::string_view text, int cells);
// `text` when it fits into `cells` cells; else cut so that it fits with the
// mark kEllipsis at the cut: its start and the mark, or with keepEnd the
// mark and its end (blanks at the cut dropped). Nothing for no room.
std::string ShortenText(std::string_view text, int cells, bool keepEnd = false);
// The hot letter of a control string (the first character after a '~'),
// upper-cased for ASCII letters; 0 when there is none.
char32_t HotKey(std::string_view text);
// True when `event`'s key is Alt + the hot letter of `text`, or (when
// plainToo) the hot letter typed alone, in either case.
bool IsHotKey(std::string_view text, const TEvent& event, bool plainToo);

class TDrawBuffer {
  public:
    // A row of `width` blank cells in attribute 0x07 (a negative width: none).
    explicit TDrawBuffer(int width = 256);
    int Width() const { return static_cast<int>(cells_.size()); }

    // Each call writes from cell `indent` on; cells before the first or past
    // the last are left out, so any indent is safe. attr 0 keeps the
    // attributes already there (MoveChar, MoveStr), and so does ch 0 the
    // characters (MoveChar).
    void MoveChar(int indent, char32_t ch, TAttr attr, int count);
    // Writes `text`, at most maxWidth cells of it (-1: no limit). Returns
    // how many cells were taken, those left out before the first cell
    // included; the end of the buffer stops it.
    int MoveStr(int indent, std::string_view text, TAttr attr, int maxWidth = -1);
    // Writes a control string: normal attribute in the low byte of attrs,
    // the shortcut attribute in the high byte. Returns the cells taken (the
    // '~' not counted), as MoveStr.
    int MoveCStr(int indent, std::string_view text, TAttrPair attrs);
    // Copies `count` cells (characters and attributes).
    void MoveBuf(int indent, const TCell* cells, int count);
    // Sets the attribute, or the character, of one cell (a wide character:
    // of it and the next one, its tail).
    void PutAttribute(int indent, TAttr attr);
    void PutChar(int indent, char32_t ch);

    const TCell* Data() const { return cells_.data(); }
    // Cell i, which must lie in 0..Width() - 1.
    const TCell& operator[](int i) const { return cells_[static_cast<std::size_t>(i)]; }

  private:
    // The cell at column x, or nullptr when x is outside the buffer.
    TCell* CellAt(int x);
    // Writes one character from column x (its tail too when it is wide;
    // attr 0 keeps the attributes). Returns the cells it takes, 0 when it
    // does not fit before `limit` or the end of the buffer.
    int PutText(int x, char32_t ch, TAttr attr, int limit);

    std::vector<TCell> cells_;
};

// Box-drawing characters the views use.
namespace glyph {
inline constexpr char32_t kHorizontal = U'\u2500';         // ─
inline constexpr char32_t kVertical = U'\u2502';           // │
inline constexpr char32_t kTopLeft = U'\u250C';            // ┌
inline constexpr char32_t kTopRight = U'\u2510';           // ┐
inline constexpr char32_t kBottomLeft = U'\u2514';         // └
inline constexpr char32_t kBottomRight = U'\u2518';        // ┘
inline constexpr char32_t kTeeLeft = U'\u251C';            // ├
inline constexpr char32_t kTeeRight = U'\u2524';           // ┤
inline constexpr char32_t kDoubleHorizontal = U'\u2550';   // ═
inline constexpr char32_t kDoubleVertical = U'\u2551';     // ║
inline constexpr char32_t kDoubleTopLeft = U'\u2554';      // ╔
inline constexpr char32_t kDoubleTopRight = U'\u2557';     // ╗
inline constexpr char32_t kDoubleBottomLeft = U'\u255A';   // ╚
inline constexpr char32_t kDoubleBottomRight = U'\u255D';  // ╝
inline constexpr char32_t kLightShade = U'\u2591';         // ░ (desktop)
inline constexpr char32_t kMediumShade = U'\u2592';        // ▒ (scroll bar page)
inline constexpr char32_t kDarkShade = U'\u2593';          // ▓
inline constexpr char32_t kBlock = U'\u25A0';              // ■ (indicator, close icon)
inline constexpr char32_t kArrowUp = U'\u25B2';            // ▲
inline constexpr char32_t kArrowDown = U'\u25BC';          // ▼
inline constexpr char32_t kArrowLeft = U'\u25C4';          // ◄
inline constexpr char32_t kArrowRight = U'\u25BA';         // ►
inline constexpr char32_t kZoomIn = U'\u2191';             // ↑ (zoom icon)
inline constexpr char32_t kZoomOut = U'\u2195';            // ↕ (unzoom icon)
inline constexpr char32_t kLowerHalf = U'\u2584';          // ▄ (button shadow)
inline constexpr char32_t kUpperHalf = U'\u2580';          // ▀ (button shadow)
inline constexpr char32_t kEllipsis = U'\u2026';           // … (a text cut short)
}  // namespace glyph

// The attribute a shadow gives a cell: dark grey on black.
inline constexpr TAttr kShadowAttr = 0x08;

}  // namespace tv
