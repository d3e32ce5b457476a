// TWindow::StandardScrollBar lives with the scroll bar it builds, so that
// the views layer does not depend on the scrolling layer.

#include "tv/scrolling/scroll_bar.h"
#include "tv/views/window.h"

namespace tv {

TScrollBar* TWindow::StandardScrollBar(std::uint16_t aOptions) {
    const TRect r = GetExtent();
    const TRect bounds = (aOptions & sbVertical) != 0
                             ? TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1)
                             : TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    auto bar = std::make_unique<TScrollBar>(bounds);
    if ((aOptions & sbHandleKeyboard) != 0)
        bar->options |= ofPostProcess;
    return Insert(std::move(bar));
}

}  // namespace tv
