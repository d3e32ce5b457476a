/*
 * Draws a menu bar and its drop-down boxes and runs the loop in which the user moves through them.
 * The bar's HandleEvent turns keys, presses and cmMenu into a call of OpenAt, which puts a box
 * into the bar's owner, lets RunBox read events until the box ends, and then acts on the reason it
 * ended. A chosen command is queued with PutEvent, not carried out here. Both views share
 * `selected`, the highlighted item or -1; on the bar it also decides, through FirstShown, which
 * items are scrolled into sight, so drawing and mouse hits agree.
 */
#include "tv/menus/menu_view.h"

#include <algorithm>

#include "tv/views/group.h"

namespace tv {

namespace {
// A submenu counts as enabled unless it is marked disabled itself; its command number is not
// consulted.
bool ItemEnabled(const TMenuItem& item) {
    if (item.IsSeparator() || item.disabled)
        return false;
    return item.isSubMenu || TView::CommandEnabled(item.command);
}

// Searches depth first and returns the first match, so of two items with the same key the earlier
// one wins. A submenu's own key is not compared, and a disabled item is still returned: the caller
// checks that. The pointer leads into `items` and is good only while they stay unchanged.
const TMenuItem* FindKeyIn(const std::vector<TMenuItem>& items, std::uint16_t keyCode) {
    for (const auto& item : items) {
        if (item.IsSeparator())
            continue;
        if (item.isSubMenu) {
            if (const TMenuItem* found = FindKeyIn(item.items, keyCode))
                return found;
        } else if (item.keyCode != kbNoKey && item.keyCode == keyCode) {
            return &item;
        }
    }
    return nullptr;
}

char32_t Upper(char32_t c) {
    // Only ASCII letters are folded; other characters have to match as they are.
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

// What ended a run of an open menu box.
enum class BoxEnd { kCommand, kLeft, kRight, kClose, kBarItem };
}  // namespace

TMenuView::TMenuView(const TRect& bounds, TMenu aMenu) : TView(bounds), menu(std::move(aMenu)) {
    eventMask |= evBroadcast;
}

const TPalette& TMenuView::GetPalette() const {
    return MenuPalette();
}

const TMenuItem* TMenuView::FindKey(std::uint16_t keyCode) const {
    return FindKeyIn(menu.items, keyCode);
}

// Finds disabled items too, so callers test ItemEnabled before running one. Zero, the character of
// a key that types nothing, is turned away before the search.
int TMenuView::FindHotLetter(char32_t ch) const {
    ch = Upper(ch);
    if (ch == 0)
        return -1;
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const auto& item = menu.items[i];
        if (!item.IsSeparator() && HotKey(item.name) == ch)
            return static_cast<int>(i);
    }
    return -1;
}

// The low byte colours the plain text and the high byte the hot letter. The disabled pairs hold
// the same palette index twice, so their hot letter does not stand out.
TAttrPair TMenuView::ItemColors(int index) const {
    const bool enabled = ItemEnabled(menu.items[static_cast<std::size_t>(index)]);
    if (index == selected)
        return GetColor(enabled ? 0x0604 : 0x0505);
    return GetColor(enabled ? 0x0301 : 0x0202);
}

std::uint16_t TMenuView::GetHelpCtx() {
    // The help context follows the highlight; with nothing highlighted the view's own one applies.
    if (selected >= 0 && selected < static_cast<int>(menu.items.size()))
        return menu.items[static_cast<std::size_t>(selected)].helpCtx;
    return helpCtx;
}

// --- TMenuBar ---

TMenuBar::TMenuBar(const TRect& bounds, TMenu aMenu) : TMenuView(bounds, std::move(aMenu)) {
    growMode = gfGrowHiX;
    // The bar sees keys before the focused view does, so its shortcuts and Alt letters work
    // wherever the focus is.
    options |= ofPreProcess;
}

int TMenuBar::ItemWidth(int index) const {
    // One blank on either side of the name; Draw writes the name at the second cell.
    return CStrLen(menu.items[static_cast<std::size_t>(index)].name) + 2;
}

// The last item that fits when the bar is scrolled to `first`. With widths 6, 6 and 8 from column
// 1, a bar of 21 cells shows all three. At 20 cells the last column is reserved, the third item
// would end at 21, past the limit of 19, and the result is 1.
int TMenuBar::LastShown(int first) const {
    const int n = static_cast<int>(menu.items.size());
    int end = 1;
    for (int i = first; i < n; ++i)
        if (!menu.items[static_cast<std::size_t>(i)].IsSeparator())
            end += ItemWidth(i);
    if (end <= size.x)
        return n - 1;
    // Not all fit: the last column is kept for the mark.
    int x = 1;
    // Stays at first - 1, an empty range, when not even the first item fits.
    int last = first - 1;
    for (int i = first; i < n; ++i) {
        if (menu.items[static_cast<std::size_t>(i)].IsSeparator()) {
            // Separators take no cells on the bar, so they never stop the count.
            last = i;
            continue;
        }
        if (x + ItemWidth(i) > size.x - 1)
            break;
        x += ItemWidth(i);
        last = i;
    }
    return last;
}

// Updates first_ although it is const: the scroll is settled whenever it is asked for. It moves
// only as far as needed to show `selected`, starting from the previous scroll so that the bar does
// not jump, and it returns to 0 once nothing is highlighted.
int TMenuBar::FirstShown() const {
    if (selected < 0) {
        first_ = 0;
        return first_;
    }
    // The clamp handles a selection left of the scrolled part. The loop after it handles one to
    // the right, and stops at the selected item even if that is wider than the bar.
    first_ = std::clamp(first_, 0, selected);
    while (first_ < selected && LastShown(first_) < selected) ++first_;
    return first_;
}

bool TMenuBar::HiddenBefore() const {
    const int first = FirstShown();
    for (int i = 0; i < first; ++i)
        if (!menu.items[static_cast<std::size_t>(i)].IsSeparator())
            return true;
    return false;
}

bool TMenuBar::HiddenAfter() const {
    const int n = static_cast<int>(menu.items.size());
    for (int i = LastShown(FirstShown()) + 1; i < n; ++i)
        if (!menu.items[static_cast<std::size_t>(i)].IsSeparator())
            return true;
    return false;
}

// Column 0 stays free for the left mark. An item scrolled out on the left gets a position below 1:
// with widths 6, 6 and 8 and the second item first, the third stands at 7 and the first at -5.
int TMenuBar::ItemX(int index) const {
    const int first = FirstShown();
    int x = 1;
    for (int i = first; i < index; ++i)
        if (!menu.items[static_cast<std::size_t>(i)].IsSeparator())
            x += ItemWidth(i);
    for (int i = index; i < first; ++i)
        if (!menu.items[static_cast<std::size_t>(i)].IsSeparator())
            x -= ItemWidth(i);
    return x;
}

int TMenuBar::ItemAt(int x) const {
    const int first = FirstShown();
    const int last = LastShown(first);
    for (int i = first; i <= last; ++i) {
        if (menu.items[static_cast<std::size_t>(i)].IsSeparator())
            continue;
        int ix = ItemX(i);
        if (x >= ix && x < std::min(ix + ItemWidth(i), size.x))
            return i;
    }
    return -1;
}

// Gives the nearest hidden item on the side of the mark at `x`. ItemAt does not claim these
// columns while a mark is shown there, so callers try ItemAt first and this second.
int TMenuBar::MarkAt(int x) const {
    const int n = static_cast<int>(menu.items.size());
    if (x == 0 && HiddenBefore()) {
        for (int i = FirstShown() - 1; i >= 0; --i)
            if (!menu.items[static_cast<std::size_t>(i)].IsSeparator())
                return i;
    }
    if (x == size.x - 1 && HiddenAfter()) {
        for (int i = LastShown(FirstShown()) + 1; i < n; ++i)
            if (!menu.items[static_cast<std::size_t>(i)].IsSeparator())
                return i;
    }
    return -1;
}

void TMenuBar::Draw() {
    TDrawBuffer b(size.x);
    const TAttr normal = static_cast<TAttr>(GetColor(0x0301) & 0xFF);
    b.MoveChar(0, U' ', normal, size.x);
    const int first = FirstShown();
    const int last = LastShown(first);
    for (int i = first; i <= last && i < static_cast<int>(menu.items.size()); ++i) {
        const auto& item = menu.items[static_cast<std::size_t>(i)];
        if (item.IsSeparator())
            continue;
        const TAttrPair a = ItemColors(i);
        int x = ItemX(i);
        b.MoveChar(x, U' ', static_cast<TAttr>(a & 0xFF), ItemWidth(i));
        b.MoveCStr(x + 1, item.name, a);
    }
    // Marks where items lie beyond the bar's ends.
    if (HiddenBefore())
        b.MoveChar(0, kMoreBefore, normal, 1);
    if (HiddenAfter() && size.x > 0)
        b.MoveChar(size.x - 1, kMoreAfter, normal, 1);
    WriteLine(0, 0, size.x, size.y, b);
}

TRect TMenuBar::BoxBounds(int index) const {
    const auto& item = menu.items[static_cast<std::size_t>(index)];
    TPoint s = TMenuBox::SizeFor(TMenu(item.items));
    TPoint area =
        Owner() != nullptr ? Owner()->size : TPoint{origin.x + size.x, origin.y + size.y + s.y};
    // One column left of the item: names in the box start at its column 2, so they line up with
    // the bar's name, drawn at ItemX + 1.
    int x = origin.x + ItemX(index) - 1;
    if (x + s.x > area.x)
        x = area.x - s.x;
    // Tested after the right edge, so a box wider than the area keeps its left side in view.
    if (x < 0)
        x = 0;
    int below = origin.y + size.y;
    // With the bar on row 24 of 25 and a box of 6 rows, 25 + 6 exceeds 25, so the box starts at 18
    // and ends just above the bar.
    int y =
        below + s.y <= area.y ? below : origin.y - s.y;  // opens upwards when it does not fit below
    // A box taller than the space above the bar starts at the top and may cover the bar.
    if (y < 0)
        y = 0;
    return TRect(x, y, x + s.x, y + s.y);
}

void TMenuBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
        case evKeyDown: {
            char alt = GetAltChar(event.keyDown.keyCode);
            // Alt with a digit is not looked up as a hot letter; it can still match an item's key
            // below.
            if (alt != 0 && !(alt >= '0' && alt <= '9')) {
                int i = FindHotLetter(static_cast<char32_t>(alt));
                if (i >= 0) {
                    // Cleared before OpenAt, which runs its own event loop and returns only when
                    // the menu is done.
                    ClearEvent(event);
                    OpenAt(i, true);
                    return;
                }
            }
            // A shortcut runs without opening a box. If its item is disabled the event is left
            // uncleared, so other views may still use the key.
            if (const TMenuItem* item = FindKey(event.keyDown.keyCode);
                item != nullptr && ItemEnabled(*item)) {
                std::uint16_t cmd = item->command;
                ClearEvent(event);
                PutEvent(CommandEvent(cmd));
            }
            break;
        }
        case evMouseDown: {
            if (!MouseInView(event.mouse.where))
                break;
            const int x = MakeLocal(event.mouse.where).x;
            int i = ItemAt(x);
            // A press on the bar is used up even where it hits neither an item nor a mark.
            ClearEvent(event);
            if (i >= 0)
                OpenAt(i, true);
            else if (int hidden = MarkAt(x); hidden >= 0)
                OpenAt(hidden, false);  // a mark brings the next hidden item into view
            break;
        }
        case evCommand:
            if (event.message.command == cmMenu) {
                ClearEvent(event);
                int first = 0;
                // The first item that is not a separator is highlighted with its box closed; a
                // menu without one opens nothing.
                while (first < static_cast<int>(menu.items.size()) &&
                       menu.items[static_cast<std::size_t>(first)].IsSeparator())
                    ++first;
                if (first < static_cast<int>(menu.items.size()))
                    OpenAt(first, false);
            }
            break;
        default:
            break;
    }
}

