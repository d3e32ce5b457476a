/*
 * Keeps the added texts in a list and shows them in a viewer inside one window that is opened
 * once. The constructor opens that window with an empty list; each added text then replaces the
 * viewer and its scroll bars with new ones built from all the texts so far. Redrawing straight
 * away matters because the installer's steps run without returning to an event loop.
 */
#include "installer/progress_window.h"

#include <memory>
#include <utility>

#include "shell/viewer/line_list.h"
#include "shell/viewer/open_text_viewer.h"
#include "shell/viewer/text_viewer.h"
#include "tv/scrolling/scroll_bar.h"

namespace kq::installer {

TProgressWindow::TProgressWindow(tv::TProgram& app) : app_(app) {
    tv::TGroup& desktop = app.desktop ? static_cast<tv::TGroup&>(*app.desktop) : app;
    window_ = shell::OpenTextViewer(desktop, desktop.GetExtent(), "Installing KQ Version 6.01",
                                    tv::wnNoNumber, std::make_unique<shell::LineList>());
    app_.Redraw();
}

void TProgressWindow::AddStatus(std::string_view text) {
    lines_.emplace_back(text);
    Renew();
    app_.Redraw();
}

void TProgressWindow::Renew() {
    // The old viewer gives way to a fresh one, and so do the bars it follows.
    std::vector<tv::TView*> viewers;
    std::vector<tv::TView*> bars;
    // Children are only collected here and removed after the loop, so the child list does not
    // change while it is walked.
    for (tv::TView* child : window_->Children()) {
        if (dynamic_cast<shell::TTextViewer*>(child) != nullptr)
            viewers.push_back(child);
        else if (dynamic_cast<tv::TScrollBar*>(child) != nullptr)
            bars.push_back(child);
    }
    for (tv::TView* viewer : viewers) window_->Remove(viewer);
    for (tv::TView* bar : bars) window_->Remove(bar);
    auto list = std::make_unique<shell::LineList>();
    for (const std::string& line : lines_) list->Add(line);
    tv::TRect inside = window_->GetExtent();
    // One cell comes off each side for the frame: a 44 by 6 window leaves 42 by 4 for the text.
    inside.Grow(-1, -1);
    tv::TScrollBar* h = window_->StandardScrollBar(tv::sbHorizontal | tv::sbHandleKeyboard);
    tv::TScrollBar* v = window_->StandardScrollBar(tv::sbVertical | tv::sbHandleKeyboard);
    window_->Insert(std::make_unique<shell::TTextViewer>(inside, h, v, std::move(list)));
}

}  // namespace kq::installer
