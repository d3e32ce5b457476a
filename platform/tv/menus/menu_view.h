#pragma once
// The menu bar and the boxes of its submenus.
//
// TMenuBar stands on one row anywhere on the screen. It watches keys before
// the focused view (ofPreProcess): Alt + the hot letter of a top-level item
// opens that item's submenu or, for a command item on the bar, runs its
// command at once; a mouse press on an item does the same. An item's
// keyCode (at any depth) runs its command anywhere. cmMenu opens the bar at
// its first item.
//
// While open, the bar runs modally: Left and Right move along the bar (the
// open submenu follows; with a box open, a command item on the bar passed
// over is only highlighted and the boxes stay open beyond it), Up and Down move in the box, Enter
// chooses, Esc closes the box (and the bar), a letter chooses the item whose hot letter it is. A
// box opens below the bar when it fits on the screen there, else above it (a bar on the bottom row
// opens its boxes upwards). A chosen command is put in the event queue as evCommand.
//
// A bar too narrow for all its items shows as many as fit and "»" in its
// last column; while it is open it shows the selected item, items before
// the first shown ones marked by "«" in its first column. Right, Left and
// the hot letters reach every item; a click on a mark highlights the
// nearest hidden item.
//
// Drawing: bar items as " Name " from column 1; normal slot 1, disabled 2,
// shortcut 3, selected 4, selected disabled 5, selected shortcut 6 (onto
// the application's 2..7). A box is framed in single lines, each item
// " Name" padded with the parameter text at the right, separators as ├─┤.

#include <memory>

#include "tv/menus/menu.h"
#include "tv/views/view.h"

namespace tv {

class TMenuBox;

class TMenuView : public TView {
  public:
    TMenuView(const TRect& bounds, TMenu menu);
    const TPalette& GetPalette() const override;
    // The item whose keyCode is `keyCode`, searching submenus too.
    const TMenuItem* FindKey(std::uint16_t keyCode) const;
    // The item (this level only) whose hot letter is `ch`; -1 when none.
    int FindHotLetter(char32_t ch) const;
    std::uint16_t GetHelpCtx() override;

    TMenu menu;
    int selected = -1;  // highlighted item, -1 when none

  protected:
    // The colours item `index` is drawn in (normal and hot letter): normal,
    // disabled, selected, or selected and disabled.
    TAttrPair ItemColors(int index) const;
};

class TMenuBar : public TMenuView {
  public:
    TMenuBar(const TRect& bounds, TMenu menu);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    // Opens the bar at item `index` (with its submenu when it has one) and
    // runs it until a command is chosen or it is closed; returns the command
    // (0 when none). The command is also put into the event queue.
    std::uint16_t OpenAt(int index, bool openSubMenu);
    // Column of item i on the bar and its width in cells.
    int ItemX(int index) const;
    int ItemWidth(int index) const;
    // The bar item shown at local column x, -1 when none.
    int ItemAt(int x) const;
    // The first and the last item shown: all of them when they fit; else
    // as many as fit before the last column, from the first item, or, while
    // the bar is open, from an item far enough on that the selected item is
    // shown.
    int FirstShown() const;
    int LastShown(int first) const;
    // The hidden item a mark at local column x leads to (the nearest one
    // beyond "«" or "»"), -1 when there is no mark at x.
    int MarkAt(int x) const;

    static constexpr char32_t kMoreBefore = U'\u00AB';  // «
    static constexpr char32_t kMoreAfter = U'\u00BB';   // »
    // Where the box of item `index` opens, in the bar owner's coordinates.
    TRect BoxBounds(int index) const;

  private:
    bool HiddenBefore() const;
    bool HiddenAfter() const;
    // Where the shown items begin; follows the selected item.
    mutable int first_ = 0;
};

class TMenuBox : public TMenuView {
  public:
    TMenuBox(const TRect& bounds, TMenu menu);
    void Draw() override;
    // The size a box of these items takes (frame included).
    static TPoint SizeFor(const TMenu& menu);
    // The row of item `index` inside the box (1-based frame row offset).
    int ItemRow(int index) const { return index + 1; }
    // The item at local row y, -1 for the frame or a separator.
    int ItemAt(int y) const;
    void SelectFirst();
    void SelectNextItem(bool forwards);
};

}  // namespace tv
