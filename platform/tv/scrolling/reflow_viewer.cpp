/*
 * Turns the rows a layout callback returns for the current width into decoded characters with
 * attributes, then paints the part at the scroll offset. Reflow fills that cache and sets the
 * scroll range; Draw only reads it, so scrolling never runs the callback. Construction and width
 * changes both go through Reflow.
 */
#include "tv/scrolling/reflow_viewer.h"

#include <algorithm>

#include "tv/views/draw_buffer.h"

namespace tv {

TReflowViewer::TReflowViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                             Layout layout)
    : TScroller(bounds, aHScrollBar, aVScrollBar), layout_(std::move(layout)) {
    growMode = gfGrowHiX | gfGrowHiY;
    Reflow();
}

void TReflowViewer::ChangeBounds(const TRect& bounds) {
    const int oldWidth = size.x;
    TScroller::ChangeBounds(bounds);
    // The second test also catches a width that already differed from the last layout before this
    // call.
    if (size.x != oldWidth || size.x != laidOutWidth_)
        Reflow();
}

void TReflowViewer::HandleEvent(TEvent& event) {
    TScroller::HandleEvent(event);
    if (event.what != evKeyDown || hScrollBar != nullptr || !GetState(sfFocused))
        return;
    switch (event.keyDown.keyCode) {
        case kbLeft:
            ScrollTo(delta.x - 1, delta.y);
            break;
        case kbRight:
            ScrollTo(delta.x + 1, delta.y);
            break;
        case kbHome:
            ScrollTo(0, delta.y);
            break;
        case kbEnd:
            ScrollTo(MaxDelta().x, delta.y);
            break;
        default:
            // Other keys leave the event uncleared, so it stays available to later handlers.
            return;
    }
    ClearEvent(event);
}

void TReflowViewer::Reflow() {
    const int keepY = delta.y;
    // An empty std::function would throw when called, so it yields no rows instead.
    rows_ = layout_ ? layout_(size.x) : std::vector<TReflowRow>{};
    laidOutWidth_ = size.x;
    ++layouts_;
    cells_.clear();
    int widest = size.x;
    for (const TReflowRow& row : rows_) {
        Cells cells;
        cells.text = DecodeUtf8(row.text);
        cells.attrs = row.attrs;
        // Pads or trims to one attribute per character; Draw indexes attrs by text position
        // without a check.
        cells.attrs.resize(cells.text.size(), 0);
        widest = std::max(widest, static_cast<int>(cells.text.size()));
        cells_.push_back(std::move(cells));
    }
    // The lock folds the redraws of SetLimit and ScrollTo into one; drawFlag forces it even if the
    // offset stayed put, since the text may differ.
    ++drawLock;
    SetLimit(widest, static_cast<int>(rows_.size()));
    ScrollTo(0, keepY);
    --drawLock;
    drawFlag = true;
    CheckDraw();
}

void TReflowViewer::Draw() {
    const TAttr normal = static_cast<TAttr>(GetColor(1) & 0xFF);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer row(size.x);
        row.MoveChar(0, U' ', normal, size.x);
        const long i = static_cast<long>(delta.y) + y;
        if (i >= 0 && static_cast<std::size_t>(i) < cells_.size()) {
            const Cells& cells = cells_[static_cast<std::size_t>(i)];
            const std::size_t from = static_cast<std::size_t>(std::max(delta.x, 0));
            // With delta.x 3 and width 10, characters 3 to 12 land in columns 0 to 9.
            for (std::size_t c = from;
                 c < cells.text.size() && c - from < static_cast<std::size_t>(size.x); ++c) {
                const int x = static_cast<int>(c - from);
                row.PutChar(x, cells.text[c]);
                if (cells.attrs[c] != 0)
                    row.PutAttribute(x, cells.attrs[c]);
            }
        }
        WriteLine(0, y, size.x, 1, row);
    }
}

}  // namespace tv
