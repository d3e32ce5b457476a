/*
 * Turns keys and commands into the end of a modal run. Esc does not end the run itself: it queues
 * cmCancel, which comes back as a command and reaches EndModal, while Enter becomes a broadcast to
 * the dialog's own views.
 */
#include "tv/views/dialog.h"

namespace tv {

TDialog::TDialog(const TRect& bounds, std::string aTitle)
    : TWindow(bounds, std::move(aTitle), wnNoNumber) {
    growMode = 0;
    flags = wfMove | wfClose;
    palette = wpGrayWindow;
    keepsCentred = true;
}

const TPalette& TDialog::GetPalette() const {
    return GrayDialogPalette();
}

void TDialog::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    switch (event.what) {
        case evKeyDown:
            if (event.keyDown.keyCode == kbEsc) {
                ClearEvent(event);
                PutEvent(CommandEvent(cmCancel));
            } else if (event.keyDown.keyCode == kbEnter) {
                ClearEvent(event);
                // The default button (if any) presses itself.
                Message(this, evBroadcast, cmDefault, nullptr);
            }
            break;
        case evCommand:
            switch (event.message.command) {
                case cmOK:
                case cmCancel:
                case cmYes:
                case cmNo:
                    // Outside a modal run the command stays uncleared, for whoever handles the
                    // event next.
                    if (GetState(sfModal)) {
                        EndModal(event.message.command);
                        ClearEvent(event);
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool TDialog::Valid(std::uint16_t command) {
    // The short circuit skips the window's own check, so that check cannot hold up a cancel.
    return command == cmCancel || TWindow::Valid(command);
}

}  // namespace tv
