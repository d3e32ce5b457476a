/*
 * Shows a range of numbered items in one or more columns, filled downwards and then to the right,
 * and keeps one of them focused. Keys, mouse and scroll bars mostly end in FocusItem, which
 * updates the bars, scrolls topItem to keep the item in view and redraws. With one column the
 * horizontal bar drives indent, the sideways shift of the text; with several it moves the focus as
 * the vertical bar does. Changes of the bars come back as broadcasts, and comparing their values
 * with focused and indent stops the exchange from going round in circles.
 */
#include "tv/scrolling/list_viewer.h"

#include <algorithm>

#include "tv/views/group.h"

namespace tv {

namespace {

constexpr int kWheelItems = 3;
constexpr char kEmptyText[] = "<empty>";

const TPalette& ListViewerPalette() {
    static const TPalette palette{dpListNormal, dpListNormal, dpListFocused, dpListSelected,
                                  dpListDivider};
    return palette;
}

}  // namespace

TListViewer::TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar,
                         TScrollBar* aVScrollBar)
    : TView(bounds),
      numCols(std::max(1, aNumCols)),
      hScrollBar(aHScrollBar),
      vScrollBar(aVScrollBar) {
    options |= ofSelectable | ofFirstClick;
    eventMask |= evBroadcast | evMouseWheel;
    // During construction the virtual GetText resolves to this class's empty version, so the text
    // widths of a derived list count only from a later UpdateBars, such as the one in SetRange.
    UpdateBars();
}

const TPalette& TListViewer::GetPalette() const {
    return ListViewerPalette();
}

std::string TListViewer::GetText(int, int) {
    return {};
}

// By default the focused item also counts as selected, which keeps it marked in Draw while the
// list is not active.
bool TListViewer::IsSelected(int item) {
    return item == focused;
}

int TListViewer::ColumnWidth() const {
    return std::max(1, size.x / numCols);
}

int TListViewer::PageItems() const {
    return std::max(1, size.y) * numCols;
}

int TListViewer::ItemAt(TPoint local) const {
    if (local.x < 0 || local.y < 0 || local.x >= size.x || local.y >= size.y)
        return -1;
    // The division may leave spare cells, which belong to the last column: 80 cells in 3 columns
    // give a width of 26, and x = 79 would be column 3 without the limit.
    const int col = std::min(local.x / ColumnWidth(), numCols - 1);
    // With topItem 10, 5 rows and columns 10 wide, the point (12, 2) is item 10 + 5 + 2 = 17. The
    // result may lie past the last item, so callers compare it with range.
    return topItem + col * size.y + local.y;
}

void TListViewer::DropLostBars() {
    DropLostScrollBars(Owner(), hScrollBar, vScrollBar);
}

void TListViewer::UpdateBars() {
    DropLostBars();
    const int last = std::max(0, range - 1);
    const int rows = std::max(1, size.y);
    if (vScrollBar != nullptr) {
        // In one column a page is a row short of the view, so one item of the old page stays
        // visible.
        const int page = numCols == 1 ? std::max(1, rows - 1) : PageItems();
        vScrollBar->SetParams(focused, 0, last, page, 1);
    }
    if (hScrollBar == nullptr)
        return;
    if (numCols > 1) {
        // Here the arrow step is a whole column of items.
        hScrollBar->SetParams(focused, 0, last, PageItems(), rows);
        return;
    }
    // One column: the bar scrolls the text sideways as far as the widest
    // item needs.
    const int textWidth = std::max(1, size.x - 1);
    int widest = 0;
    // This asks for the text of every item, so each call costs time in proportion to range.
    for (int i = 0; i < range; ++i) widest = std::max(widest, TextWidth(GetText(i, 255)));
    // With 20 cells and a widest item of 50, the text area is 19, the bar runs from 0 to 31 and a
    // page is 18.
    hScrollBar->SetParams(indent, 0, std::max(0, widest - textWidth), std::max(1, textWidth - 1),
                          1);
    // Read back so that indent agrees with the value the bar holds under its new limits.
    indent = hScrollBar->value;
}

void TListViewer::SetRange(int aRange) {
    range = std::max(0, aRange);
    // A focus lost by shrinking goes to the first item, not the nearest one left. An empty list
    // keeps focused at 0, so other code must test range before using it.
    if (focused >= range)
        focused = 0;
    if (topItem >= range)
        topItem = 0;
    UpdateBars();
    FocusItem(focused);
}

