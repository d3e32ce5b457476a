/*
 * Lays out items in columns and turns clicks and keys into changes of two fields: sel, the item
 * under the cursor, and value, what is marked. The base class does the geometry, drawing and
 * input; the derived classes decide through Mark, Press and MovedTo what value means. Keys move
 * the cursor through MoveSel, which calls MovedTo and redraws, while Press only changes value and
 * leaves the redraw to its caller.
 */
#include "tv/controls/cluster.h"

#include <algorithm>

#include "tv/views/group.h"

namespace tv {

TCluster::TCluster(const TRect& bounds, std::vector<std::string> items)
    : TView(bounds), strings(std::move(items)) {
    options |= ofSelectable | ofFirstClick | ofPostProcess;
    state |= sfCursorVis;
    SetCursor(2, 0);
}

const TPalette& TCluster::GetPalette() const {
    static const TPalette palette{dpClusterNormal, dpClusterSelected, dpClusterShortcut,
                                  dpClusterShortcut, dpClusterDisabled};
    return palette;
}

int TCluster::Column(int item) const {
    const int h = std::max(size.y, 1);
    if (item < h)
        return 0;
    // Starting at -6 makes the first column come out at 0, as each new column adds the last width
    // plus 6: five cells of box and one blank. With height 2 and texts of 3, 5 and 4 cells, item 2
    // starts at 0 + 5 + 6 = 11.
    int col = -6;
    int width = 0;
    for (int i = 0; i <= item && i < Count(); ++i) {
        if (i % h == 0) {
            col += width + 6;
            width = 0;
        }
        width = std::max(width, CStrLen(strings[static_cast<std::size_t>(i)]));
    }
    return col;
}

int TCluster::Row(int item) const {
    return item % std::max(size.y, 1);
}

int TCluster::FindSel(TPoint p) const {
    if (!GetExtent().Contains(p))
        return -1;
    // Steps right one column at a time while the point is at or past the start of the next one.
    // Box, text and gap all belong to the item, and the last column reaches to the right edge. A
    // point below the last item of a short column gives -1.
    int i = 0;
    while (p.x >= Column(i + size.y) && i + size.y < Count()) i += size.y;
    const int s = i + p.y;
    return s < Count() ? s : -1;
}

void TCluster::DrawBox(const char32_t* icon, char32_t marker) {
    const bool disabled = GetState(sfDisabled);
    const TAttrPair normal = GetColor(disabled ? 0x0505 : 0x0301);
    const TAttrPair selected = GetColor(disabled ? 0x0505 : 0x0402);
    const int h = std::max(size.y, 1);
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer b(std::max(size.x, 1));
        b.MoveChar(0, U' ', static_cast<TAttr>(normal & 0xFF), size.x);
        for (int item = row; item < Count(); item += h) {
            const int col = Column(item);
            // Later columns start further right still, so the rest of the row can be skipped.
            if (col >= size.x)
                break;
            const TAttrPair colors = (item == sel && GetState(sfFocused)) ? selected : normal;
            const TAttr attr = static_cast<TAttr>(colors & 0xFF);
            for (int k = 0; k < 5; ++k) b.MoveChar(col + k, icon[k], attr, 1);
            if (Mark(item))
                b.PutChar(col + 2, marker);
            b.MoveCStr(col + 5, strings[static_cast<std::size_t>(item)], colors);
        }
        WriteBuf(0, row, size.x, 1, b);
    }
    // Puts the cursor on the mark cell; since this runs with each draw, changing sel and redrawing
    // is enough to move it.
    SetCursor(Column(sel) + 2, Row(sel));
}

void TCluster::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfFocused | sfActive))
        DrawView();
}

void TCluster::MoveSel(int item) {
    if (item < 0 || item >= Count())
        return;
    sel = item;
    // Called before the redraw, so a mark set by MovedTo shows at once.
    MovedTo(sel);
    DrawView();
}

