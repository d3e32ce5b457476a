/*
 * Computes the bounds of a message box, builds the dialog from them and runs it on the desktop.
 * MessageBox centres the standard size and passes it to MessageBoxRect, which builds the dialog
 * with MakeMessageBox and keeps it until the modal run returns. LayoutMessageBox and
 * MakeMessageBox walk kButtons with the same flag test, so rectangles and buttons match by
 * position; a change to one test needs the same change in the other.
 */
#include "tv/dialogs/message_box.h"

#include <string>

#include "tv/controls/button.h"
#include "tv/controls/static_text.h"
#include "tv/views/program.h"

namespace tv {

namespace {

constexpr int kStandardWidth = 40;
constexpr int kStandardHeight = 9;
constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

struct ButtonKind {
    std::uint16_t flag;
    const char* title;
    std::uint16_t command;
};

// The order of the rows is the order on the screen and also picks the default button: the first
// row whose flag is set.
constexpr ButtonKind kButtons[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};

// The kind is a number in the low two bits, not a set of flags: mfConfirmation is 3, which has the
// bits of both mfError and mfInformation.
const char* Title(std::uint16_t options) {
    switch (options & 0x0003) {
        case mfError:
            return "Error";
        case mfInformation:
            return "Information";
        case mfConfirmation:
            return "Confirm";
        default:
            return "Warning";
    }
}

}  // namespace

// On a desktop of 80 by 23 starting at 0, 0 the box starts at column 20, row 7.
TRect StandardMessageBoxRect(const TRect& desktopExtent) {
    const int x = desktopExtent.a.x + (desktopExtent.Width() - kStandardWidth) / 2;
    const int y = desktopExtent.a.y + (desktopExtent.Height() - kStandardHeight) / 2;
    return TRect(x, y, x + kStandardWidth, y + kStandardHeight);
}

TMessageBoxLayout LayoutMessageBox(TPoint boxSize, std::uint16_t options) {
    TMessageBoxLayout layout;
    // In a box 9 rows high the text takes rows 2 to 5 and the buttons rows 6 and 7.
    layout.text = TRect(3, 2, boxSize.x - 2, boxSize.y - 3);
    int count = 0;
    for (const auto& kind : kButtons)
        if ((options & kind.flag) != 0)
            ++count;
    if (count == 0)
        return layout;
    // Three buttons take 3 * 10 + 2 * 2 = 34 cells; in a box 40 wide they start at columns 3, 15
    // and 27.
    const int total = count * kButtonWidth + (count - 1) * kButtonGap;
    int x = (boxSize.x - total) / 2;
    const int y = boxSize.y - 3;
    for (int i = 0; i < count; ++i) {
        layout.buttons.emplace_back(x, y, x + kButtonWidth, y + 2);
        x += kButtonWidth + kButtonGap;
    }
    return layout;
}

std::unique_ptr<TDialog> MakeMessageBox(const TRect& r, std::string_view text,
                                        std::uint16_t options) {
    auto dialog = std::make_unique<TDialog>(r, Title(options));
    const TMessageBoxLayout layout = LayoutMessageBox(dialog->size, options);
    // The box's text follows the box's right edge, so a box narrowed by a
    // small screen wraps its text anew.
    TStaticText* message = dialog->Insert(std::make_unique<TStaticText>(layout.text, text));
    message->growMode = gfGrowHiX;
    TButton* first = nullptr;
    std::size_t next = 0;
    for (const auto& kind : kButtons) {
        if ((options & kind.flag) == 0)
            continue;
        const std::uint8_t flags = first == nullptr ? bfDefault : bfNormal;
        TButton* button = dialog->Insert(
            std::make_unique<TButton>(layout.buttons[next++], kind.title, kind.command, flags));
        if (first == nullptr)
            first = button;
    }
    // Done after the last insertion, so the default button ends up selected whatever the
    // insertions did.
    if (first != nullptr)
        first->Select();
    return dialog;
}

std::uint16_t MessageBoxRect(const TRect& r, std::string_view text, std::uint16_t options) {
    TProgram* app = TProgram::application;
    if (app == nullptr || app->desktop == nullptr)
        return cmCancel;
    auto dialog = MakeMessageBox(r, text, options);
    return app->desktop->ExecView(*dialog);
}

std::uint16_t MessageBox(std::string_view text, std::uint16_t options) {
    TProgram* app = TProgram::application;
    // MessageBoxRect makes this check too, but the desktop's extent is needed before that call.
    if (app == nullptr || app->desktop == nullptr)
        return cmCancel;
    return MessageBoxRect(StandardMessageBoxRect(app->desktop->GetExtent()), text, options);
}

}  // namespace tv
