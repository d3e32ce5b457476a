#include "installer/install_dialog.h"

#include <memory>
#include <string>
#include <variant>

#include "tv/controls/button.h"
#include "tv/controls/history.h"
#include "tv/controls/input_line.h"
#include "tv/controls/static_text.h"

namespace kq::installer {

TInstallDialog::TInstallDialog() : tv::TDialog(tv::TRect(5, 5, 75, 17), "Installation KQ V.6.01.") {
    // Insertion order matters: the distribution line comes first and the installation line second,
    // matching fields 0 and 1 of the record.
    Make<tv::TStaticText>(tv::TRect(1, 1, 69, 3), "\x03Set path to \"install.exe\" program:");
    auto* distribution = Make<tv::TInputLine>(tv::TRect(10, 3, 50, 4), kFieldLength);
    Make<tv::THistory>(tv::TRect(50, 3, 52, 4), distribution, kFolderHistory);
    Make<tv::TStaticText>(tv::TRect(1, 5, 69, 6), "\x03Set the installation dir:");
    auto* installation = Make<tv::TInputLine>(tv::TRect(10, 6, 50, 7), kFieldLength);
    Make<tv::THistory>(tv::TRect(50, 6, 52, 7), installation, kFolderHistory);
    Make<tv::TButton>(tv::TRect(10, 8, 30, 10), "Install>>>", cmInstall, tv::bfNormal);
    Make<tv::TButton>(tv::TRect(35, 8, 55, 10), "Cancel", cmCancelInstall, tv::bfNormal);
}

void TInstallDialog::HandleEvent(tv::TEvent& event) {
    tv::TDialog::HandleEvent(event);
    // Tested after the base class has run, so a command it has already cleared no longer matches.
    if (event.what == tv::evCommand &&
        (event.message.command == cmInstall || event.message.command == cmCancelInstall))
        EndModal(event.message.command);
    ClearEvent(event);
}

tv::TDataRecord EmptyInstallRecord() {
    return tv::TDataRecord{std::string(), std::string()};
}

FolderTexts FolderTextsOf(const tv::TDataRecord& record) {
    auto field = [&](std::size_t i) {
        const auto* text = i < record.size() ? std::get_if<std::string>(&record[i]) : nullptr;
        return text ? *text : std::string();
    };
    return FolderTexts{field(0), field(1)};
}

}  // namespace kq::installer
