#include "tv/views/window.h"

namespace tv {

TWindow::TWindow(const TRect& bounds, std::string aTitle, short aNumber)
    : TGroup(bounds), title(std::move(aTitle)), number(aNumber) {
    options |= ofSelectable | ofTopSelect;
    state |= sfShadow;
    growMode = gfGrowAll | gfGrowRel;
    zoomRect = GetBounds();
    frame = Make<TFrame>(GetExtent());
}

void TWindow::Close() {
    if (Valid(cmClose) && Owner() != nullptr)
        Owner()->Delete(this);
}

void TWindow::Zoom() {
    TPoint min, max;
    SizeLimits(min, max);
    if (size != max) {
        zoomRect = GetBounds();
        Locate(TRect(0, 0, max.x, max.y));
    } else {
        Locate(zoomRect);
    }
}

bool IsZoomed(const TWindow& window) {
    return window.Owner() != nullptr && window.origin == TPoint{} &&
           window.size == window.Owner()->size;
}

std::string TWindow::GetTitle(int maxSize) const {
    return ShortenText(title, maxSize);
}

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what == evCommand) {
        bool forMe = event.message.infoPtr == nullptr || event.message.infoPtr == this;
        switch (event.message.command) {
            case cmResize:
                if ((flags & (wfMove | wfGrow)) != 0 && Owner() != nullptr && forMe) {
                    TPoint min, max;
                    SizeLimits(min, max);
                    std::uint8_t mode = dragMode;
                    if (flags & wfMove)
                        mode |= dmDragMove;
                    if (flags & wfGrow)
                        mode |= dmDragGrow;
                    TEvent keys;
                    DragView(keys, mode, Owner()->GetExtent(), min, max);
                    ClearEvent(event);
                }
                break;
            case cmClose:
                if ((flags & wfClose) != 0 && forMe) {
                    ClearEvent(event);
                    if (GetState(sfModal))
                        PutEvent(CommandEvent(cmCancel));
                    else
                        Close();
                }
                break;
            case cmCancel:
                // A window run modally ends with cmCancel (Esc in a dialog,
                // its close icon).
                if (GetState(sfModal)) {
                    EndModal(cmCancel);
                    ClearEvent(event);
                }
                break;
            case cmZoom:
                if ((flags & wfZoom) != 0 && forMe) {
                    Zoom();
                    ClearEvent(event);
                }
                break;
            default:
                break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab) {
            FocusNext(true);
            ClearEvent(event);
        } else if (event.keyDown.keyCode == kbShiftTab) {
            FocusNext(false);
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum) {
        if (event.message.infoLong == number && (options & ofSelectable) != 0) {
            Select();
            ClearEvent(event);
        }
    }
}

void TWindow::SetState(std::uint16_t aState, bool enable) {
    TGroup::SetState(aState, enable);
    if ((aState & sfSelected) != 0)
        SetState(sfActive, enable);
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
    TView::SizeLimits(min, max);
    min = {16, 6};
}

const TPalette& TWindow::GetPalette() const {
    switch (palette) {
        case wpCyanWindow:
            return CyanWindowPalette();
        case wpGrayWindow:
            return GrayWindowPalette();
        default:
            return BlueWindowPalette();
    }
}

}  // namespace tv
