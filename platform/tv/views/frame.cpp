/*
 * Draws a window's border, title, number and icons, and turns mouse presses on them into commands
 * or drags. The frame keeps no copy of the window's settings: it looks up its owner on each draw
 * and press, and reads the flags there. Drawing and hit testing share kCloseX and ZoomX, so an
 * icon's picture and its clickable columns must change together. Closing and zooming are queued as
 * commands carrying the window, while moving and resizing run at once through the window's
 * DragView.
 */
#include "tv/views/frame.h"

#include <algorithm>

#include "tv/views/window.h"

namespace tv {

namespace {
constexpr int kCloseX = 2;  // "[■]" at columns 2..4

int ZoomX(int width) {
    return width - 5;
}  // "[↑]" at width - 5 .. width - 3
int NumberX(const TWindow& w) {
    // The number stands two columns left of the zoom icon, or near the corner without one: in a
    // window 40 wide, column 33 or 37.
    return (w.flags & wfZoom) != 0 ? w.size.x - 7 : w.size.x - 3;
}
}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

const TPalette& TFrame::GetPalette() const {
    return FramePalette();
}

void TFrame::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Draw picks its lines, colours and icons from these two states, so a change to either needs a
    // repaint.
    if ((aState & (sfActive | sfDragging)) != 0)
        DrawView();
}

