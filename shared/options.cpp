/*
 * Converts the two option records to and from their text files, one field per line. The line's
 * position alone says which field it is, so each reader and its writer must keep the same order.
 * The general options spell that order out in both functions, while the advanced ones share it
 * through one list of field pointers.
 */
#include "shared/options.h"

#include <algorithm>
#include <array>

#include "dos/text_file.h"
#include "shared/output_file.h"

namespace kq {

namespace {

void WriteNumberLine(OutputFile& file, std::int16_t value) {
    file.WriteLine(std::to_string(value));
}

// The five lines of "advopt" in file order.
template <class Record>
auto AdvancedLines(Record& options) {
    // The pointers lead into the caller's record, which must outlive the array. A const record
    // yields pointers to const, so one list serves both reading and writing.
    return std::array{&options.HideSequence, &options.SaveCounts, &options.DisablePrecounts,
                      &options.OpenInEditor, &options.DoubleStrand};
}

}  // namespace

GeneralOptions DefaultGeneralOptions() {
    return GeneralOptions{};
}

AdvancedOptions DefaultAdvancedOptions() {
    return AdvancedOptions{};
}

GeneralOptions ReadGeneralOptions() {
    kq::dos::TextFile file = kq::dos::TextFile::OpenRead(kOptionsFileName);
    GeneralOptions options;
    options.SaveAminoResults = file.ReadInteger();
    options.SaveNameStyle = file.ReadInteger();
    options.ScreenNameStyle = file.ReadInteger();
    options.PrintEnabled = file.ReadInteger();
    options.PrintToLpt1 = file.ReadInteger();
    // At the end of the file the text line reads as "".
    options.PortName = file.ReadLine(kMaxPortNameLength);
    options.PrintSelection = file.ReadInteger();
    file.Close();
    return options;
}

AdvancedOptions ReadAdvancedOptions(int lines) {
    kq::dos::TextFile file = kq::dos::TextFile::OpenRead(kAdvancedOptionsFileName);
    AdvancedOptions options{};
    const auto fields = AdvancedLines(options);
    // Clamped before the cast, since a negative count would turn into a huge unsigned one: -1
    // reads nothing, 9 reads five lines.
    const std::size_t count = static_cast<std::size_t>(std::clamp(lines, 0, 5));
    for (std::size_t i = 0; i < count; ++i) *fields[i] = file.ReadInteger();
    file.Close();
    return options;
}

void WriteGeneralOptions(const GeneralOptions& options) {
    OutputFile file = OutputFile::ReplaceWhole(kOptionsFileName);
    WriteNumberLine(file, options.SaveAminoResults);
    WriteNumberLine(file, options.SaveNameStyle);
    WriteNumberLine(file, options.ScreenNameStyle);
    WriteNumberLine(file, options.PrintEnabled);
    WriteNumberLine(file, options.PrintToLpt1);
    // An empty line would read back as "", not as the "0" that stands for none.
    file.WriteLine(options.PortName.empty() ? std::string_view("0")
                                            : std::string_view(options.PortName));
    WriteNumberLine(file, options.PrintSelection);
    // The rename happens here; if a line above throws, the destructor drops the temporary file
    // instead.
    file.Close();
}

void WriteAdvancedOptions(const AdvancedOptions& options) {
    OutputFile file = OutputFile::ReplaceWhole(kAdvancedOptionsFileName);
    for (const std::int16_t* field : AdvancedLines(options)) WriteNumberLine(file, *field);
    file.Close();
}

std::string PortNameForDialog(const std::string& portName) {
    if (portName == "0")
        return "";
    return portName.substr(0, kMaxDialogPortNameLength);
}

}  // namespace kq
