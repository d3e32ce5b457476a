#pragma once
// The molar mass counter (command 216): the front end's own composition
// count over a stretch of a sequence file.
//
// The file choice (a file dialog on "*.prt" in the database folder, then the
// "Optional:" dialog for the name of a save file) and the parameters step
// (the "Set parameters:" dialog: From, To and the strand kind) are the two
// operations of the application; they share a CounterState.
//
// The save name is checked in its dialog: a name holding a "/" or a NUL, or
// a name that is "." or "..", gets a warning box that names the problem
// (closed with Esc) and the dialog again with what was typed. The limits
// are checked in theirs the same way: a From or To that is empty, not a
// whole number or beyond 64 bits, or a From below 1. They are converted in
// memory (blanks and line ends before and after the number skipped); no
// work file is written. Every figure is exact at every size: From, To, the
// total and the counts are 64-bit, the mass 128-bit. The stretch from byte From to byte To
// (counted from 1; To beyond the end stops at the end, To below From counts
// nothing) is counted by the shared composition code block by block, so a
// stretch larger than memory costs about one read of it. The result goes to
// the daily result file (13 lines), to "<save name>.txt" in the results
// folder when a save name was typed (11 lines), and to a result box. The
// save file is this run's own while it is written (another run writing it:
// runtime error 5, "file in use") and replaces the old one only once it is
// whole (kq::OutputFile::ReplaceOwn), so a failed save leaves the old file
// as it was. A sequence file that cannot be opened gets the box "File not
// found!!!!!" and nothing is written.
//
// Folders: the database folder while choosing, the installation root after
// a failed open, the results folder after a count. Changing into the
// results folder and writing the result files are checked: a failure ends
// the program through the runtime-error path.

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
    kq::Count from = 0, to = 0;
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
    kq::Count from = 0, to = 0;
};
std::optional<Limits> ParseLimits(const std::string& fromText, const std::string& toText,
                                  std::string& warning);

// The problem with a save name as typed (the warning's text), or nothing
// when the name can be used ("" included: no save file).
std::optional<std::string> SaveNameProblem(const std::string& saveName);

// Counts bytes From..To of an open sequence file by the strand kind (From
// 1 or more).
kq::Composition CountStretch(kq::dos::RecordFile& file, kq::Count from, kq::Count to,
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
