/*
 * Connects the editor to the screen: events change the editor, and Draw paints what it holds.
 * After typing, pasting or SetText, Update scrolls to the cursor before redrawing, because Draw
 * takes the first shown character as it finds it. Mouse handling redraws without Update, so that
 * the line can rest where the user scrolled it. Selecting or deselecting the view selects or
 * clears the whole text through SetState.
 */
#include "tv/controls/input_line.h"

#include <algorithm>

#include "tv/views/group.h"

namespace tv {

TInputLine::TInputLine(const TRect& bounds, int maxLen) : TView(bounds), editor_(maxLen) {
    options |= ofSelectable | ofFirstClick;
    state |= sfCursorVis;
    SetCursor(1, 0);
}

const TPalette& TInputLine::GetPalette() const {
    static const TPalette palette{dpInputNormal, dpInputNormal, dpInputSelected, dpInputArrows};
    return palette;
}

void TInputLine::Draw() {
    const bool focused = GetState(sfFocused);
    const TAttr color = static_cast<TAttr>(GetColor(focused ? 2 : 1) & 0xFF);
    const TAttr arrows = static_cast<TAttr>(GetColor(4) & 0xFF);
    const int inside = std::max(size.x - 2, 0);
    const auto& chars = editor_.Chars();
    const int first = editor_.FirstPos();
    // ShownCount reckons with at least one inner cell, so a line of two cells or fewer must be
    // kept from drawing text over its ends.
    const int shown = inside > 0 ? editor_.ShownCount(size.x) : 0;
    TDrawBuffer b(std::max(size.x, 1));
    b.MoveChar(0, U' ', color, size.x);
    const bool selected = GetState(sfSelected) && editor_.HasSelection();
    const TAttr sel = static_cast<TAttr>(GetColor(3) & 0xFF);
    int x = 1;
    for (int i = first; i < first + shown; ++i) {
        const char32_t ch = chars[static_cast<std::size_t>(i)];
        b.PutChar(x, ch);
        const int w = CharWidth(ch);
        if (selected && i >= editor_.SelStart() && i < editor_.SelEnd())
            for (int k = 0; k < w; ++k) b.PutAttribute(x + k, sel);
        x += w;
    }
    if (first > 0)
        b.MoveChar(0, glyph::kArrowLeft, arrows, 1);
    if (first + shown < editor_.Length())
        b.MoveChar(size.x - 1, glyph::kArrowRight, arrows, 1);
    WriteLine(0, 0, size.x, size.y, b);
    // The editor counts cells from the first shown character; the 1 added skips the left arrow's
    // cell.
    SetCursor(editor_.Cells(first, editor_.CursorPos()) + 1, 0);
}

void TInputLine::Update() {
    editor_.Scroll(size.x);
    if (editor_.InsertMode())
        NormalCursor();
    else
        BlockCursor();
    DrawView();
}

void TInputLine::SetText(std::string_view text) {
    editor_.SetText(text);
    editor_.SelectAll(GetState(sfSelected));
    Update();
}

void TInputLine::SelectAll(bool enable) {
    editor_.SelectAll(enable);
    editor_.Scroll(size.x);
    DrawView();
}

void TInputLine::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Tested for equality, not as bits, so a call with several flags at once leaves the selection
    // alone. A change of sfActive counts only while the line is selected.
    if (aState == sfSelected || (aState == sfActive && GetState(sfSelected)))
        SelectAll(enable);
    if (aState & sfFocused)
        DrawView();
}

void TInputLine::GetData(TDataRecord& record) {
    record.emplace_back(editor_.Text());
}

void TInputLine::SetData(TDataReader& reader) {
    SetText(reader.Next<std::string>());
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // Tested after the base class has had the event, so a change of selection made there counts.
    if (!GetState(sfSelected))
        return;
    if (event.what == evMouseDown) {
        TEvent e = event;
        TPoint m = MakeLocal(e.mouse.where);
        if (e.mouse.doubleClick) {
            SelectAll(true);
        } else if (m.x == 0 && editor_.FirstPos() > 0) {
            // A press on an end arrow scrolls while the button is held.
            do {
                // Calling Update here would scroll back to the cursor and undo the step.
                editor_.ScrollBy(-1, size.x);
                DrawView();
            } while (MouseEvent(e, evMouseAuto));
        } else if (m.x == size.x - 1 &&
                   editor_.FirstPos() + editor_.ShownCount(size.x) < editor_.Length()) {
            do {
                editor_.ScrollBy(1, size.x);
                DrawView();
            } while (MouseEvent(e, evMouseAuto));
        } else {
            editor_.MoveCursor(editor_.PositionAt(m.x, size.x), false);
            DrawView();
            while (MouseEvent(e, evMouseMove | evMouseAuto)) {
                m = MakeLocal(e.mouse.where);
                if (m.x < 1)
                    editor_.ScrollBy(-1, size.x);
                if (m.x >= size.x - 1)
                    editor_.ScrollBy(1, size.x);
                editor_.MoveCursor(editor_.PositionAt(std::clamp(m.x, 1, size.x - 1), size.x),
                                   true);
                DrawView();
            }
        }
        ClearEvent(event);
        return;
    }
    if (event.what == evPaste) {
        // Pasted text goes in as typed text.
        editor_.HandleKey(CharEvent(event.keyDown.charCode).keyDown);
        Update();
        // Consumed even when the text is full and the character was refused.
        ClearEvent(event);
        return;
    }
    if (event.what == evKeyDown && editor_.HandleKey(event.keyDown)) {
        Update();
        ClearEvent(event);
    }
}

}  // namespace tv
