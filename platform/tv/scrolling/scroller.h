#pragma once
// TScroller: a view onto a larger area of text, `delta` cells scrolled in
// from its top-left corner, within a scroll range of `limit` cells.
//
// The offset runs from 0 to limit - size on each axis (0 when the area
// fits). It follows the two scroll bars it is tied to (either may be
// absent): the horizontal bar's value is delta.x, the vertical bar's
// delta.y; the page steps are the view's width and height less one cell,
// the arrow steps one cell. Scrolling (from a bar, a key or ScrollTo)
// redraws the view through ScrollDraw.
//
// Keys (when the scroller has the focus) go to its bars that handle the
// keyboard (sbHandleKeyboard): Up, Down, PgUp, PgDn, Ctrl-PgUp and
// Ctrl-PgDn to the vertical one, Left, Right, Ctrl-Left, Ctrl-Right, Home
// and End to the horizontal one (see scroll_bar.h). The mouse wheel over it
// scrolls it by three rows, the sideways wheel by three columns.
//
// The bars show while the scroller is active and selected (its window is
// the front one) and hide otherwise.
//
// Palette: 1 normal text, 2 selected text (onto the window's slots 6, 7).
// Derived views draw their text in Draw, from `delta` on.

#include "tv/scrolling/scroll_bar.h"
#include "tv/views/view.h"

namespace tv {

class TScroller : public TView {
  public:
    // The bars are not owned: they are views of the same owner (the
    // window's standard bars). A bar the owner takes out is dropped.
    TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);

    void ChangeBounds(const TRect& bounds) override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;

    // Takes the offset from the bars and redraws when it changed.
    virtual void ScrollDraw();
    // Scrolls to (x, y), clamped into the range.
    void ScrollTo(int x, int y);
    // Sets the scroll range to x columns by y rows; the offset is clamped
    // into the new range.
    void SetLimit(int x, int y);

    // The largest offset on each axis for the current limit and size.
    TPoint MaxDelta() const;

    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;
    TPoint delta;
    TPoint limit;

  protected:
    // Redraws are held while drawLock > 0 and done once it drops to 0.
    int drawLock = 0;
    bool drawFlag = false;
    void CheckDraw();

  private:
    void ShowBars();
    void DropLostBars();
};

}  // namespace tv
