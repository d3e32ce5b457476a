/*
 * Keeps a text offset in step with up to two scroll bars. On an axis with a bar, the bar's value
 * leads and ScrollDraw copies it into delta; on an axis without one, delta itself is the only
 * record. Keys, the wheel and ScrollTo set the bars, whose broadcasts come back through
 * HandleEvent to ScrollDraw. drawLock nests, so a change on both axes ends in one redraw. Lost
 * bars are dropped before any bar pointer is followed.
 */
#include "tv/scrolling/scroller.h"

#include <algorithm>

#include "tv/views/group.h"

namespace tv {

namespace {

constexpr int kWheelRows = 3;

}  // namespace

TScroller::TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
    options |= ofSelectable;
    // Broadcasts are needed to hear cmScrollBarChanged from the bars.
    eventMask |= evBroadcast | evMouseWheel;
}

const TPalette& TScroller::GetPalette() const {
    return ScrollerPalette();
}

TPoint TScroller::MaxDelta() const {
    return {std::max(0, limit.x - size.x), std::max(0, limit.y - size.y)};
}

void TScroller::DropLostBars() {
    DropLostScrollBars(Owner(), hScrollBar, vScrollBar);
}

void TScroller::CheckDraw() {
    if (drawLock == 0 && drawFlag) {
        drawFlag = false;
        DrawView();
    }
}

void TScroller::ScrollDraw() {
    DropLostBars();
    const TPoint d{hScrollBar != nullptr ? hScrollBar->value : delta.x,
                   vScrollBar != nullptr ? vScrollBar->value : delta.y};
    if (d == delta)
        return;
    // The cursor moves against the scroll to stay on its text: when delta.y goes from 10 to 13,
    // row 5 becomes row 2. This needs the old delta, so it precedes the assignment.
    SetCursor(cursor.x + delta.x - d.x, cursor.y + delta.y - d.y);
    delta = d;
    if (drawLock != 0) {
        drawFlag = true;
    } else {
        DrawView();
    }
}

void TScroller::ScrollTo(int x, int y) {
    DropLostBars();
    ++drawLock;
    const TPoint m = MaxDelta();
    x = scroll::Clamp(x, 0, m.x);
    y = scroll::Clamp(y, 0, m.y);
    if (hScrollBar != nullptr)
        hScrollBar->SetValue(x);
    if (vScrollBar != nullptr)
        vScrollBar->SetValue(y);
    // An axis without a bar keeps its offset here; the bars' broadcasts
    // reach ScrollDraw only when the bars are inserted, so ask once more.
    if (hScrollBar == nullptr)
        delta.x = x;
    if (vScrollBar == nullptr)
        delta.y = y;
    // Set by hand because delta may already have changed above, in which case ScrollDraw sees no
    // difference and returns early.
    drawFlag = true;
    ScrollDraw();
    --drawLock;
    CheckDraw();
}

void TScroller::SetLimit(int x, int y) {
    DropLostBars();
    limit = {std::max(0, x), std::max(0, y)};
    ++drawLock;
    const TPoint m = MaxDelta();
    // The bar's maximum is the largest offset, not the limit: 100 columns in a view 80 wide give
    // 0..20 with a page step of 79. SetParams clamps the value too, so only axes without a bar are
    // clamped below.
    if (hScrollBar != nullptr)
        hScrollBar->SetParams(hScrollBar->value, 0, m.x, std::max(1, size.x - 1),
                              hScrollBar->arStep);
    if (vScrollBar != nullptr)
        vScrollBar->SetParams(vScrollBar->value, 0, m.y, std::max(1, size.y - 1),
                              vScrollBar->arStep);
    const TPoint clamped{scroll::Clamp(delta.x, 0, m.x), scroll::Clamp(delta.y, 0, m.y)};
    if (hScrollBar == nullptr && clamped.x != delta.x) {
        delta.x = clamped.x;
        drawFlag = true;
    }
    if (vScrollBar == nullptr && clamped.y != delta.y) {
        delta.y = clamped.y;
        drawFlag = true;
    }
    ScrollDraw();
    --drawLock;
    CheckDraw();
}

void TScroller::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    // The outer lock holds back SetLimit's own redraw, since the view is drawn unconditionally
    // afterwards. SetBounds comes first because the limits depend on the new size.
    ++drawLock;
    SetLimit(limit.x, limit.y);
    --drawLock;
    drawFlag = false;
    DrawView();
}

void TScroller::ShowBars() {
    ShowScrollBars(Owner(), hScrollBar, vScrollBar, GetState(sfActive) && GetState(sfSelected));
}

void TScroller::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if ((aState & (sfActive | sfSelected)) != 0)
        ShowBars();
}

void TScroller::HandleEvent(TEvent& event) {
    DropLostBars();
    TView::HandleEvent(event);
    switch (event.what) {
        case evBroadcast:
            // Bars of other views may share the owner, so only this view's own two count.
            if (event.message.command == cmScrollBarChanged &&
                (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar))
                ScrollDraw();
            break;
        case evKeyDown: {
            const std::uint16_t key = event.keyDown.keyCode;
            bool used = false;
            for (TScrollBar* bar : {vScrollBar, hScrollBar}) {
                // The first bar that knows the key takes it, even when its value is already at the
                // end.
                if (!used && bar != nullptr && (bar->options & ofPostProcess) != 0)
                    used = bar->HandleKey(key);
            }
            if (used) {
                ScrollDraw();
                ClearEvent(event);
            }
            break;
        }
        case evMouseWheel:
            if (MouseInView(event.mouse.where)) {
                const std::uint8_t w = event.mouse.wheel;
                const int step = w == mwUp || w == mwLeft ? -kWheelRows : kWheelRows;
                if (SidewaysWheel(w))
                    ScrollTo(delta.x + step, delta.y);
                else
                    ScrollTo(delta.x, delta.y + step);
                ClearEvent(event);
            }
            break;
        default:
            break;
    }
}

}  // namespace tv
