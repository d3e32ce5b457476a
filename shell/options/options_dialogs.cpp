/*
 * Builds the two options dialogs and moves option values between files, structs and dialog
 * records. A record is matched to the controls by position alone, so the order in which the Make
 * functions insert the data controls has to agree with the order used by the functions that fill
 * and read the records. Labels, static texts, the history button and the push buttons take no
 * place in it. Each Run function chains the steps: read, convert, run the dialog, convert back,
 * write, report.
 */
#include "shell/options/options_dialogs.h"

#include <string>

#include "dos/folders.h"
#include "shell/app/commands.h"
#include "shell/children/current_folder.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/history.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/static_text.h"
#include "tv/controls/text_layout.h"
#include "tv/dialogs/message_box.h"

namespace kq::shell {

using tv::TRect;

namespace {

// The number of the history list offered beside the port box; texts added elsewhere under the same
// number appear there too.
constexpr std::uint8_t kHistory = 0;
const TRect kReportBounds(20, 5, 60, 12);

// Throws when the index is past the end or when the value there is text, so a record of the wrong
// shape isn't read silently.
std::uint16_t Word(const tv::TDataRecord& record, std::size_t i) {
    return std::get<std::uint16_t>(record.at(i));
}

// Keeps the lowest bit, the one a single check box shows: 3 gives 1, and 2 gives 0.
std::int16_t Bit0(std::uint16_t word) {
    return (word & 1U) != 0 ? 1 : 0;
}

void Report(const std::string& message) {
    tv::MessageBoxRect(kReportBounds, tv::Centred(message), tv::mfInformation | tv::mfOKButton);
}

// Inserted as Cancel, Default, Update, which is the Tab order although Update stands leftmost.
// Update being last, Shift-Tab from the first control lands on it. All three are bfNormal, so none
// is a default button that Enter would press from another control.
void AddButtons(tv::TDialog& d, int top) {
    d.Insert(std::make_unique<tv::TButton>(TRect(24, top, 40, top + 2), "Cancel", cmDialogCancel,
                                           tv::bfNormal));
    d.Insert(std::make_unique<tv::TButton>(TRect(50, top, 66, top + 2), "Default", cmSetDefaults,
                                           tv::bfNormal));
    d.Insert(std::make_unique<tv::TButton>(TRect(4, top, 20, top + 2), "Update", cmAccept,
                                           tv::bfNormal));
}

// A radio group with no button marked (a value beyond 2 read from the file)
// is written as 0, the one-letter code.
std::int16_t NameStyleOf(std::uint16_t word) {
    return word <= 2 ? static_cast<std::int16_t>(word) : 0;
}

// The position of a text is the value stored for it: 0, 1 or 2. NameStyleOf's limit of 2 depends
// on there being three entries.
std::vector<std::string> NameStyles() {
    return {"1 letter code", "3 letters code,", "whole names"};
}

}  // namespace

// The insertion order below fixes both the Tab order and the record order. A data control added or
// moved here needs the same change in GeneralOptionsRecord and GeneralOptionsFromRecord.
std::unique_ptr<TChoiceDialog> MakeGeneralOptionsDialog() {
    auto d = std::make_unique<TChoiceDialog>(TRect(5, 1, 75, 22), "Options KQ V6.01");
    d->Insert(std::make_unique<tv::TStaticText>(TRect(1, 1, 69, 3),
                                                tv::Centred("Amino acids analysis options:")));
    d->Insert(std::make_unique<tv::TCheckBoxes>(
        TRect(10, 2, 60, 3), std::vector<std::string>{"Save amino acids results"}));
    auto* saveStyle =
        d->Insert(std::make_unique<tv::TRadioButtons>(TRect(10, 4, 30, 7), NameStyles()));
    d->Insert(
        std::make_unique<tv::TLabel>(TRect(9, 3, 30, 4), "~1~ Result save/print:", saveStyle));
    auto* screenStyle =
        d->Insert(std::make_unique<tv::TRadioButtons>(TRect(40, 4, 60, 7), NameStyles()));
    d->Insert(
        std::make_unique<tv::TLabel>(TRect(40, 3, 65, 4), "~2~ Results output:", screenStyle));
    // Kept in a variable because its label is inserted later, after the port box.
    auto* print = d->Insert(std::make_unique<tv::TCheckBoxes>(
        TRect(10, 9, 50, 10), std::vector<std::string>{"Print results"}));
    d->Insert(std::make_unique<tv::TCheckBoxes>(
        TRect(10, 11, 50, 12), std::vector<std::string>{"Print results as default (to LPT1)"}));
    auto* port = d->Insert(std::make_unique<tv::TInputLine>(
        TRect(10, 13, 50, 14), static_cast<int>(kq::kMaxDialogPortNameLength)));
    d->Insert(std::make_unique<tv::TLabel>(TRect(10, 8, 50, 9), "~3~ Print options:", print));
    d->Insert(std::make_unique<tv::THistory>(TRect(50, 13, 52, 14), port, kHistory));
    d->Insert(
        std::make_unique<tv::TStaticText>(TRect(10, 12, 50, 13), "or identify port in box below:"));
    // Two boxes in one cluster share a single word: bit 0 is the amino acids box and bit 1 the
    // protein box, so 3 marks both.
    d->Insert(std::make_unique<tv::TCheckBoxes>(
        TRect(10, 15, 60, 17),
        std::vector<std::string>{"Print amino acids results", "Print protein results"}));
    AddButtons(*d, 18);
    d->SelectNext(true);  // the focus starts on the first control
    return d;
}

std::unique_ptr<TChoiceDialog> MakeAdvancedOptionsDialog() {
    auto d = std::make_unique<TChoiceDialog>(TRect(5, 5, 75, 16), "Advanced Options KQ V6.01");
    // "optios" is the product's own spelling: kept as it stands.
    d->Insert(
        std::make_unique<tv::TStaticText>(TRect(1, 1, 69, 3), tv::Centred("Advanced optios:")));
    // The order is that of the record's words. Each text gets a cluster of its own, hence its own
    // word and its own Tab stop, where a single cluster of five would give one word.
    const char* items[] = {
        "Do not show amino acids sequence",
        "Save amino acids counts to \"protein name\" file",
        "Disable precounts in protein analysis option",
        "Open results files with DOS editor",
        "Always calculate molar masses for dsDNA molecule",
    };
    int row = 2;
    for (const char* item : items) {
        d->Insert(std::make_unique<tv::TCheckBoxes>(TRect(9, row, 62, row + 1),
                                                    std::vector<std::string>{item}));
        ++row;
    }
    AddButtons(*d, 8);
    d->SelectNext(true);  // the focus starts on the first control
    return d;
}

tv::TDataRecord GeneralOptionsRecord(const kq::GeneralOptions& o) {
    // Values go over unmasked. A stored -1 becomes 0xFFFF, which marks no radio button; cleaning
    // up waits until the record is read back.
    auto w = [](std::int16_t v) { return static_cast<std::uint16_t>(v); };
    return {w(o.SaveAminoResults), w(o.SaveNameStyle), w(o.ScreenNameStyle),
            w(o.PrintEnabled),     w(o.PrintToLpt1),   kq::PortNameForDialog(o.PortName),
            w(o.PrintSelection)};
}

kq::GeneralOptions GeneralOptionsFromRecord(const tv::TDataRecord& record) {
    kq::GeneralOptions o;
    o.SaveAminoResults = Bit0(Word(record, 0));
    o.SaveNameStyle = NameStyleOf(Word(record, 1));
    o.ScreenNameStyle = NameStyleOf(Word(record, 2));
    o.PrintEnabled = Bit0(Word(record, 3));
    o.PrintToLpt1 = Bit0(Word(record, 4));
    const std::string& port = std::get<std::string>(record.at(5));
    // An empty box is stored as "0", the reverse of PortNameForDialog, which shows "0" as an empty
    // box.
    o.PortName = port.empty() ? "0" : port;
    const std::uint16_t selection = Word(record, 6);
    // Drops bits that have no box: 6 becomes 0 + 2 = 2, while 3 stays 1 + 2 = 3.
    o.PrintSelection = static_cast<std::int16_t>((selection & 1U) + (selection & 2U));
    return o;
}

tv::TDataRecord AdvancedOptionsRecord(const kq::AdvancedOptions& o) {
    auto w = [](std::int16_t v) { return static_cast<std::uint16_t>(v); };
    return {w(o.HideSequence), w(o.SaveCounts), w(o.DisablePrecounts), w(o.OpenInEditor),
            w(o.DoubleStrand)};
}

kq::AdvancedOptions AdvancedOptionsFromRecord(const tv::TDataRecord& record) {
    kq::AdvancedOptions o;
    o.HideSequence = Bit0(Word(record, 0));
    o.SaveCounts = Bit0(Word(record, 1));
    o.DisablePrecounts = Bit0(Word(record, 2));
    o.OpenInEditor = Bit0(Word(record, 3));
    o.DoubleStrand = Bit0(Word(record, 4));
    return o;
}

void RunGeneralOptions(tv::TProgram& app, const kq::InstallPaths& paths) {
    const kq::dos::Folder options = paths.Options();
    LeaveCurrent(options);
    // Read before the dialog is built, so an error raised here leaves nothing on the screen.
    tv::TDataRecord record = GeneralOptionsRecord(kq::ReadGeneralOptions(options));
    auto dialog = MakeGeneralOptionsDialog();
    const std::uint16_t result = app.ExecuteDialog(*dialog, &record);
    // Destroyed before the report, so the message box doesn't run on top of a finished dialog.
    dialog.reset();
    // Two results lead to a write. Any other, such as cmDialogCancel or cmCancel, falls through
    // and leaves the file as it is.
    if (result == cmSetDefaults) {
        kq::WriteGeneralOptions(options, kq::DefaultGeneralOptions());
        Report("All option values were set to default");
    } else if (result == cmAccept) {
        kq::WriteGeneralOptions(options, GeneralOptionsFromRecord(record));
        // "succesfully" is the product's own spelling: kept as it stands.
        Report("Updated succesfully");
    }
}

void RunAdvancedOptions(tv::TProgram& app, const kq::InstallPaths& paths) {
    const kq::dos::Folder options = paths.Options();
    LeaveCurrent(options);
    tv::TDataRecord record = AdvancedOptionsRecord(kq::ReadAdvancedOptions(options));
    auto dialog = MakeAdvancedOptionsDialog();
    // The record serves as input and output; it is used again below only after cmAccept.
    const std::uint16_t result = app.ExecuteDialog(*dialog, &record);
    dialog.reset();
    if (result == cmSetDefaults) {
        kq::WriteAdvancedOptions(options, kq::DefaultAdvancedOptions());
        Report("All advanced option values were set to default");
    } else if (result == cmAccept) {
        kq::WriteAdvancedOptions(options, AdvancedOptionsFromRecord(record));
        // "succesfully" is the product's own spelling: kept as it stands.
        Report("Updated succesfully");
    }
}

}  // namespace kq::shell
