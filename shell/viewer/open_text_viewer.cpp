/*
 * Builds a framed window, fits a text viewer and two scroll bars into it and hands the whole to
 * the desktop, passing the line list on to the viewer.
 */
#include "shell/viewer/open_text_viewer.h"

#include <string>

#include "shell/viewer/text_viewer.h"

namespace kq::shell {

tv::TWindow* OpenTextViewer(tv::TGroup& desktop, const tv::TRect& bounds, std::string_view title,
                            short number, std::unique_ptr<LineList> list) {
    auto window = std::make_unique<tv::TWindow>(bounds, std::string(title), number);
    tv::TRect inside = window->GetExtent();
    // One cell is left on each side for the frame, which also carries the scroll bars: a 40 by 10
    // window gives a 38 by 8 viewer.
    inside.Grow(-1, -1);
    tv::TScrollBar* h = window->StandardScrollBar(tv::sbHorizontal | tv::sbHandleKeyboard);
    tv::TScrollBar* v = window->StandardScrollBar(tv::sbVertical | tv::sbHandleKeyboard);
    window->Insert(std::make_unique<TTextViewer>(inside, h, v, std::move(list)));
    return desktop.Insert(std::move(window));
}

tv::TGroup& DesktopOf(tv::TProgram& app) {
    if (app.desktop != nullptr)
        return *app.desktop;
    return app;
}

}  // namespace kq::shell
