#pragma once
// The molar mass counter (command 216): the front end's own composition
// count over a stretch of a sequence file.
//
// The file choice (a file dialog on "*.prt" in the database folder, then the
// "Optional:" dialog for the name of a save file) and the parameters step
// (the "Set parameters:" dialog: From, To and the strand kind) are the two
// operations of the application; they share a CounterState.
//
// The limits are checked in the dialog: a From or To that is empty, not a
// whole number or beyond 32 bits, or a From below 1, gets a warning box that
// names the problem (closed with Esc) and the dialog again with what was
// typed. They then pass through the work file "temp" in the installation
// root (written, read back, erased). The stretch from byte From to byte To
// (counted from 1; To beyond the end stops at the end, To below From counts
// nothing) is counted by the shared composition code block by block, so a
// stretch larger than memory costs about one read of it. The result goes to
// the daily result file (13 lines), to "<save name>.txt" in the results
// folder when a save name was typed (11 lines), and to a result box. A
// sequence file that cannot be opened gets the box "File not found!!!!!"
// and nothing is written.
//
// Folders: the database folder while choosing, the installation root after
// a failed open, the results folder after a count. Writing "temp", changing
// into the results folder and writing the result files are checked: a
// failure ends the program through the runtime-error path.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/record_file.h"
#include "shared/composition.h"
#include "shared/install_paths.h"
#include "shell/app/choice_dialog.h"
#include "tv/views/program.h"

namespace kq::shell {

struct CounterState {
    std::string sequencePath;  // the chosen file's full path, whole
    std::string saveName;      // empty: no save file
    std::string fromText, toText;
    std::int32_t from = 0, to = 0;
    std::uint16_t strandKind = 0;  // 0 single strand, 1 double strand
    kq::Composition result;
};

// The dialogs, unfilled. Records: "Optional:" the save name; "Set
// parameters:" From text, To text and the strand kind.
std::unique_ptr<TChoiceDialog> MakeOptionalDialog();
std::unique_ptr<TChoiceDialog> MakeParametersDialog();

// The limits as numbers, or the warning's text (centred) naming the
// problem.
struct Limits {
    std::int32_t from = 0, to = 0;
};
std::optional<Limits> ParseLimits(const std::string& fromText, const std::string& toText,
                                  std::string& warning);

// Counts bytes From..To of an open sequence file by the strand kind.
kq::Composition CountStretch(kq::dos::RecordFile& file, std::int32_t from, std::int32_t to,
                             std::uint16_t strandKind);

// The name part of a path: no folder, no extension.
std::string ProteinName(const std::string& path);

// The result box's text (eight lines, all but the fourth centred), the save
// file's eleven lines and the daily result file's thirteen lines.
std::string ResultBoxText(const CounterState& state);
std::vector<std::string> SaveFileLines(const CounterState& state);
std::vector<std::string> DailyBlockLines(const CounterState& state);

// The two steps. ChooseSequenceFile returns true when the user went on past
// "Optional:" (then CalculateMolarMass follows).
bool ChooseSequenceFile(tv::TProgram& app, const kq::InstallPaths& paths, CounterState& state);
void CalculateMolarMass(tv::TProgram& app, const kq::InstallPaths& paths, CounterState& state);

}  // namespace kq::shell
