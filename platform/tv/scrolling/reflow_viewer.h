#pragma once
// TReflowViewer: a scroller over rows of text that are laid out anew for
// its width: a map drawn to the window's width, a paragraph wrapped to it.
//
// The layout function is called with the viewer's width when the viewer is
// built and again whenever its width changes (its window or the screen
// resized, the window zoomed), and by Reflow when what it shows has
// changed; a change of height alone scrolls, it does not lay out again.
// The scroll range is the widest row (at least the width) by the number of
// rows; after a new layout the vertical offset is kept (clamped into the
// new range) and the horizontal one goes back to 0.
//
// Each row is UTF-8 text with, for each of its characters, an attribute:
// 0 draws the character in the scroller's normal colour, anything else is
// the screen attribute itself (as a map colours each enzyme). Rows are
// drawn from the offset on, blanks after their end.
//
// Without a horizontal bar (its window's bottom frame may carry something
// else), Left and Right scroll it a column, Home and End to either side of
// the widest row, when it has the focus.

#include <functional>
#include <string>
#include <vector>

#include "tv/scrolling/scroller.h"

namespace tv {

struct TReflowRow {
    std::string text;
    std::vector<TAttr> attrs;  // per character of text; missing ones are 0
};

class TReflowViewer : public TScroller {
  public:
    using Layout = std::function<std::vector<TReflowRow>(int width)>;

    TReflowViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                  Layout layout);

    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    void HandleEvent(TEvent& event) override;

    // Lays the rows out again at the current width and redraws.
    void Reflow();

    // The rows and the width they were laid out for.
    const std::vector<TReflowRow>& Rows() const { return rows_; }
    int LaidOutWidth() const { return laidOutWidth_; }
    // How many times the layout ran.
    int Layouts() const { return layouts_; }

  private:
    struct Cells {
        std::u32string text;
        std::vector<TAttr> attrs;
    };
    Layout layout_;
    std::vector<TReflowRow> rows_;
    std::vector<Cells> cells_;
    int laidOutWidth_ = -1;
    int layouts_ = 0;
};

}  // namespace tv
