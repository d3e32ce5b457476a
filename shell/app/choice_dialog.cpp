#include "shell/app/choice_dialog.h"

#include "shell/app/commands.h"

namespace kq::shell {

TChoiceDialog::TChoiceDialog(const tv::TRect& bounds, std::string aTitle)
    : TDialog(bounds, std::move(aTitle)) {}

void TChoiceDialog::HandleEvent(tv::TEvent& event) {
    // Enter reaches the dialog as the broadcast that asks the default button
    // to press itself; here no button is the default.
    if (event.what == tv::evBroadcast && event.message.command == tv::cmDefault) {
        ClearEvent(event);
        return;
    }
    TDialog::HandleEvent(event);
    if (event.what == tv::evCommand) {
        switch (event.message.command) {
            case cmAccept:
            case cmDialogCancel:
            case cmSetDefaults:
                if (GetState(tv::sfModal)) {
                    EndModal(event.message.command);
                    ClearEvent(event);
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace kq::shell