// Does not check item against range; FocusItemNum is the clamping way in.
void TListViewer::FocusItem(int item) {
    DropLostBars();
    // Set before the bars are touched: a cmScrollBarChanged that arrives during SetValue then
    // finds the bar equal to focused and does not focus again.
    focused = item;
    if (vScrollBar != nullptr)
        vScrollBar->SetValue(item);
    if (hScrollBar != nullptr && numCols > 1)
        hScrollBar->SetValue(item);
    const int rows = std::max(1, size.y);
    if (numCols == 1) {
        // Scrolls no further than needed: with 5 rows and topItem 0, item 7 makes topItem 3, and
        // items 3 to 7 show.
        if (item < topItem)
            topItem = item;
        else if (item >= topItem + rows)
            topItem = item - rows + 1;
    } else {
        // Scrolls by whole columns, with topItem on a multiple of rows. With 5 rows, 3 columns and
        // topItem 0, item 17 gives 17 - 2 - 10 = 5, so it stands in the last column.
        if (item < topItem)
            topItem = item - item % rows;
        else if (item >= topItem + PageItems())
            topItem = item - item % rows - rows * (numCols - 1);
    }
    topItem = std::max(0, topItem);
    DrawView();
}

void TListViewer::FocusItemNum(int item) {
    // With an empty range the upper limit would be -1, below the lower one, which std::clamp does
    // not allow.
    if (range <= 0)
        return;
    FocusItem(std::clamp(item, 0, range - 1));
}

// The broadcast carries the list but not the item number, so a receiver has to read it from
// focused.
void TListViewer::SelectItem(int) {
    if (Owner() != nullptr)
        Message(Owner(), evBroadcast, cmListItemSelected, this);
}

void TListViewer::ChangeBounds(const TRect& bounds) {
    // The new size must be in place first, because the bar pages and the scrolling are worked out
    // from it.
    SetBounds(bounds);
    UpdateBars();
    FocusItem(focused);
}

void TListViewer::Draw() {
    const bool active = GetState(sfSelected) && GetState(sfActive);
    const TAttr normal = MapColor(active ? 1 : 2);
    const TAttr focusedColor = MapColor(3);
    const TAttr selectedColor = MapColor(4);
    const TAttr divider = MapColor(5);
    const int colWidth = ColumnWidth();
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer b(std::max(1, size.x));
        for (int col = 0; col < numCols; ++col) {
            const int x0 = col * colWidth;
            // Columns are at least one cell wide, so a view with fewer cells than columns runs out
            // of room here.
            if (x0 >= size.x)
                break;
            const bool last = col == numCols - 1;
            const int width = last ? size.x - x0 : colWidth;
            const int item = topItem + col * size.y + row;
            TAttr color = normal;
            if (active && item == focused && range > 0) {
                color = focusedColor;
                SetCursor(x0 + 1, row);
            } else if (item < range && IsSelected(item)) {
                color = selectedColor;
            }
            b.MoveChar(x0, U' ', color, width);
            // One cell goes to the leading blank and, except in the last column, one to the
            // divider: a column of 26 leaves 24 for text.
            const int textWidth = width - 1 - (last ? 0 : 1);
            if (item < range && textWidth > 0) {
                // The text scrolled sideways by `indent` cells; a wide
                // character cut by the left edge leaves a blank.
                std::u32string text = DecodeUtf8(GetText(item, textWidth + indent));
                std::size_t drop = 0;
                int dropped = 0;
                while (drop < text.size() && dropped < indent) dropped += CharWidth(text[drop++]);
                text.erase(0, drop);
                // With indent 1 and a wide character first, two cells are dropped; the blank makes
                // up for the extra one and keeps the rest in its column.
                if (dropped > indent)
                    text.insert(text.begin(), U' ');
                b.MoveStr(x0 + 1, EncodeUtf8(text), color, textWidth);
            } else if (range == 0 && item == 0 && textWidth > 0) {
                b.MoveStr(x0 + 1, kEmptyText, normal, textWidth);
            }
            if (!last)
                b.MoveChar(x0 + width - 1, glyph::kVertical, divider, 1);
        }
        WriteLine(0, row, size.x, 1, b);
    }
}

void TListViewer::ShowBars() {
    ShowScrollBars(Owner(), hScrollBar, vScrollBar, GetState(sfActive) && GetState(sfVisible));
}

void TListViewer::SetState(std::uint16_t aState, bool enable) {
    // The base call comes first because ShowBars and Draw read the new state.
    TView::SetState(aState, enable);
    if ((aState & (sfSelected | sfActive | sfVisible)) != 0) {
        ShowBars();
        DrawView();
    }
}

