#pragma once
// TListViewer: the base of list views (list boxes, file lists, history
// lists): `range` items shown in one or more columns, one of them focused.
//
// Items are laid out down the columns: column c, row r shows item
// topItem + c * height + r. Each column is width / numCols cells wide (the
// last one takes what is left over); an item's text starts one cell in and
// is cut at the column's edge; columns are parted by a │ divider in the
// column's last cell. An empty list shows "<empty>" in its first row.
//
// Keys (focused): Up, Down move the focus by one item; Left, Right by one
// column (several columns) or scroll the text sideways (one column, with a
// horizontal bar); PgUp, PgDn by a page; Home and Ctrl-PgUp to the first
// item of the list, End and Ctrl-PgDn to its last item; Space
// selects the focused item. The list scrolls to keep the focused item in
// view.
//
// Mouse: a press focuses the item under it and the focus follows the mouse
// while the button is held (scrolling past the top and bottom); a double
// click selects the item. The wheel moves the focus by three items; the
// sideways wheel by a column (several columns) or scrolls the text three
// cells sideways (one column, with a horizontal bar). A click on one of its bars selects the list.
//
// Selecting an item (SelectItem) broadcasts cmListItemSelected (infoPtr:
// the list viewer) to its owner.
//
// The bars follow the focus: the vertical bar's value is the focused item;
// with several columns the horizontal bar's is too (its arrow step one
// column); with one column the horizontal bar scrolls the text sideways.
// Both show while the list is active and visible.
//
// Palette: 1 active, 2 inactive, 3 focused, 4 selected, 5 divider (onto the
// dialog's slots 26, 26, 27, 28, 29).

#include <string>

#include "tv/scrolling/scroll_bar.h"
#include "tv/views/view.h"

namespace tv {

class TListViewer : public TView {
  public:
    // The bars are not owned: they are views of the same owner. A bar the
    // owner takes out is dropped.
    TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar,
                TScrollBar* aVScrollBar);

    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;

    // The text of an item, at most maxLen cells (UTF-8). Default: empty.
    virtual std::string GetText(int item, int maxLen);
    // Whether an item is drawn as selected. Default: the focused one.
    virtual bool IsSelected(int item);
    // Makes `item` the focused one and scrolls it into view.
    virtual void FocusItem(int item);
    // FocusItem with the number clamped into 0 .. range - 1.
    virtual void FocusItemNum(int item);
    // Tells the owner that `item` was chosen (cmListItemSelected).
    virtual void SelectItem(int item);
    // Sets the number of items; the focus stays where it is when it is still
    // in the list, else goes to the first item.
    void SetRange(int aRange);

    // The item shown at a point in the view's own coordinates (may be
    // beyond the list's end), -1 outside the columns.
    int ItemAt(TPoint local) const;
    int ColumnWidth() const;

    int numCols;
    int topItem = 0;
    int focused = 0;
    int range = 0;
    int indent = 0;  // sideways scroll of a one-column list
    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;

  private:
    void UpdateBars();
    void ShowBars();
    void DropLostBars();
    void TrackMouse(TEvent& event);
    int PageItems() const;
};

}  // namespace tv