namespace {
// Runs an open box until it ends; `barItem` receives the bar item chosen by
// the mouse or an Alt letter, `command` the command chosen in the box.
BoxEnd RunBox(TMenuBar& bar, TMenuBox& box, std::uint16_t& command, int& barItem) {
    // Events are handled right here and not passed to a view's HandleEvent. `command` is set only
    // with kCommand and `barItem` only with kBarItem.
    for (;;) {
        TEvent e;
        bar.GetEvent(e);
        switch (e.what) {
            case evNothing:
                // An empty event ends the run; looping on it could spin forever.
                return BoxEnd::kClose;
            case evKeyDown: {
                std::uint16_t key = e.keyDown.keyCode;
                if (key == kbUp) {
                    box.SelectNextItem(false);
                } else if (key == kbDown) {
                    box.SelectNextItem(true);
                } else if (key == kbHome) {
                    box.SelectFirst();
                } else if (key == kbEnd) {
                    // From no selection, a backward step lands on the last item that is not a
                    // separator.
                    box.selected = -1;
                    box.SelectNextItem(false);
                } else if (key == kbLeft) {
                    return BoxEnd::kLeft;
                } else if (key == kbRight) {
                    return BoxEnd::kRight;
                } else if (key == kbEsc) {
                    return BoxEnd::kClose;
                } else if (key == kbEnter) {
                    if (box.selected >= 0) {
                        const auto& item = box.menu.items[static_cast<std::size_t>(box.selected)];
                        // Enter on a disabled item or on a submenu inside the box does nothing,
                        // and the box stays open.
                        if (ItemEnabled(item) && !item.isSubMenu) {
                            command = item.command;
                            return BoxEnd::kCommand;
                        }
                    }
                } else if (char alt = GetAltChar(key); alt != 0) {
                    // Alt letters belong to the bar even when the box has the same hot letter;
                    // plain letters are looked up in the box.
                    int i = bar.FindHotLetter(static_cast<char32_t>(alt));
                    if (i >= 0) {
                        barItem = i;
                        return BoxEnd::kBarItem;
                    }
                } else if (e.keyDown.charCode != 0) {
                    int i = box.FindHotLetter(e.keyDown.charCode);
                    if (i >= 0) {
                        const auto& item = box.menu.items[static_cast<std::size_t>(i)];
                        // The highlight moves to the item even when it cannot be run.
                        box.selected = i;
                        if (ItemEnabled(item) && !item.isSubMenu) {
                            command = item.command;
                            return BoxEnd::kCommand;
                        }
                    }
                }
                break;
            }
            case evMouseDown:
            case evMouseMove:
            case evMouseUp: {
                // The box is tested before the bar because it may cover it. Pressing and dragging
                // only move the highlight; the release chooses. A release on the frame or a
                // separator leaves the box open.
                if (box.MouseInView(e.mouse.where)) {
                    int i = box.ItemAt(box.MakeLocal(e.mouse.where).y);
                    if (i >= 0)
                        box.selected = i;
                    if (e.what == evMouseUp && i >= 0) {
                        const auto& item = box.menu.items[static_cast<std::size_t>(i)];
                        if (ItemEnabled(item) && !item.isSubMenu) {
                            command = item.command;
                            return BoxEnd::kCommand;
                        }
                    }
                } else if (bar.MouseInView(e.mouse.where)) {
                    int i = bar.ItemAt(bar.MakeLocal(e.mouse.where).x);
                    // Only a press closes the box of the current bar item. The release of the
                    // click that opened it arrives over the same item and must not close it again.
                    if (e.what == evMouseDown && i == bar.selected)
                        return BoxEnd::kClose;
                    // Dragging with a button held switches boxes; moving the mouse without one
                    // does not.
                    if (i >= 0 && i != bar.selected &&
                        (e.what == evMouseDown || e.mouse.buttons != 0)) {
                        barItem = i;
                        return BoxEnd::kBarItem;
                    }
                } else if (e.what == evMouseDown) {
                    return BoxEnd::kClose;
                }
                break;
            }
            default:
                break;
        }
    }
}
}  // namespace

