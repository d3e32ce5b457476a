#pragma once
// Message boxes: a dialog with a text and a row of buttons, run modally on
// the desktop; the command that ended it is returned.
//
// The options are a kind and buttons. The kind gives the title: mfWarning
// "Warning", mfError "Error", mfInformation "Information", mfConfirmation
// "Confirm". The buttons, 10 cells wide, stand in this order centred on the
// third row from the bottom with two cells between them: "~Y~es" (cmYes),
// "~N~o" (cmNo), "O~K~" (cmOK), "Cancel" (cmCancel). The first of them is
// the default button and has the focus, so Enter presses it. A box with no
// button at all is closed only by Esc or its close icon; Enter does nothing
// there. Esc and the close icon end every box with cmCancel.
//
// The text fills the rectangle (3, 2, width - 2, height - 3) of the box as a
// TStaticText: lines end at "\n", a line that begins with the centring
// character (code 3) is centred, and a line too wide for the box wraps at a
// blank. What does not fit is not shown.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "tv/views/dialog.h"

namespace tv {

enum : std::uint16_t {
    mfWarning = 0x0000,
    mfError = 0x0001,
    mfInformation = 0x0002,
    mfConfirmation = 0x0003,

    mfYesButton = 0x0100,
    mfNoButton = 0x0200,
    mfOKButton = 0x0400,
    mfCancelButton = 0x0800,

    mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
    mfOKCancel = mfOKButton | mfCancelButton,
};

// The standard box: 40 columns by 9 rows, centred on the desktop. Returns
// cmCancel at once when no program is running.
std::uint16_t MessageBox(std::string_view text, std::uint16_t options);
// A box with the bounds `r` on the desktop (cmCancel at once too when no
// program is running).
std::uint16_t MessageBoxRect(const TRect& r, std::string_view text, std::uint16_t options);

// The bounds of the standard box on a desktop of this extent.
TRect StandardMessageBoxRect(const TRect& desktopExtent);
// The bounds of the text and of each button of a box of size `boxSize`
// with these options (buttons in the order above).
struct TMessageBoxLayout {
    TRect text;
    std::vector<TRect> buttons;
};
TMessageBoxLayout LayoutMessageBox(TPoint boxSize, std::uint16_t options);
// Builds the box without running it.
std::unique_ptr<TDialog> MakeMessageBox(const TRect& r, std::string_view text,
                                        std::uint16_t options);

}  // namespace tv
