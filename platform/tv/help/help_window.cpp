#include "tv/help/help_window.h"

namespace tv {

namespace {

const TPalette& HelpWindowPalette() {
    static const TPalette palette{16, 17, 18, 19, 20, 47, 21, 13};
    return palette;
}

std::unique_ptr<THelpFile> OrEmpty(std::unique_ptr<THelpFile> file) {
    return file ? std::move(file) : THelpFile::FromText("");
}

}  // namespace

THelpWindow::THelpWindow(std::unique_ptr<THelpFile> file, std::uint16_t context)
    : TWindow(TRect(0, 0, kWidth, kHeight), "Help", wnNoNumber), file_(OrEmpty(std::move(file))) {
    options |= ofCentered;
    TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    TRect r = GetExtent();
    r.Grow(-1, -1);
    viewer = Insert(std::make_unique<THelpViewer>(r, h, v, *file_, context));
    viewer->growMode = gfGrowHiX | gfGrowHiY;
}

const TPalette& THelpWindow::GetPalette() const {
    return HelpWindowPalette();
}

void THelpWindow::HandleEvent(TEvent& event) {
    // The close icon of a modal help window ends its run here (a plain
    // window would only queue cmCancel, which no dialog is there to take).
    if (event.what == evCommand && event.message.command == cmClose && GetState(sfModal) &&
        (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TWindow::HandleEvent(event);
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEsc) {
        if (GetState(sfModal))
            EndModal(cmCancel);
        else
            Close();
        ClearEvent(event);
    }
}

}  // namespace tv
