/*
 * Edits a line of text held as UTF-32, so that one index is one character, and works out which
 * part of it fits on screen. Keys come in through HandleKey and mouse positions through
 * MoveCursor; both keep the cursor and the selection within 0..Length(). Typing and cursor keys do
 * not scroll, so the caller runs Scroll with the line's width after them. Widths are summed in
 * cells and positions in characters, with CharWidth linking the two.
 */
#include "tv/controls/input_editor.h"

#include <algorithm>

#include "tv/views/draw_buffer.h"

namespace tv {

std::string TInputEditor::Text() const {
    return EncodeUtf8(text_);
}

void TInputEditor::SetText(std::string_view utf8) {
    text_ = DecodeUtf8(utf8);
    if (Length() > maxLen_)
        text_.resize(static_cast<std::size_t>(maxLen_));
    // The cursor may now lie far to the right of the first shown character, so Scroll has to run
    // before the next drawing.
    cur_ = Length();
    first_ = 0;
    Deselect();
}

void TInputEditor::SelectAll(bool enable) {
    cur_ = Length();
    if (enable) {
        selStart_ = 0;
        selEnd_ = Length();
        anchor_ = 0;
    } else {
        Deselect();
    }
}

void TInputEditor::Deselect() {
    selStart_ = selEnd_ = anchor_ = cur_;
}

void TInputEditor::MoveTo(int pos, bool extend) {
    pos = std::clamp(pos, 0, Length());
    if (!extend) {
        cur_ = pos;
        Deselect();
        return;
    }
    // A new selection is anchored at the old cursor, so this must come before cur_ changes:
    // Shift-Left from 5 sets the anchor to 5 and selects [4, 5), and a second one keeps the anchor
    // and selects [3, 5).
    if (!HasSelection())
        anchor_ = cur_;
    cur_ = pos;
    selStart_ = std::min(anchor_, cur_);
    selEnd_ = std::max(anchor_, cur_);
}

void TInputEditor::MoveCursor(int pos, bool extend) {
    pos = std::clamp(pos, 0, Length());
    // The press sets the anchor and the drag calls after it reuse it, so dragging to either side
    // selects from the same point.
    if (!extend)
        anchor_ = pos;
    cur_ = pos;
    selStart_ = std::min(anchor_, cur_);
    selEnd_ = std::max(anchor_, cur_);
}

void TInputEditor::DeleteSelection() {
    if (!HasSelection())
        return;
    text_.erase(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selEnd_ - selStart_));
    cur_ = selStart_;
    Deselect();
}

void TInputEditor::InsertChar(char32_t ch) {
    // Deleting first makes room, so typing over a selection works even in a full text. In
    // overwrite mode at the text's end the character is appended, and there the maximum applies.
    DeleteSelection();
    if (!insert_ && cur_ < Length()) {
        text_[static_cast<std::size_t>(cur_)] = ch;
        ++cur_;
    } else if (Length() < maxLen_) {
        text_.insert(text_.begin() + cur_, ch);
        ++cur_;
    }
    Deselect();
}

namespace {

bool IsWordChar(char32_t ch) {
    return ch != U' ';
}

}  // namespace