void TFrame::Draw() {
    auto* w = dynamic_cast<TWindow*>(Owner());
    bool active = GetState(sfActive);
    bool dragging = GetState(sfDragging);
    TAttr frameAttr = MapColor(active ? 3 : 1);
    TAttr titleAttr = MapColor(active ? 4 : 2);
    TAttr iconAttr = MapColor(5);
    if (dragging)
        frameAttr = iconAttr;
    // Double lines for the active window, single ones otherwise.
    char32_t h = active ? glyph::kDoubleHorizontal : glyph::kHorizontal;
    char32_t v = active ? glyph::kDoubleVertical : glyph::kVertical;
    char32_t tl = active ? glyph::kDoubleTopLeft : glyph::kTopLeft;
    char32_t tr = active ? glyph::kDoubleTopRight : glyph::kTopRight;
    char32_t bl = active ? glyph::kDoubleBottomLeft : glyph::kBottomLeft;
    char32_t br = active ? glyph::kDoubleBottomRight : glyph::kBottomRight;
    int width = size.x;
    if (width <= 0 || size.y <= 0)
        return;

    TDrawBuffer top(width);
    top.MoveChar(0, h, frameAttr, width);
    top.PutChar(0, tl);
    top.PutChar(width - 1, tr);
    if (w != nullptr) {
        // The title's room: from past the close icon's place up to the
        // number, else the zoom icon's place, else the corner.
        const bool numbered = w->number > 0 && w->number < 10;
        const int lo = (w->flags & wfClose) != 0 ? kCloseX + 3 : 1;
        int hi = width - 1;
        if (numbered)
            hi = NumberX(*w);
        else if ((w->flags & wfZoom) != 0)
            hi = ZoomX(width);
        const int room = hi - lo;
        // Two cells of the room go to the blanks around the title. At width 40 with close icon,
        // zoom icon and number, lo is 5 and hi is 33, leaving 26 cells for the text.
        std::string title = w->GetTitle(room > 2 ? room - 2 : 0);
        if (!title.empty()) {
            int len = TextWidth(title) + 2;
            // Centred on the whole width, then pushed into the room: a 4-cell title starts at 17,
            // a 26-cell one moves from 6 to 5. The inner max keeps the upper bound from falling
            // below lo, which std::clamp requires.
            int x = std::clamp((width - len) / 2, lo, std::max(lo, hi - len));
            top.MoveChar(x, U' ', titleAttr, 1);
            top.MoveStr(x + 1, title, titleAttr);
            top.MoveChar(x + len - 1, U' ', titleAttr, 1);
        }
        if (numbered) {
            int x = NumberX(*w);
            if (x > 1)
                top.MoveChar(x, static_cast<char32_t>(U'0' + w->number), frameAttr, 1);
        }
        if (active && !dragging) {
            if ((w->flags & wfClose) != 0 && width >= 6) {
                top.MoveStr(kCloseX, "[", frameAttr);
                top.MoveChar(kCloseX + 1, glyph::kBlock, iconAttr, 1);
                top.MoveStr(kCloseX + 2, "]", frameAttr);
            }
            // At 12 columns everything just finds a place: close icon at 2..4, number at 5, zoom
            // icon at 7..9, corner at 11.
            if ((w->flags & wfZoom) != 0 && width >= 12) {
                int x = ZoomX(width);
                top.MoveStr(x, "[", frameAttr);
                top.MoveChar(x + 1, IsZoomed(*w) ? glyph::kZoomOut : glyph::kZoomIn, iconAttr, 1);
                top.MoveStr(x + 2, "]", frameAttr);
            }
        }
    }
    WriteLine(0, 0, width, 1, top);

    TDrawBuffer middle(width);
    middle.MoveChar(0, U' ', frameAttr, width);
    middle.PutChar(0, v);
    middle.PutChar(width - 1, v);
    // A frame of two rows has only its edges, and one of a single row only the top.
    if (size.y > 2)
        WriteLine(0, 1, width, size.y - 2, middle);

    if (size.y > 1) {
        TDrawBuffer bottom(width);
        bottom.MoveChar(0, h, frameAttr, width);
        bottom.PutChar(0, bl);
        bottom.PutChar(width - 1, br);
        WriteLine(0, size.y - 1, width, 1, bottom);
    }
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    auto* w = dynamic_cast<TWindow*>(Owner());
    if (w == nullptr || event.what != evMouseDown)
        return;
    TPoint p = MakeLocal(event.mouse.where);
    bool active = GetState(sfActive);
    auto trackIcon = [&](int x0) {
        // The icon acts when the button is released over it.
        TEvent e = event;
        while (MouseEvent(e, evMouseMove | evMouseAuto)) {
        }
        if (e.what == evNothing)
            return false;
        TPoint q = MakeLocal(e.mouse.where);
        return q.y == 0 && q.x >= x0 && q.x < x0 + 3;
    };
    if (p.y == 0) {
        // The order of these tests matters: icons come before double click, and double click
        // before dragging. On an inactive window the icons are not drawn, so a press there falls
        // through to the later cases.
        if (active && (w->flags & wfClose) != 0 && p.x >= kCloseX && p.x < kCloseX + 3) {
            if (trackIcon(kCloseX))
                PutEvent(CommandEvent(cmClose, w));
            // The press is used up even when the button was released elsewhere, so backing out of
            // an icon does not start a drag.
            ClearEvent(event);
            return;
        }
        int zx = ZoomX(size.x);
        if (active && (w->flags & wfZoom) != 0 && p.x >= zx && p.x < zx + 3) {
            if (trackIcon(zx))
                PutEvent(CommandEvent(cmZoom, w));
            ClearEvent(event);
            return;
        }
        if (event.mouse.doubleClick && (w->flags & wfZoom) != 0) {
            PutEvent(CommandEvent(cmZoom, w));
            ClearEvent(event);
            return;
        }
        // The owner's extent bounds the drag, so a window without an owner cannot be moved.
        if ((w->flags & wfMove) != 0 && w->Owner() != nullptr) {
            TPoint min, max;
            w->SizeLimits(min, max);
            w->DragView(event, static_cast<std::uint8_t>(w->dragMode | dmDragMove),
                        w->Owner()->GetExtent(), min, max);
            ClearEvent(event);
        }
        return;
    }
    // The resize grip is the last two columns of the bottom row: in a 40 by 10 frame, columns 38
    // and 39 of row 9.
    if (p.x >= size.x - 2 && p.y == size.y - 1 && (w->flags & wfGrow) != 0 &&
        w->Owner() != nullptr) {
        TPoint min, max;
        w->SizeLimits(min, max);
        w->DragView(event, static_cast<std::uint8_t>(w->dragMode | dmDragGrow),
                    w->Owner()->GetExtent(), min, max);
        ClearEvent(event);
    }
}

}  // namespace tv
