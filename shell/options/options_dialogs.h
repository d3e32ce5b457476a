#pragma once
// The general options dialog (command 207, "options") and the advanced
// options dialog (command 218, "advopt").
//
// Each opens the options folder (left current for the next child), reads
// its file (a missing folder
// or file, or a number line that is not a number, ends the program through
// the runtime-error path before the dialog shows), fills the dialog's record
// and runs it. "Update" writes the record back and reports "Updated
// succesfully"; "Default" writes the default record without showing it and
// reports "All option values were set to default" (general) or "All
// advanced option values were set to default" (advanced); Cancel, Esc and
// the close icon write nothing and show nothing. The report is an
// information box with one OK button at (20, 5, 60, 12). The options folder
// stays current.

#include <memory>

#include "shared/install_paths.h"
#include "shared/options.h"
#include "shell/app/choice_dialog.h"
#include "tv/views/data_record.h"
#include "tv/views/program.h"

namespace kq::shell {

// The dialogs with every control, unfilled.
std::unique_ptr<TChoiceDialog> MakeGeneralOptionsDialog();
std::unique_ptr<TChoiceDialog> MakeAdvancedOptionsDialog();

// The records: general options as save flag, save style, screen style,
// print flag, LPT1 flag (16-bit words), the port name (text of up to 120
// characters, "0" shown as empty) and the print selection (word); advanced
// options as five words, one per line of "advopt".
tv::TDataRecord GeneralOptionsRecord(const kq::GeneralOptions& options);
kq::GeneralOptions GeneralOptionsFromRecord(const tv::TDataRecord& record);
tv::TDataRecord AdvancedOptionsRecord(const kq::AdvancedOptions& options);
kq::AdvancedOptions AdvancedOptionsFromRecord(const tv::TDataRecord& record);

// The commands.
void RunGeneralOptions(tv::TProgram& app, const kq::InstallPaths& paths);
void RunAdvancedOptions(tv::TProgram& app, const kq::InstallPaths& paths);

}  // namespace kq::shell