bool TInputEditor::HandleKey(const TKeyEvent& key) {
    const bool shift = (key.controlKeyState & kbShift) != 0;
    switch (key.keyCode) {
        case kbLeft:
            MoveTo(cur_ - 1, shift);
            return true;
        case kbRight:
            MoveTo(cur_ + 1, shift);
            return true;
        case kbHome:
            MoveTo(0, shift);
            return true;
        case kbEnd:
            MoveTo(Length(), shift);
            return true;
        case kbCtrlLeft: {
            // Blanks are skipped first, then the word before them: in "ab  cd" the cursor goes
            // from 6 to 4, and from 4 to 0.
            int p = cur_;
            while (p > 0 && !IsWordChar(text_[static_cast<std::size_t>(p - 1)])) --p;
            while (p > 0 && IsWordChar(text_[static_cast<std::size_t>(p - 1)])) --p;
            MoveTo(p, shift);
            return true;
        }
        case kbCtrlRight: {
            int p = cur_;
            while (p < Length() && IsWordChar(text_[static_cast<std::size_t>(p)])) ++p;
            while (p < Length() && !IsWordChar(text_[static_cast<std::size_t>(p)])) ++p;
            MoveTo(p, shift);
            return true;
        }
        case kbBack:
            if (HasSelection()) {
                DeleteSelection();
            } else if (cur_ > 0) {
                text_.erase(static_cast<std::size_t>(cur_ - 1), 1);
                --cur_;
                Deselect();
            }
            return true;
        case kbDel:
            if (HasSelection()) {
                DeleteSelection();
            } else if (cur_ < Length()) {
                text_.erase(static_cast<std::size_t>(cur_), 1);
                Deselect();
            }
            return true;
        case kbIns:
            insert_ = !insert_;
            return true;
        case kbCtrlY:
            text_.clear();
            cur_ = 0;
            first_ = 0;
            Deselect();
            return true;
        default:
            break;
    }
    // Printable characters: anything from a blank up that is not Del (127)
    // and carries no Ctrl or Alt.
    if (key.charCode >= U' ' && key.charCode != 0x7F &&
        (key.controlKeyState & (kbCtrlShift | kbAltShift)) == 0) {
        InsertChar(key.charCode);
        return true;
    }
    return false;
}

int TInputEditor::Cells(int from, int to) const {
    int n = 0;
    for (int i = std::max(from, 0); i < std::min(to, Length()); ++i)
        n += CharWidth(text_[static_cast<std::size_t>(i)]);
    return n;
}

int TInputEditor::ShownCount(int width) const {
    const int inside = std::max(width - 2, 1);
    int i = first_;
    int used = 0;
    while (i < Length() && used + CharWidth(text_[static_cast<std::size_t>(i)]) <= inside)
        used += CharWidth(text_[static_cast<std::size_t>(i++)]);
    return i - first_;
}

int TInputEditor::PositionAt(int x, int width) const {
    (void)width;
    // The character whose cells hold x (the line's first inner cell is 1).
    int pos = first_;
    // A press in cell 0 gives first_, and one beyond the last character gives Length().
    int cell = 1;
    while (pos < Length()) {
        const int w = CharWidth(text_[static_cast<std::size_t>(pos)]);
        if (x < cell + w)
            break;
        cell += w;
        ++pos;
    }
    return std::clamp(pos, 0, Length());
}

void TInputEditor::Scroll(int width) {
    // With width 10 the inside is 8 cells: for 12 narrow characters and the cursor at 12, first_
    // stops at 5, where 7 characters and the cursor's blank fill the line.
    const int inside = std::max(width - 2, 1);
    if (first_ > cur_)
        first_ = cur_;
    // The cells up to the cursor and the cursor's own character must fit.
    const int cursorWidth = cur_ < Length() ? CharWidth(text_[static_cast<std::size_t>(cur_)]) : 1;
    while (first_ < cur_ && Cells(first_, cur_) + cursorWidth > inside) ++first_;
    // Keep the line full when text was deleted at the end: show more on the
    // left while the rest of the text and the blank after it still fit.
    while (first_ > 0 && Cells(first_ - 1, Length()) + 1 <= inside) --first_;
}

void TInputEditor::ScrollBy(int delta, int width) {
    // The cursor stays where it is, even out of view. No blank is reserved at the end, so 12
    // narrow characters in width 10 let first_ reach 4, not 5 as in Scroll.
    const int inside = std::max(width - 2, 1);
    // The furthest start: the last characters fill the line.
    int most = Length();
    while (most > 0 && Cells(most - 1, Length()) <= inside) --most;
    first_ = std::clamp(first_ + delta, 0, most);
}

}  // namespace tv
