#pragma once
// TChoiceDialog: the dialog of the option dialogs and of the molar mass
// counter. It ends its modal run with the command of the button pressed:
// cmAccept (201), cmDialogCancel (202) or cmSetDefaults (213); Esc and the
// close icon end it with cmCancel (11), which callers treat like 202.
//
// Its buttons are bfNormal and Enter presses none of them, whatever has the
// focus: the library's rule that a focused button is the default does not
// hold here. Space on the focused button, its hot key, or a click presses
// it.

#include <string>

#include "tv/views/dialog.h"

namespace kq::shell {

class TChoiceDialog : public tv::TDialog {
  public:
    TChoiceDialog(const tv::TRect& bounds, std::string aTitle);
    void HandleEvent(tv::TEvent& event) override;
};

}  // namespace kq::shell