// Returns the chosen command, or 0 for none. The command has been queued by then, so a caller must
// not run it a second time. Without an owner there is nowhere to put a box, and nothing opens.
std::uint16_t TMenuBar::OpenAt(int index, bool openSubMenu) {
    int n = static_cast<int>(menu.items.size());
    if (index < 0 || index >= n || Owner() == nullptr)
        return 0;
    auto step = [&](int from, int dir) {
        int i = from;
        for (int k = 0; k < n; ++k) {
            // Wraps round at both ends; adding n keeps the left side from going negative: from 0
            // to the left among 4 items gives 3.
            i = (i + dir + n) % n;
            if (!menu.items[static_cast<std::size_t>(i)].IsSeparator())
                return i;
        }
        return from;
    };
    selected = index;
    bool open = openSubMenu;
    // Moving along the bar with a box open keeps boxes open: a command item
    // passed over is only highlighted, the next submenu opens its box.
    bool boxesOpen = false;
    std::uint16_t result = 0;
    for (;;) {
        const TMenuItem& item = menu.items[static_cast<std::size_t>(selected)];
        if (open && !item.isSubMenu) {
            // A command on the bar runs as soon as it is chosen.
            if (ItemEnabled(item))
                result = item.command;
            // A disabled item ends the run as well, with `result` still 0 and so nothing queued.
            break;
        }
        if (open) {
            // The box works on a copy of the submenu's items and lives only for this turn of the
            // loop.
            TMenuBox box(BoxBounds(selected), TMenu(item.items));
            // A box above the bar casts no shadow over the bar.
            // It also moves with the bottom edge when the screen changes
            // size, so a box open on a bar at the bottom stays on it.
            if (box.origin.y + box.size.y <= origin.y) {
                box.state &= static_cast<std::uint16_t>(~sfShadow);
                box.growMode = gfGrowLoY | gfGrowHiY;
            }
            Owner()->InsertUnowned(box);
            box.SelectFirst();
            std::uint16_t command = 0;
            int barItem = -1;
            BoxEnd end = RunBox(*this, box, command, barItem);
            // The box is a local variable, so the pointer that Remove hands back must be released,
            // or it would delete an object on the stack. It has to leave the owner before it goes
            // out of scope.
            Owner()->Remove(&box).release();
            if (end == BoxEnd::kCommand) {
                result = command;
                break;
            }
            if (end == BoxEnd::kClose)
                break;
            if (end == BoxEnd::kLeft)
                selected = step(selected, -1);
            if (end == BoxEnd::kRight)
                selected = step(selected, 1);
            // `open` stays true here, so a command item picked on the bar with the mouse or an Alt
            // letter runs on the next turn, unlike one reached with the arrows.
            if (end == BoxEnd::kBarItem)
                selected = barItem;
            // Moving along the bar onto a command item only highlights it.
            if ((end == BoxEnd::kLeft || end == BoxEnd::kRight) &&
                !menu.items[static_cast<std::size_t>(selected)].isSubMenu) {
                open = false;
                boxesOpen = true;
            }
            continue;
        }
        // The bar is highlighted with no box open.
        TEvent e;
        GetEvent(e);
        if (e.what == evNothing)
            break;
        if (e.what == evKeyDown) {
            std::uint16_t key = e.keyDown.keyCode;
            if (key == kbLeft || key == kbRight) {
                selected = step(selected, key == kbLeft ? -1 : 1);
                // Boxes reopen by themselves only if one was open before the arrows crossed a
                // command item; otherwise Enter, Down, a letter or a press opens them.
                if (boxesOpen && menu.items[static_cast<std::size_t>(selected)].isSubMenu)
                    open = true;
            } else if (key == kbEnter || key == kbDown) {
                open = true;
            } else if (key == kbEsc) {
                break;
            } else {
                char alt = GetAltChar(key);
                // With no box open, plain letters choose from the bar just as Alt letters do.
                int i = FindHotLetter(alt != 0 ? static_cast<char32_t>(alt) : e.keyDown.charCode);
                if (i >= 0) {
                    selected = i;
                    open = true;
                }
            }
        } else if (e.what == evMouseDown) {
            if (!MouseInView(e.mouse.where))
                break;
            const int x = MakeLocal(e.mouse.where).x;
            int i = ItemAt(x);
            if (i >= 0) {
                selected = i;
                open = true;
            } else if (int hidden = MarkAt(x); hidden >= 0) {
                // Selecting the hidden item is enough to scroll it into view; its box stays
                // closed.
                selected = hidden;
            } else {
                break;
            }
        }
    }
    // Also scrolls the bar back to its start, since FirstShown goes by `selected`.
    selected = -1;
    if (result != 0)
        PutEvent(CommandEvent(result));
    return result;
}

