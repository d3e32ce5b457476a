#pragma once
// TTextViewer: a scroller that shows a LineList.
//
// The viewer owns its list and frees it with itself (and so with its
// window). Its right and bottom edges follow its owner's (gfGrowHiX |
// gfGrowHiY); its scroll range is 128 columns by the list's line count, so
// columns beyond 128 are never scrolled into view. Draw touches only the
// visible rows: each row is blanks in the scroller's normal colour with the
// line from the horizontal offset on written from its first cell.

#include <memory>

#include "shell/viewer/line_list.h"
#include "tv/scrolling/scroller.h"

namespace kq::shell {

class TTextViewer : public tv::TScroller {
  public:
    static constexpr int kColumns = 128;

    TTextViewer(const tv::TRect& bounds, tv::TScrollBar* aHScrollBar, tv::TScrollBar* aVScrollBar,
                std::unique_ptr<LineList> list);

    void Draw() override;
    const LineList& Lines() const { return *list_; }

  private:
    std::unique_ptr<LineList> list_;
};

}  // namespace kq::shell
