/*
 * Builds a modal dialog with the library's controls and turns its state into one line of text. The
 * builder gives each view to the dialog and keeps the plain pointer that comes back, so that
 * labels, history lists and the list box can be tied to views made before them. The pointers in
 * the returned struct are good only while the dialog beside them lives, so a summary has to be
 * taken before the struct goes.
 */
#include "gallery/controls_dialog.h"

#include <vector>

#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/history.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/list_box.h"
#include "tv/controls/static_text.h"
#include "tv/controls/text_layout.h"
#include "tv/scrolling/scroll_bar.h"

namespace gallery {

using tv::TRect;

TControlsDialog MakeControlsDialog() {
    TControlsDialog d;
    d.dialog = std::make_unique<tv::TDialog>(TRect(0, 0, 62, 20), "Controls");
    tv::TDialog& dlg = *d.dialog;
    dlg.options |= tv::ofCentered;

    dlg.Insert(std::make_unique<tv::TStaticText>(
        TRect(2, 2, 60, 3), tv::Centred("Every control of the library, in Tab order.")));

    // The input line goes in first because its history list and label both take its pointer. The
    // order of insertion is also the Tab order, so moving these calls changes how the user steps
    // through the dialog.
    d.name = dlg.Insert(std::make_unique<tv::TInputLine>(TRect(12, 4, 40, 5), 40));
    dlg.Insert(std::make_unique<tv::THistory>(TRect(40, 4, 43, 5), d.name, kNameHistory));
    dlg.Insert(std::make_unique<tv::TLabel>(TRect(2, 4, 11, 5), "~N~ame", d.name));

    d.city = dlg.Insert(std::make_unique<tv::TInputLine>(TRect(12, 6, 40, 7), 40));
    dlg.Insert(std::make_unique<tv::THistory>(TRect(40, 6, 43, 7), d.city, kCityHistory));
    dlg.Insert(std::make_unique<tv::TLabel>(TRect(2, 6, 11, 7), "C~i~ty", d.city));

    d.style = dlg.Insert(std::make_unique<tv::TCheckBoxes>(
        TRect(2, 9, 20, 12), std::vector<std::string>{"~B~old", "~I~talic", "~U~nderline"}));
    dlg.Insert(std::make_unique<tv::TLabel>(TRect(2, 8, 20, 9), "~S~tyle", d.style));

    d.size = dlg.Insert(std::make_unique<tv::TRadioButtons>(
        TRect(22, 9, 40, 12), std::vector<std::string>{"S~m~all", "M~e~dium", "~L~arge"}));
    dlg.Insert(std::make_unique<tv::TLabel>(TRect(22, 8, 40, 9), "Si~z~e", d.size));

    // Made before the list box, whose constructor takes it. It fills column 58, just right of the
    // list, over the same rows 9 to 14.
    auto* bar = dlg.Insert(std::make_unique<tv::TScrollBar>(TRect(58, 9, 59, 15)));
    d.fruit = dlg.Insert(std::make_unique<tv::TListBox>(TRect(42, 9, 58, 15), 1, bar));
    d.fruit->NewList({"Apple", "Banana", "Cherry", "Date", "Elderberry", "Fig", "Grape", "Honeydew",
                      "Kiwi", "Lemon", "Mango", "Nectarine"});
    dlg.Insert(std::make_unique<tv::TLabel>(TRect(42, 8, 58, 9), "~F~ruit", d.fruit));

    dlg.Insert(
        std::make_unique<tv::TButton>(TRect(17, 16, 29, 18), "O~K~", tv::cmOK, tv::bfDefault));
    dlg.Insert(
        std::make_unique<tv::TButton>(TRect(31, 16, 43, 18), "Cancel", tv::cmCancel, tv::bfNormal));
    dlg.SelectNext(true);  // from the last control round to the first
    return d;
}

std::string Summary(const TControlsDialog& d) {
    std::string fruit = "none";
    const auto& list = d.fruit->List();
    // The focus is checked against the list before it is used as an index: with the twelve fruits,
    // 2 gives "Cherry", while -1 or 12 leaves "none".
    if (d.fruit->focused >= 0 && d.fruit->focused < static_cast<int>(list.size()))
        fruit = list[static_cast<std::size_t>(d.fruit->focused)];
    return d.name->Text() + ", " + d.city->Text() + ", style " + std::to_string(d.style->value) +
           ", size " + std::to_string(d.size->value) + ", " + fruit;
}

}  // namespace gallery
