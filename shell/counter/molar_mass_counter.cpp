/*
 * Asks for a sequence file, a save name and two limits, counts the bases between the limits and
 * reports the figures in result files and a box. ChooseSequenceFile comes first and puts the path
 * and save name into a CounterState; CalculateMolarMass takes the same state, adds limits, strand
 * kind and result, and hands it to the functions that build the texts. Both steps repeat their
 * dialog over one data record until the entry passes its check, so refused text stays in its
 * field. Both also change the current folder of the whole process, so the order of folder changes,
 * opens and writes matters.
 */
#include "shell/counter/molar_mass_counter.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "dos/folders.h"
#include "dos/runtime_error.h"
#include "shared/daily_result_file.h"
#include "shared/file_kinds.h"
#include "shell/app/commands.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/history.h"
#include "tv/controls/input_line.h"
#include "tv/controls/static_text.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/message_box.h"

namespace kq::shell {

using tv::TRect;

namespace {

// The file dialog and the history list beside the save name are given this same number.
constexpr std::uint8_t kHistory = 0;
constexpr int kMaxSaveName = 20;
// Far more than the 19 digits of the largest signed 64-bit number, so a value that is too large
// can be typed whole and is reported, not cut down to one that fits.
constexpr int kMaxLimitText = 100;
// As the first character of a line of text, it centres that line.
constexpr char kCentre = '\x03';

// The cast to unsigned char matters where char is signed: bytes from 128 up would be negative
// there and be taken for blanks. For text that is all blank, b stands at the end and e at the
// beginning, so b < e fails and the result is empty.
std::string Trimmed(const std::string& text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    auto b = std::find_if_not(text.begin(), text.end(), blank);
    auto e = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return b < e ? std::string(b, e) : std::string();
}

// A whole number of 64 bits, or the problem with it. Blanks and line ends
// (every character of code 32 or less) before and after it are skipped.
std::optional<kq::Count> ParseWhole(const std::string& name, const std::string& text,
                                    std::string& warning) {
    std::string t = Trimmed(text);
    if (t.empty()) {
        warning = name + " is empty";
        return std::nullopt;
    }
    const char* begin = t.data();
    const char* end = t.data() + t.size();
    // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
    if (*begin == '+')
        ++begin;
    // Tests the form before converting, so that the two warnings stay apart: "12x", "1e5" and a
    // sign alone are not whole numbers. The last condition is for "-", where all_of sees an empty
    // range and returns true.
    const bool digits = begin != end &&
                        std::all_of(*begin == '-' ? begin + 1 : begin, end,
                                    [](char c) { return c >= '0' && c <= '9'; }) &&
                        (*begin != '-' || begin + 1 != end);
    if (!digits) {
        warning = name + " is not a whole number";
        return std::nullopt;
    }
    kq::Count value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // Only digits are left at this point, so a failure here means that the value is out of range:
    // 9223372036854775808, one above the largest, ends here. A negative number beyond the range
    // gets the same words.
    if (ec != std::errc() || ptr != end) {
        warning = name + " is too large";
        return std::nullopt;
    }
    return value;
}

std::string Figure(kq::Count v) {
    return std::to_string(v);
}

// The mass is wider than 64 bits and has no std::to_string, so this overload goes through
// MassText.
std::string Figure(kq::Mass v) {
    return kq::MassText(v);
}

void WarningBox(const std::string& text) {
    tv::MessageBox(std::string(1, kCentre) + text, tv::mfWarning);
}

}  // namespace

// The dialogs' heading texts end at the frame's right column (the texts
// themselves are shorter), so the frame stays whole.
std::unique_ptr<TChoiceDialog> MakeOptionalDialog() {
    auto d = std::make_unique<TChoiceDialog>(TRect(11, 7, 63, 15), "Optional:");
    d->Insert(std::make_unique<tv::TStaticText>(TRect(1, 1, 51, 2),
                                                "      If you want to save the result,"));
    d->Insert(std::make_unique<tv::TStaticText>(TRect(1, 2, 51, 3),
                                                "     identify the name of file in box below:"));
    // The only control here that holds data, so the dialog's record has a single entry, the save
    // name.
    auto* name = d->Insert(std::make_unique<tv::TInputLine>(TRect(20, 3, 40, 4), kMaxSaveName));
    d->Insert(std::make_unique<tv::THistory>(TRect(41, 3, 43, 4), name, kHistory));
    d->Insert(
        std::make_unique<tv::TButton>(TRect(32, 5, 47, 7), "Cancel", cmDialogCancel, tv::bfNormal));
    d->Insert(
        std::make_unique<tv::TButton>(TRect(12, 5, 27, 7), "Next>>>", cmAccept, tv::bfNormal));
    d->SetCurrent(name);
    return d;
}

std::unique_ptr<TChoiceDialog> MakeParametersDialog() {
    auto d = std::make_unique<TChoiceDialog>(TRect(11, 5, 63, 18), "Set parameters:");
    d->Insert(
        std::make_unique<tv::TStaticText>(TRect(1, 1, 51, 2), "                   Set limits:"));
    d->Insert(std::make_unique<tv::TStaticText>(TRect(10, 2, 19, 3),
                                                "\x03"
                                                "From:"));
    d->Insert(std::make_unique<tv::TStaticText>(TRect(10, 4, 19, 5),
                                                "\x03"
                                                "To:"));
    // From, To and the radio buttons are inserted in the order of the record in
    // CalculateMolarMass, which reads entries 0, 1 and 2. A change of order here has to be made
    // there too.
    auto* from = d->Insert(std::make_unique<tv::TInputLine>(TRect(20, 2, 30, 3), kMaxLimitText));
    d->Insert(std::make_unique<tv::TInputLine>(TRect(20, 4, 30, 5), kMaxLimitText));
    d->Insert(std::make_unique<tv::TStaticText>(TRect(10, 6, 50, 7), "Caluclate as:"));
    // The position of the chosen button is the strand kind: 0 for the first, 1 for the second.
    d->Insert(std::make_unique<tv::TRadioButtons>(
        TRect(7, 7, 45, 9),
        std::vector<std::string>{"Single strand sequence", "Double (original DNA) sequnece"}));
    d->Insert(std::make_unique<tv::TButton>(TRect(12, 10, 27, 12), "Calculate>>>", cmAccept,
                                            tv::bfNormal));
    d->Insert(std::make_unique<tv::TButton>(TRect(32, 10, 47, 12), "Cancel", cmDialogCancel,
                                            tv::bfNormal));
    d->SetCurrent(from);
    return d;
}

// From is judged completely before To is looked at, so when both are wrong only the problem with
// From is reported. The warning is set only when nothing is returned.
std::optional<Limits> ParseLimits(const std::string& fromText, const std::string& toText,
                                  std::string& warning) {
    const auto from = ParseWhole("From", fromText, warning);
    if (!from)
        return std::nullopt;
    // CountStretch seeks to From - 1, which would be negative for a From below 1. To has no such
    // test: a To below From, even a negative one, is accepted and gives an empty count.
    if (*from < 1) {
        warning = "From must be 1 or more";
        return std::nullopt;
    }
    const auto to = ParseWhole("To", toText, warning);
    if (!to)
        return std::nullopt;
    return Limits{*from, *to};
}

// The name must stay a plain file name within one folder. A "/" would lead into another folder, a
// NUL would end the path early in system calls, and "." and ".." stand for folders. An empty name
// passes.
std::optional<std::string> SaveNameProblem(const std::string& saveName) {
    if (saveName.find('\0') != std::string::npos)
        return "The save name holds a NUL byte";
    if (saveName.find('/') != std::string::npos)
        return "The save name holds a \"/\"";
    if (saveName == "." || saveName == "..")
        return "The save name cannot be \"" + saveName + "\"";
    return std::nullopt;
}

kq::Composition CountStretch(kq::dos::RecordFile& file, kq::Count from, kq::Count to,
                             std::uint16_t strandKind) {
    kq::CompositionCounter counter(static_cast<std::int16_t>(strandKind));
    // From is 1 or more, so To - From + 1 cannot overflow when To >= From.
    // A From beyond the end reads nothing (no read is asked for there).
    std::int64_t left = to >= from ? to - from + 1 : 0;
    // From counts from 1 and file offsets from 0. In a file of 10 bytes, From 10 still reads the
    // last byte, while From 11 gives 10 >= 10 and reads nothing.
    if (from - 1 >= file.Size())
        left = 0;
    if (left > 0) {
        file.Seek(from - 1);
        while (left > 0) {
            std::span<const std::uint8_t> block = file.ReadBlock();
            // The end of the file came before To. With 10 bytes, From 8 and To 20, left starts at
            // 13, three bytes are counted and the next, empty block ends the loop.
            if (block.empty())
                break;
            // A block can reach past To, so the last one is cut to what is left: for From 1 and To
            // 5, only the first five bytes of a longer block are fed.
            if (static_cast<std::int64_t>(block.size()) > left)
                block = block.first(static_cast<std::size_t>(left));
            counter.Feed(block);
            left -= static_cast<std::int64_t>(block.size());
        }
    }
    return counter.Result();
}

// The folder is removed before the dot is looked for, so a dot in a folder name does no harm. Only
// the last extension goes: "/x.y/a.b.prt" gives "a.b", and a name without a dot stays whole.
std::string ProteinName(const std::string& path) {
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

// The centring character is repeated for each line that is to be centred; "Base counts:" is
// indented with blanks instead.
std::string ResultBoxText(const CounterState& s) {
    const kq::Composition& c = s.result;
    const std::string centre(1, kCentre);
    return centre + std::string(kq::StrandHeading(static_cast<std::int16_t>(s.strandKind))) + "\n" +
           centre + "Total number of nucleotides: " + Figure(c.total) + "\n" + centre +
           "Molar mass: " + Figure(c.mass) + " g/mol\n" + "     Base counts:\n" + centre +
           "Adenine: " + Figure(c.adenine) + "\n" + centre + "Guanine: " + Figure(c.guanine) +
           "\n" + centre + "Thymine: " + Figure(c.thymine) + "\n" + centre +
           "Cytosine: " + Figure(c.cytosine);
}

namespace {

// The base counts both files end their counts with, in the same words.
void AddBaseCounts(std::vector<std::string>& lines, const kq::Composition& c) {
    // Adds six lines, and the totals of both callers depend on that: 5 + 6 = 11 in the save file,
    // 6 + 6 and the closing rule = 13 in the daily file.
    lines.insert(lines.end(), {"-----", "Base counts:", "  Adenine: " + Figure(c.adenine),
                               "  Guanine: " + Figure(c.guanine), "  Thymine: " + Figure(c.thymine),
                               "  Cytosine: " + Figure(c.cytosine)});
}

}  // namespace

std::vector<std::string> SaveFileLines(const CounterState& s) {
    const kq::Composition& c = s.result;
    // The name comes from the file system and may hold control characters. They are escaped so
    // that a line end in it cannot break this line in two.
    std::vector<std::string> lines = {
        "Protein file: " + kq::dos::EscapedControls(ProteinName(s.sequencePath)),
        std::string(kq::StrandHeading(static_cast<std::int16_t>(s.strandKind))),
        "Counts from " + Figure(s.from) + " and " + Figure(s.to) + " nucleotides",
        "Total number of nucleotides: " + Figure(c.total),
        "Molar mass: " + Figure(c.mass) + " g/mol"};
    AddBaseCounts(lines, c);
    return lines;
}

std::vector<std::string> DailyBlockLines(const CounterState& s) {
    const kq::Composition& c = s.result;
    // The same rule opens and closes the block, which sets it apart from its neighbours in a file
    // that collects several results.
    const std::string rule(25, '-');
    std::vector<std::string> lines = {
        rule,
        "Protein file: " + kq::dos::EscapedControls(ProteinName(s.sequencePath)),
        std::string(kq::StrandHeading(static_cast<std::int16_t>(s.strandKind))),
        "Molar mass counts from " + Figure(s.from) + " to " + Figure(s.to) + " nucleotides",
        "Total number of nucleotides: " + Figure(c.total),
        "Molar mass = " + Figure(c.mass) + " g/mol"};
    AddBaseCounts(lines, c);
    lines.push_back(rule);
    return lines;
}

bool ChooseSequenceFile(tv::TProgram& app, const kq::InstallPaths& paths, CounterState& state) {
    // Comes before the dialog, because the pattern "*.prt" has no folder of its own.
    kq::dos::ChangeDir(paths.database);
    {
        tv::TFileDialog dialog("*.prt", "Choose protein file:", "Name of file:", tv::fdOpenButton,
                               kHistory);
        const std::uint16_t result = app.ExecuteDialog(dialog, nullptr);
        // Either command accepts the file. After any other the path in the state is left as it
        // was.
        if (result != tv::cmFileOpen && result != tv::cmOK)
            return false;
        state.sequencePath = dialog.GetFileName();
    }
    // Declared outside the loop so that a refused name is shown again when the dialog is rebuilt.
    tv::TDataRecord record{std::string()};
    for (;;) {
        auto optional = MakeOptionalDialog();
        if (app.ExecuteDialog(*optional, &record) != cmAccept)
            return false;
        // The dialog is destroyed before a warning box can open. The state takes the name even if
        // it is then refused, so a caller may use the state only after true.
        optional.reset();
        state.saveName = std::get<std::string>(record.at(0));
        const std::optional<std::string> problem = SaveNameProblem(state.saveName);
        if (!problem)
            return true;
        WarningBox(*problem);
    }
}

void CalculateMolarMass(tv::TProgram& app, const kq::InstallPaths& paths, CounterState& state) {
    // Starts empty with single strand on each call; within the call it carries the typed texts
    // from one round to the next.
    tv::TDataRecord record{std::string(), std::string(), std::uint16_t{0}};
    Limits limits;
    for (;;) {
        auto dialog = MakeParametersDialog();
        if (app.ExecuteDialog(*dialog, &record) != cmAccept)
            return;
        dialog.reset();
        state.fromText = std::get<std::string>(record.at(0));
        state.toText = std::get<std::string>(record.at(1));
        // Only the value 1 selects the double strand; every other value is stored as 0.
        state.strandKind = std::get<std::uint16_t>(record.at(2)) == 1 ? 1 : 0;
        std::string warning;
        if (const auto parsed = ParseLimits(state.fromText, state.toText, warning)) {
            limits = *parsed;
            break;
        }
        WarningBox(warning);
    }

    state.from = limits.from;
    state.to = limits.to;

    // The sequence file is opened by its path from the installation root
    // (where a failed open leaves the program).
    kq::dos::ChangeDir(paths.root);
    kq::dos::RecordFile sequence;
    // Only the open is guarded, so a file that cannot be opened costs a warning and the user stays
    // in the program. Errors from the folder change, the count and the writes below are not caught
    // here.
    try {
        sequence = kq::dos::RecordFile::OpenRead(state.sequencePath);
    } catch (const kq::dos::RuntimeError&) {
        WarningBox("File not found!!!!!");
        return;
    }
    // The open file is not affected by the change of folder. The change comes before any output,
    // since the save file is created from the bare name.
    kq::dos::ChangeDir(paths.results);
    state.result = CountStretch(sequence, state.from, state.to, state.strandKind);
    sequence.Close();

    // The save file is written and closed before the daily file is opened, so an error in it
    // leaves no daily block for this run.
    if (!state.saveName.empty()) {
        kq::OutputFile save = kq::CreateCounterSaveFile(state.saveName);
        for (const std::string& line : SaveFileLines(state)) save.WriteLine(line);
        save.Close();
    }
    {
        kq::OutputFile daily = kq::OpenDailyResultFile();
        for (const std::string& line : DailyBlockLines(state)) daily.WriteLine(line);
        daily.Close();
    }
    // Shown last, so the user sees the figures only once the result files have been written and
    // closed.
    tv::MessageBoxRect(TRect(10, 5, 60, 18), ResultBoxText(state),
                       tv::mfInformation | tv::mfOKButton);
}

}  // namespace kq::shell
