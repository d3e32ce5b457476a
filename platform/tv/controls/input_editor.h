#pragma once
// The editing state of a one-row input line, apart from its view: the text,
// the cursor, the selection, insert or overwrite mode, the maximum length and
// the first character shown (the text scrolls sideways when it is wider than
// the line).
//
// Positions count characters (code points), 0 .. Length(). The selection is
// the half-open range [SelStart(), SelEnd()); it is empty when both are
// equal. Typing replaces the selection; a character that would make the text
// longer than the maximum is refused (overwriting inside the text is always
// allowed). The line shows the text from FirstPos() in the cells between its
// two end cells, which hold the scroll arrows; on screen a wide character
// takes two cells (cell_buffer.h), so scrolling and the cursor's cell count
// cells. The cursor's character (a blank past the end of the text) always
// lies wholly inside the line: never under an arrow.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tv/screen/event.h"

namespace tv {

class TInputEditor {
  public:
    explicit TInputEditor(int maxLen) : maxLen_(maxLen < 0 ? 0 : maxLen) {}

    int MaxLen() const { return maxLen_; }
    // The text as UTF-8.
    std::string Text() const;
    const std::u32string& Chars() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }

    // Replaces the text (cut at the maximum length); the cursor goes to its
    // end and nothing is selected.
    void SetText(std::string_view utf8);

    int CursorPos() const { return cur_; }
    int FirstPos() const { return first_; }
    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }
    bool HasSelection() const { return selStart_ < selEnd_; }
    bool InsertMode() const { return insert_; }

    // Selects the whole text (cursor at its end), or nothing.
    void SelectAll(bool enable);

    // Handles an editing key: Left, Right, Home, End (with Shift: extending
    // the selection), Backspace, Del, Ins, Ctrl-Y, Ctrl-Left, Ctrl-Right and
    // printable characters. Returns false for every other key, which is left
    // to the line's owner (Enter, Tab, Esc, Up, Down, ...).
    bool HandleKey(const TKeyEvent& key);

    // Mouse: puts the cursor on text position `pos` (clamped to 0..Length());
    // with `extend` the selection runs from where the press began.
    void MoveCursor(int pos, bool extend);
    // The text position shown in cell `x` of a line `width` cells wide.
    int PositionAt(int x, int width) const;
    // Moves FirstPos so that the cursor's character lies wholly inside a
    // line `width` cells wide (the inside is width - 2 cells), and, when the
    // text's end is in view, as far left as keeps the line full.
    void Scroll(int width);
    // Scrolls by `delta` characters without moving past either end.
    void ScrollBy(int delta, int width);
    // The cells characters from .. to - 1 take.
    int Cells(int from, int to) const;
    // The characters from FirstPos() that fit whole into a line `width`
    // cells wide; text after them is hidden on the right.
    int ShownCount(int width) const;

  private:
    void DeleteSelection();
    void InsertChar(char32_t ch);
    void Deselect();
    void MoveTo(int pos, bool extend);

    std::u32string text_;
    int maxLen_;
    int cur_ = 0;
    int first_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
    int anchor_ = 0;
    bool insert_ = true;
};

}  // namespace tv
