#pragma once
// A subcommand of kq: its name, its help, its own options, and the function
// that runs it. Each lives in one file under kq/commands/ and is listed once
// in kq/commands/command_table.cpp.
//
// The common options every subcommand takes are parsed here, before the
// command runs:
//   -o, --output FILE     the output (default standard output)
//   --format F            text, tsv, json, or bed where the command allows it
//   -j, --threads N       workers (default: the machine's cores, 1 for inputs
//                         under 4 MiB); the output is the same for every N
//   -q, --quiet           no progress line
//   -h, --help            the command's help
// Arguments that are not options are the inputs; none means standard
// input, and "-" is standard input too.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kq/formats/table.h"

namespace kq::cli {

struct OptionSpec {
    std::string_view longName;   // "frame" for --frame
    char shortName = 0;          // 'e' for -e; 0 for none
    std::string_view valueName;  // "LIST"; "" for a flag that takes no value
    std::string_view help;       // one line or more, each ending with "\n" but the last
};

class Invocation;

// The bit of each format a command writes.
constexpr unsigned FormatBit(Format format) {
    return 1u << static_cast<unsigned>(format);
}
inline constexpr unsigned kTableFormats = FormatBit(Format::Text) | FormatBit(Format::Tsv) | FormatBit(Format::Json);

struct Command {
    std::string_view name;         // "composition"
    std::string_view summary;      // one line for `kq --help`
    std::string_view arguments;    // "[FILE...]"
    std::string_view description;  // the paragraphs of `kq NAME --help`
    std::span<const OptionSpec> options;
    unsigned formats = kTableFormats;   // FormatBit of each format it writes; 0: --format is not taken
    int (*run)(const Invocation&) = nullptr;  // the exit code
};

// Every command, in the order `kq --help` lists them.
std::span<const Command* const> Commands();
const Command* FindCommand(std::string_view name);

class Invocation {
  public:
    // Parses `args` (the words after the command's name). Throws UsageError.
    Invocation(const Command& command, std::span<const std::string> args);

    const Command& command() const { return *command_; }
    bool HelpAsked() const { return help_; }

    // The common options.
    const std::vector<std::string>& Inputs() const { return inputs_; }
    const std::string& OutputPath() const { return output_; }
    Format OutputFormat() const { return format_; }
    bool Quiet() const { return quiet_; }
    // -j as given, or the default for these inputs (see above).
    unsigned Threads() const;

    // The command's own options, by long name.
    bool Has(std::string_view name) const;
    // The value given last ("" when absent).
    std::string Value(std::string_view name) const;
    // Every value given, in order; a value with commas counts as several
    // ("-e EcoRI,BamHI -e PstI" gives three).
    std::vector<std::string> List(std::string_view name) const;
    // The value as a whole number in [low, high], `absent` when not given;
    // anything else throws UsageError naming the option.
    std::int64_t Number(std::string_view name, std::int64_t low, std::int64_t high, std::int64_t absent) const;

  private:
    const Command* command_;
    bool help_ = false;
    std::vector<std::string> inputs_;
    std::string output_;
    Format format_ = Format::Text;
    bool quiet_ = false;
    unsigned threads_ = 0;  // 0: not given
    std::vector<std::pair<std::string_view, std::string>> given_;
};

// The text of `kq NAME --help` and of `kq --help`.
std::string CommandHelp(const Command& command);
std::string ProgramHelp();

// Parses a whole number in [low, high] for `what` ("--table"), or throws
// UsageError.
std::int64_t ParseNumber(std::string_view text, std::string_view what, std::int64_t low, std::int64_t high);

}  // namespace kq::cli