// --- TMenuBox ---

TMenuBox::TMenuBox(const TRect& bounds, TMenu aMenu) : TMenuView(bounds, std::move(aMenu)) {
    state |= sfShadow;
}

TPoint TMenuBox::SizeFor(const TMenu& m) {
    int name = 0, param = 0;
    for (const auto& item : m.items) {
        name = std::max(name, CStrLen(item.name));
        param = std::max(param, CStrLen(item.param));
    }
    // A blank on each side of the name and, if any item has a parameter, two more cells to keep
    // the columns apart. A longest name of 8 and "F3" give 8 + 2 + 4 = 14, and 16 with the frame.
    int inner = name + 2 + (param > 0 ? param + 2 : 0);
    return {inner + 2, static_cast<int>(m.items.size()) + 2};
}

int TMenuBox::ItemAt(int y) const {
    // Row 0 is the frame, so item i stands on row i + 1.
    int i = y - 1;
    if (i < 0 || i >= static_cast<int>(menu.items.size()))
        return -1;
    if (menu.items[static_cast<std::size_t>(i)].IsSeparator())
        return -1;
    return i;
}

void TMenuBox::SelectFirst() {
    // Remains -1 if the box holds nothing but separators.
    selected = -1;
    SelectNextItem(true);
}

// Skips separators only, so disabled items can be highlighted. The search is bounded by n steps,
// which leaves `selected` unchanged when there is nothing to land on.
void TMenuBox::SelectNextItem(bool forwards) {
    int n = static_cast<int>(menu.items.size());
    if (n == 0)
        return;
    // With no selection it starts just outside the list, so the first step reaches item 0 going
    // forwards or n - 1 going backwards.
    int i = selected < 0 ? (forwards ? -1 : n) : selected;
    for (int k = 0; k < n; ++k) {
        i = forwards ? (i + 1) % n : (i - 1 + n) % n;
        if (!menu.items[static_cast<std::size_t>(i)].IsSeparator()) {
            selected = i;
            return;
        }
    }
}

