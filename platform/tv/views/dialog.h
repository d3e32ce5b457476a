#pragma once
// TDialog: a gray window run modally.
//
// Built with bounds and title: flags wfMove | wfClose, no number, growMode 0,
// the gray dialog palette (32 slots onto application entries 32..63).
//
// Handling, after the window's:
//   Esc                       puts cmCancel (the run ends with cmCancel);
//   the close icon (cmClose)  ends the run with cmCancel;
//   Enter                     broadcasts cmDefault to the dialog's views;
//                             the button that is the default presses itself.
//   cmOK, cmCancel, cmYes, cmNo (evCommand) end the modal run with that
//                             command.
//
// The default-button protocol (implemented by TButton):
//   - a button flagged bfDefault is the default while no other button has
//     the focus;
//   - a button that takes the focus broadcasts cmGrabDefault (infoPtr: the
//     button) to its owner and is the default while it keeps the focus; the
//     bfDefault button, hearing it, stops being the default;
//   - a button that loses the focus broadcasts cmReleaseDefault; the
//     bfDefault button, hearing it, becomes the default again;
//   - a bfNormal button is the default only while it has the focus;
//   - on the broadcast cmDefault the button that is the default presses
//     itself (sends its command) and clears the event; with none, Enter does
//     nothing.

#include <string>

#include "tv/views/window.h"

namespace tv {

class TDialog : public TWindow {
  public:
    TDialog(const TRect& bounds, std::string title);
    void HandleEvent(TEvent& event) override;
    bool Valid(std::uint16_t command) override;  // cmCancel is always valid
    const TPalette& GetPalette() const override;
};

}  // namespace tv