void TListViewer::TrackMouse(TEvent& event) {
    // Saved now because the loop below reuses event for the later mouse events.
    const bool doubleClick = event.mouse.doubleClick;
    const int pressed = ItemAt(MakeLocal(event.mouse.where));
    if (pressed >= 0 && pressed < range)
        FocusItem(pressed);
    // The focus follows the mouse; above or below the list it scrolls one
    // item at a time.
    while (MouseEvent(event, evMouseMove | evMouseAuto)) {
        const TPoint p = MakeLocal(event.mouse.where);
        int item = -1;
        if (p.y < 0)
            item = focused - 1;
        else if (p.y >= size.y)
            item = focused + 1;
        else
            item = ItemAt(p);
        if (item >= 0 && item < range && item != focused)
            FocusItem(item);
    }
    // A double click chooses only if the focus is still on the item first pressed. On an empty
    // list both numbers can be 0, and the range test stops the choice.
    if (doubleClick && pressed == focused && focused < range)
        SelectItem(focused);
}

void TListViewer::HandleEvent(TEvent& event) {
    DropLostBars();
    TView::HandleEvent(event);
    switch (event.what) {
        case evMouseDown:
            TrackMouse(event);
            ClearEvent(event);
            break;
        case evMouseWheel:
            if (MouseInView(event.mouse.where)) {
                const std::uint8_t w = event.mouse.wheel;
                const int step = w == mwUp || w == mwLeft ? -1 : 1;
                if (!SidewaysWheel(w)) {
                    FocusItemNum(focused + step * kWheelItems);
                } else if (numCols > 1) {
                    FocusItemNum(focused + step * size.y);  // a column
                } else if (hScrollBar != nullptr) {
                    hScrollBar->SetValue(hScrollBar->value + step * kWheelItems);
                    // A broadcast from SetValue may already have updated indent and redrawn the
                    // list; then nothing is left to do.
                    if (hScrollBar->value != indent) {
                        indent = hScrollBar->value;
                        DrawView();
                    }
                }
                ClearEvent(event);
            }
            break;
        case evKeyDown: {
            // Both forms are tested because a typed space may arrive as plain 0x20, without the
            // scan code that kbSpace has.
            if (event.keyDown.keyCode == kbSpace || event.keyDown.charCode == U' ') {
                if (range > 0)
                    SelectItem(focused);
                ClearEvent(event);
                break;
            }
            if (range <= 0)
                break;
            const int rows = std::max(1, size.y);
            int item = focused;
            switch (event.keyDown.keyCode) {
                case kbUp:
                    item = focused - 1;
                    break;
                case kbDown:
                    item = focused + 1;
                    break;
                case kbRight:
                case kbLeft:
                    if (numCols > 1) {
                        // One column sideways keeps the row. A step past either end is clamped
                        // below: from item 3 with 5 rows, Left gives -2 and so item 0.
                        item = focused + (event.keyDown.keyCode == kbRight ? rows : -rows);
                    } else if (hScrollBar != nullptr) {
                        hScrollBar->HandleKey(event.keyDown.keyCode);
                        if (hScrollBar->value != indent) {
                            indent = hScrollBar->value;
                            DrawView();
                        }
                        ClearEvent(event);
                        return;
                    } else {
                        return;
                    }
                    break;
                case kbPgDn:
                    item = focused + PageItems();
                    break;
                case kbPgUp:
                    item = focused - PageItems();
                    break;
                case kbEnd:
                case kbCtrlPgDn:
                    item = range - 1;
                    break;
                case kbHome:
                case kbCtrlPgUp:
                    item = 0;
                    break;
                default:
                    // Keys the list has no use for leave without ClearEvent, so other views can
                    // still handle them.
                    return;
            }
            FocusItemNum(item);
            ClearEvent(event);
            break;
        }
        case evBroadcast:
            if ((options & ofSelectable) != 0 && event.message.command == cmScrollBarClicked &&
                (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
                Select();
            } else if (event.message.command == cmScrollBarChanged) {
                // The null test matters because a broadcast without an infoPtr would equal a
                // missing bar.
                if (event.message.infoPtr == vScrollBar && vScrollBar != nullptr &&
                    vScrollBar->value != focused) {
                    FocusItemNum(vScrollBar->value);
                } else if (event.message.infoPtr == hScrollBar && hScrollBar != nullptr) {
                    if (numCols > 1) {
                        if (hScrollBar->value != focused)
                            FocusItemNum(hScrollBar->value);
                    } else if (hScrollBar->value != indent) {
                        indent = hScrollBar->value;
                        DrawView();
                    }
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace tv
