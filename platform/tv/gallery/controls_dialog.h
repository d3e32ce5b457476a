#pragma once
// The controls dialog: a static text, labels, two input lines with history
// lists, check boxes, radio buttons, a list box and the OK and Cancel
// buttons, in that Tab order.

#include <cstdint>
#include <memory>
#include <string>

#include "tv/views/dialog.h"

namespace tv {
class TInputLine;
class TCheckBoxes;
class TRadioButtons;
class TListBox;
}  // namespace tv

namespace gallery {

inline constexpr std::uint8_t kNameHistory = 11;
inline constexpr std::uint8_t kCityHistory = 12;

struct TControlsDialog {
    std::unique_ptr<tv::TDialog> dialog;
    tv::TInputLine* name = nullptr;
    tv::TInputLine* city = nullptr;
    tv::TCheckBoxes* style = nullptr;
    tv::TRadioButtons* size = nullptr;
    tv::TListBox* fruit = nullptr;
};

// The dialog, 62 by 20, centred when inserted.
TControlsDialog MakeControlsDialog();

// One line on what the dialog holds ("Ada, Oslo, style 5, size 1, Cherry").
std::string Summary(const TControlsDialog& d);

}  // namespace gallery
