#include "installer/install_app.h"

#include "installer/install_dialog.h"
#include "installer/install_steps.h"
#include "tv/dialogs/message_box.h"

namespace kq::installer {

std::unique_ptr<tv::TView> TInstallApp::InitStatusLine(tv::TRect) {
    return nullptr;
}

std::unique_ptr<tv::TView> TInstallApp::InitMenuBar(tv::TRect) {
    return nullptr;
}

int RunInstaller(tv::TProgram& app) {
    tv::MessageBox(kWelcomeText, tv::mfInformation | tv::mfOKButton);
    TInstallDialog dialog;
    tv::TDataRecord record = EmptyInstallRecord();
    const std::uint16_t command = app.ExecuteDialog(dialog, &record);
    if (command == cmInstall)
        return RunInstallation(app, FolderTextsOf(record));
    // "Cancel", Esc and the close icon: with no menu bar and no status line
    // there would be no way out of an empty screen, so each ends here.
    tv::MessageBox(kCanceledText, tv::mfInformation | tv::mfOKButton);
    return 1;
}

}  // namespace kq::installer
