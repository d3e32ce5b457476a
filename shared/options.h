#pragma once
// The two options files of the options folder: "options" (the general
// options, seven lines) and "advopt" (the advanced options, five lines).
//
// Readers and writers work on the file of that name in the current folder:
// the caller makes the options folder current first. Every failure throws
// kq::dos::RuntimeError: a missing file 2, a missing folder 3, a number line
// whose first word is not a decimal integer 106, a failed write 101.
//
// Reading a number line: skip every character of code 32 or less (across
// line ends); take the following word (up to 32 characters); end of file
// gives 0; anything but a decimal integer fails with 106; the rest of the
// line is skipped. A value beyond 16 bits is held as the nearest 16-bit
// value (32767 or -32768) and leaves the following lines undisturbed. A file that ends early is not
// an error: the missing numbers read as 0, a missing text line as "".

#include <cstdint>
#include <string>
#include <string_view>

namespace kq {

inline constexpr std::string_view kOptionsFileName = "options";
inline constexpr std::string_view kAdvancedOptionsFileName = "advopt";

// The longest port name the engine reads from line 6, and the longest the
// front end's dialog keeps.
inline constexpr std::size_t kMaxPortNameLength = 255;
inline constexpr std::size_t kMaxDialogPortNameLength = 120;

// How residues are named (options lines 2 and 3).
enum class NameStyle : std::int16_t { OneLetter = 0, ThreeLetter = 1, WholeName = 2 };

// "options", line by line.
struct GeneralOptions {
    std::int16_t SaveAminoResults = 0;  // 1: the amino acids analysis saves the sequence
    std::int16_t SaveNameStyle = 0;     // NameStyle of the result file and the print channel
    std::int16_t ScreenNameStyle = 0;   // NameStyle of the screen
    std::int16_t PrintEnabled = 0;      // 1: results go to the print channel too
    std::int16_t PrintToLpt1 = 1;       // 1: the print channel is LPT1; 0: the named print file
    std::string PortName = "0";         // the named print file; "0" stands for none
    std::int16_t PrintSelection = 0;    // +1 amino acids results, +2 protein results
};

// "advopt", line by line; the front end writes only 0 or 1.
struct AdvancedOptions {
    std::int16_t HideSequence = 0;      // 1: the translated sequence is not shown
    std::int16_t SaveCounts = 0;        // 1: the amino acid counts go to the protein's file
    std::int16_t DisablePrecounts = 0;  // 1: the protein analysis skips its composition count
    std::int16_t OpenInEditor = 0;      // 1: result files open in the system editor
    std::int16_t DoubleStrand = 0;      // 1: masses are for the double-stranded molecule
};

// The records the "Default" buttons write: 0, 0, 0, 0, 1, "0", 0 and
// 0, 0, 0, 0, 0.
GeneralOptions DefaultGeneralOptions();
AdvancedOptions DefaultAdvancedOptions();

// Reads all seven lines of "options". PortName is line 6 as read, up to 255
// characters (the rest of a longer line is skipped), "0" kept as "0".
GeneralOptions ReadGeneralOptions();

// Reads the first `lines` lines of "advopt" (0 to 5; the engine reads 5, the
// front end's result-file choice reads 4); fields beyond them keep 0.
AdvancedOptions ReadAdvancedOptions(int lines = 5);

// Write the file anew, every line of the record in order, each ended by CR
// LF. An empty PortName is written as "0". The lines go to a temporary file
// beside the old one, which is renamed over it once they are all written
// (OutputFile::ReplaceWhole): a write that fails (a full disk) leaves the
// old file as it was.
void WriteGeneralOptions(const GeneralOptions& options);
void WriteAdvancedOptions(const AdvancedOptions& options);

// What the front end's dialog shows for a port name: "0" becomes "", and the
// text is cut at 120 characters.
std::string PortNameForDialog(const std::string& portName);

}  // namespace kq