void TMenuBox::Draw() {
    const TAttr frame = static_cast<TAttr>(GetColor(0x0301) & 0xFF);
    int w = size.x;
    TDrawBuffer b(w);
    b.MoveChar(0, glyph::kHorizontal, frame, w);
    b.PutChar(0, glyph::kTopLeft);
    b.PutChar(w - 1, glyph::kTopRight);
    WriteLine(0, 0, w, 1, b);
    for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
        const auto& item = menu.items[static_cast<std::size_t>(i)];
        TDrawBuffer row(w);
        if (item.IsSeparator()) {
            row.MoveChar(0, glyph::kHorizontal, frame, w);
            // The end pieces join the separator to the box's side frames.
            row.PutChar(0, glyph::kTeeLeft);
            row.PutChar(w - 1, glyph::kTeeRight);
        } else {
            const TAttrPair a = ItemColors(i);
            row.MoveChar(0, glyph::kVertical, frame, 1);
            // Fills the row between the side frames first, so the highlight spans the full inner
            // width and not just the text.
            row.MoveChar(1, U' ', static_cast<TAttr>(a & 0xFF), w - 2);
            row.MoveCStr(2, item.name, a);
            if (!item.param.empty())
                row.MoveStr(w - 2 - CStrLen(item.param), item.param, static_cast<TAttr>(a & 0xFF));
            if (item.isSubMenu)
                row.MoveChar(w - 3, glyph::kArrowRight, static_cast<TAttr>(a & 0xFF), 1);
            row.MoveChar(w - 1, glyph::kVertical, frame, 1);
        }
        WriteLine(0, i + 1, w, 1, row);
    }
    TDrawBuffer bottom(w);
    bottom.MoveChar(0, glyph::kHorizontal, frame, w);
    bottom.PutChar(0, glyph::kBottomLeft);
    bottom.PutChar(w - 1, glyph::kBottomRight);
    // For a box sized by SizeFor this is the row right after the last item.
    WriteLine(0, size.y - 1, w, 1, bottom);
}

}  // namespace tv