void TCluster::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if ((options & ofSelectable) == 0 || GetState(sfDisabled))
        return;
    if (event.what == evMouseDown) {
        TEvent e = event;
        const int pressed = FindSel(MakeLocal(e.mouse.where));
        if (pressed >= 0) {
            // Sets sel directly instead of through MoveSel, which would make radio buttons mark
            // the item before the release.
            sel = pressed;  // the cursor moves; the item is pressed on release
            DrawView();
        }
        while (MouseEvent(e, evMouseMove | evMouseAuto)) {
        }
        if (pressed >= 0 && e.what == evMouseUp && FindSel(MakeLocal(e.mouse.where)) == pressed) {
            Press(pressed);
            DrawView();
        }
        ClearEvent(event);
        return;
    }
    if (event.what != evKeyDown)
        return;
    const int n = Count();
    // An empty cluster must leave here: the clamp below needs an upper bound that is not under 0.
    if (n == 0)
        return;
    const int h = std::max(size.y, 1);
    const bool focused = GetState(sfFocused);
    int s = std::clamp(sel, 0, n - 1);
    switch (event.keyDown.keyCode) {
        case kbUp:
            if (!focused)
                return;
            MoveSel(s > 0 ? s - 1 : n - 1);
            ClearEvent(event);
            return;
        case kbDown:
            if (!focused)
                return;
            MoveSel(s + 1 < n ? s + 1 : 0);
            ClearEvent(event);
            return;
        case kbRight:
            if (!focused)
                return;
            s += h;
            // Past the last column the cursor goes to the next row of the first. With height 3 and
            // 8 items, item 6 gives 9, then (9 + 1) % 3 = 1. The second test covers a single
            // column that is not full.
            if (s >= n) {
                s = (s + 1) % h;
                if (s >= n)
                    s = 0;
            }
            MoveSel(s);
            ClearEvent(event);
            return;
        case kbLeft:
            if (!focused)
                return;
            if (s > 0) {
                s -= h;
                if (s < 0) {
                    // The reverse of kbRight: from item 1 with height 3 and 8 items, s is -2 and
                    // becomes 9 - 2 - 1 = 6. If the last column is too short for that row, the
                    // last item is taken. Item 0 stays where it is.
                    s = ((n + h - 1) / h) * h + s - 1;
                    if (s >= n)
                        s = n - 1;
                }
            }
            MoveSel(s);
            ClearEvent(event);
            return;
        default:
            break;
    }
    // Plain hot letters reach an unfocused cluster only in the post-process
    // pass, after the focused control left the key.
    for (int i = 0; i < n; ++i) {
        if (IsHotKey(strings[static_cast<std::size_t>(i)], event, true)) {
            // If the focus is refused, neither sel nor value changes, but the key is still used
            // up.
            if (Focus()) {
                MoveSel(i);
                // For radio buttons MoveSel has already marked the item and this repeats it
                // without effect; for check boxes MovedTo does nothing, so the item is toggled
                // just once.
                Press(i);
                DrawView();
            }
            ClearEvent(event);
            return;
        }
    }
    if (focused && event.keyDown.charCode == U' ') {
        Press(s);
        DrawView();
        ClearEvent(event);
    }
}

void TCluster::GetData(TDataRecord& record) {
    // SetData reads the same 16-bit type back, so the two must change together.
    record.emplace_back(value);
}

void TCluster::SetData(TDataReader& reader) {
    value = reader.Next<std::uint16_t>();
    DrawView();
}

// --- TCheckBoxes ---

void TCheckBoxes::Draw() {
    static const char32_t icon[] = U" [ ] ";
    DrawBox(icon, U'X');
}

bool TCheckBoxes::Mark(int item) const {
    // Value 0x000A marks items 1 and 3. Only items 0 to 15 have a bit; later ones are never
    // marked, and Press ignores them.
    return item >= 0 && item < 16 && (value & (1u << item)) != 0;
}

void TCheckBoxes::Press(int item) {
    if (item >= 0 && item < 16)
        value = static_cast<std::uint16_t>(value ^ (1u << item));
}

// --- TRadioButtons ---

void TRadioButtons::Draw() {
    static const char32_t icon[] = U" ( ) ";
    DrawBox(icon, U'\u2022');
}

bool TRadioButtons::Mark(int item) const {
    return item == value;
}

void TRadioButtons::Press(int item) {
    if (item >= 0)
        value = static_cast<std::uint16_t>(item);
}

void TRadioButtons::MovedTo(int item) {
    Press(item);
}

void TRadioButtons::SetData(TDataReader& reader) {
    TCluster::SetData(reader);
    // The cursor starts on the marked item; with none marked, on the first.
    sel = value < Count() ? value : 0;
}

}  // namespace tv
