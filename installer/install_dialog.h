#pragma once
// The installer's one dialog: the distribution folder and the installation
// folder.
//
// "Installation KQ V.6.01." at (5, 5, 75, 17) of the desktop, holding, in
// this order: the text "Set path to "install.exe" program:", its input line
// and history button, the text "Set the installation dir:", its input line
// and history button, then the buttons "Install>>>" (201) and "Cancel"
// (202). Both input lines take 120 characters and share history list 0.
// Neither button is the default one, so Enter presses the focused button
// and nothing while an input line has the focus; the focus starts on
// "Cancel", the last control inserted.
//
// After the dialog's own handling, a command 201 or 202 ends its modal run
// with that command, and every event is cleared. Esc and the close icon end
// it with cmCancel.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tv/views/data_record.h"
#include "tv/views/dialog.h"

namespace kq::installer {

inline constexpr std::uint16_t cmInstall = 201;
inline constexpr std::uint16_t cmCancelInstall = 202;

// Both input lines take this many characters, and each text is used
// whole: a folder cut short would name another place.
inline constexpr int kFieldLength = 120;

// The history list both input lines use.
inline constexpr std::uint8_t kFolderHistory = 0;

class TInstallDialog : public tv::TDialog {
  public:
    TInstallDialog();
    void HandleEvent(tv::TEvent& event) override;
};

// The two folders typed into the dialog, whole.
struct FolderTexts {
    std::string distribution;  // the folder that holds "install.exe"
    std::string installation;  // the folder to install into
};

// The data record the dialog opens with: both fields empty.
tv::TDataRecord EmptyInstallRecord();
// The folder texts of a record read back from the dialog.
FolderTexts FolderTextsOf(const tv::TDataRecord& record);

}  // namespace kq::installer
