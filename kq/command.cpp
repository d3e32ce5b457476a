/*
 * Turns a command's arguments into options and inputs, and builds the help texts from the same
 * option tables. The Invocation constructor parses the whole list at once: common options set
 * fields, while a command's own options are stored in order as name and text. The query methods
 * read that store later, so a command's own number is checked only when the command asks for it. A
 * wrong command line ends in a UsageError, whether it is found while parsing or by such a later
 * query.
 */
#include "kq/command.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <thread>

#include "kq/errors.h"

namespace kq::cli {

namespace {

// The constructor recognises a common option by its address in this table, so lookups must return
// pointers into it and not into a copy. An empty value name means that the option takes no value;
// the value name "FILE" also makes an empty value an error. A line break in a help text starts a
// new line in the help column.
constexpr OptionSpec kCommonOptions[] = {
    {"output", 'o', "FILE", "write to FILE (default standard output);\n"
                            "FILE takes its name when the run succeeds"},
    {"format", 0, "F", "the output format: text (aligned, for\n"
                       "people), tsv, json; bed for sites, digest"},
    {"threads", 'j', "N", "work with N threads (default: the cores,\n"
                          "1 for small inputs); the same output for\n"
                          "every N"},
    {"quiet", 'q', "", "no progress line on standard error"},
    {"help", 'h', "", "show this help"},
};

// 4 MiB, 4194304 bytes; inputs that add up to less get one thread.
constexpr std::uint64_t kSmallInput = 4u << 20;

// Matches whole names only, so "--thr" does not find "threads". The result points into the
// caller's table and is null when nothing matches.
const OptionSpec* FindLong(std::span<const OptionSpec> options, std::string_view name) {
    for (const auto& option : options)
        if (option.longName == name)
            return &option;
    return nullptr;
}

// A short name of 0 marks an option that has only a long form, so such entries are skipped.
const OptionSpec* FindShort(std::span<const OptionSpec> options, char name) {
    for (const auto& option : options)
        if (option.shortName != 0 && option.shortName == name)
            return &option;
    return nullptr;
}

// Lists the formats whose bits are set, in the fixed order of the loop, for example "text, json".
// Both the help and the error for a wrong --format use it, so they name the same formats.
std::string FormatList(unsigned formats) {
    std::string text;
    for (const Format format : {Format::Text, Format::Tsv, Format::Json, Format::Bed}) {
        if (!(formats & FormatBit(format)))
            continue;
        if (!text.empty())
            text += ", ";
        text += FormatName(format);
    }
    return text;
}

// Writes one entry per option, with the names on the left and the help text in a column. `command`
// may be null, as for the program's help; then --format keeps the general text of the table
// instead of the command's own formats.
void AppendOptions(std::span<const OptionSpec> options, const Command* command, std::string& out) {
    for (const auto& option : options) {
        std::string left = "  ";
        // Four blanks take the place of "-x, ", so the long names line up.
        left += option.shortName != 0 ? std::string("-") + option.shortName + ", " : std::string("    ");
        left += "--";
        left += option.longName;
        if (!option.valueName.empty()) {
            left += ' ';
            left += option.valueName;
        }
        std::string help(option.help);
        if (command != nullptr && option.longName == "format")
            help = "the output format: " + FormatList(command->formats) + " (default text)";
        std::size_t from = 0;
        bool first = true;
        // The comparison includes the end, so that an option with an empty help text still gets
        // its line. After the last piece `from` is one past the size and the loop stops.
        while (from <= help.size()) {
            const std::size_t to = std::min(help.find('\n', from), help.size());
            std::string line = first ? left : std::string();
            // Help starts in column 28, or two blanks after longer names: "  -j, --threads N" has
            // 17 characters and is filled up to 28, while 30 characters would give 32. On
            // continuation lines the left part is empty and becomes 28 blanks.
            line.resize(std::max<std::size_t>(line.size() + 2, 28), ' ');
            out += line + help.substr(from, to - from) + "\n";
            first = false;
            from = to + 1;
        }
    }
}

}  // namespace

// Both limits are allowed values. The whole text must be the number: "4x", " 4" and "+4" are
// refused, as is a number too large for 64 bits. `what` opens the message, so callers pass the
// option as the user types it.
std::int64_t ParseNumber(std::string_view text, std::string_view what, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw UsageError(std::string(what) + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + std::string(text) + "'");
    }
    return value;
}

// Looks for the exact name and returns null for an unknown one, leaving the message to the caller.
const Command* FindCommand(std::string_view name) {
    for (const Command* command : Commands())
        if (command->name == name)
            return command;
    return nullptr;
}

// Keeps a pointer to `command`, which must therefore outlive this object. Options and inputs may
// come in any order, and the first mistake throws, so no half-parsed object is left.
Invocation::Invocation(const Command& command, std::span<const std::string> args) : command_(&command) {
    bool optionsEnded = false;
    bool formatGiven = false;
    auto take = [&](const OptionSpec& option, std::string value) {
        const std::string_view name = option.longName;
        // An empty name (an unset variable in a script) is no file: taken as
        // standard output it would send a file's bytes where they were not asked.
        if (option.valueName == "FILE" && value.empty())
            throw UsageError("--" + std::string(name) + " takes a file name, not ''");
        // Compares addresses rather than names: a command's own option that shares a name with a
        // common one is stored with the command's options and does not set the common field.
        if (FindLong(kCommonOptions, name) == &option) {
            if (name == "help") {
                help_ = true;
            } else if (name == "quiet") {
                quiet_ = true;
            } else if (name == "output") {
                output_ = value;
            } else if (name == "threads") {
                // 0 in the field means that no number was given; the range starts at 1, so a given
                // value cannot be mistaken for that.
                threads_ = static_cast<unsigned>(ParseNumber(value, "--threads", 1, 1024));
            } else if (name == "format") {
                formatGiven = true;
                bool known = false;
                for (const Format format : {Format::Text, Format::Tsv, Format::Json, Format::Bed}) {
                    // A format that exists but that this command does not offer is refused just
                    // like an unknown name.
                    if (value == FormatName(format) && (command.formats & FormatBit(format))) {
                        format_ = format;
                        known = true;
                    }
                }
                if (!known) {
                    throw UsageError("--format takes " + FormatList(command.formats) + ", not '" + value + "'");
                }
            }
            return;
        }
        // Repeated options are all kept in order: Value uses the last, List gathers them all.
        given_.emplace_back(name, std::move(value));
    };
    // The command's own table comes first, so it can redefine a common name or letter.
    auto find = [&](auto finder, auto key) -> const OptionSpec* {
        if (const OptionSpec* own = finder(command.options, key))
            return own;
        const OptionSpec* common = finder(std::span<const OptionSpec>(kCommonOptions), key);
        // A command without formats treats --format as unknown, in step with CommandHelp, which
        // leaves it out.
        if (common != nullptr && common->longName == "format" && command.formats == 0)
            return nullptr;
        return common;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-" alone stands for standard input and an empty argument counts as an input name;
        // testing for empty first keeps arg[0] meaningful.
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            inputs_.push_back(arg);
            continue;
        }
        // Only the first "--" is swallowed; a later one is taken as an input, like everything
        // after the first.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg.rfind("--", 0) == 0) {
            const std::size_t equals = arg.find('=');
            // For "--threads=4" the sign is at index 9, so 7 characters from index 2 give
            // "threads". Only the first "=" separates, so the value may contain more of them.
            const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const OptionSpec* option = find(FindLong, std::string_view(name));
            if (option == nullptr)
                throw UsageError("unknown option '--" + name + "'");
            if (option->valueName.empty()) {
                // Even "--quiet=" with nothing after the sign is refused.
                if (equals != std::string::npos)
                    throw UsageError("--" + name + " takes no value");
                take(*option, "");
            } else if (equals != std::string::npos) {
                take(*option, arg.substr(equals + 1));
            } else {
                if (i + 1 >= args.size())
                    throw UsageError("--" + name + " needs a value (" + std::string(option->valueName) + ")");
                // The next argument is the value whatever it looks like: "--output --quiet" writes
                // to a file named "--quiet". Advancing i keeps it from being read again as an
                // option.
                take(*option, args[++i]);
            }
            continue;
        }
        // Short options, which may be grouped: "-qj4", "-j 4".
        for (std::size_t k = 1; k < arg.size(); ++k) {
            const OptionSpec* option = find(FindShort, arg[k]);
            if (option == nullptr)
                throw UsageError(std::string("unknown option '-") + arg[k] + "'");
            if (option->valueName.empty()) {
                take(*option, "");
                continue;
            }
            // The rest of the group is the value: in "-qj4", q is a flag and j takes "4". No "="
            // is removed, so "-j=4" passes "=4" on, which ParseNumber refuses.
            if (k + 1 < arg.size()) {
                take(*option, arg.substr(k + 1));
            } else {
                if (i + 1 >= args.size())
                    throw UsageError(std::string("-") + arg[k] + " needs a value (" +
                                     std::string(option->valueName) + ")");
                take(*option, args[++i]);
            }
            // The value has used up the rest of this argument, so its letters must not be read as
            // options.
            break;
        }
    }
    (void)formatGiven;
    // Without inputs the command reads standard input, so the list is never empty after parsing.
    if (inputs_.empty())
        inputs_.push_back("-");
}

// A number given with --threads wins. Otherwise the sizes of the inputs decide between one thread
// and one per core.
unsigned Invocation::Threads() const {
    if (threads_ != 0)
        return threads_;
    std::uint64_t total = 0;
    for (const auto& name : inputs_) {
        struct stat status {};
        // Standard input, a pipe or a file that cannot be examined has no known size, so the first
        // such input settles on the cores. hardware_concurrency may return 0, hence the lower
        // limit of 1.
        if (name == "-" || ::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            return std::max(1u, std::thread::hardware_concurrency());
        // This is the size on disk, so a compressed file counts with its compressed bytes.
        total += static_cast<std::uint64_t>(status.st_size);
    }
    return total < kSmallInput ? 1 : std::max(1u, std::thread::hardware_concurrency());
}

// Knows only the command's own options; common ones are held in fields. It also tells an option
// given with an empty value from one not given, which Value cannot.
bool Invocation::Has(std::string_view name) const {
    return std::any_of(given_.begin(), given_.end(), [&](const auto& entry) { return entry.first == name; });
}

// Searches from the back, so the last of several wins.
std::string Invocation::Value(std::string_view name) const {
    for (auto it = given_.rbegin(); it != given_.rend(); ++it)
        if (it->first == name)
            return it->second;
    return {};
}

// Joins all uses of the option in the order given and splits each at its commas. Empty pieces are
// dropped: "x,,y" gives "x" and "y", and an empty value gives nothing.
std::vector<std::string> Invocation::List(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : given_) {
        if (key != name)
            continue;
        std::size_t from = 0;
        while (from <= value.size()) {
            const std::size_t comma = std::min(value.find(',', from), value.size());
            if (comma > from)
                values.push_back(value.substr(from, comma - from));
            from = comma + 1;
        }
    }
    return values;
}

// `absent` is returned unchecked, so it may lie outside low to high and serve as a mark for "not
// given". A value that is present but empty is an error.
std::int64_t Invocation::Number(std::string_view name, std::int64_t low, std::int64_t high,
                                std::int64_t absent) const {
    if (!Has(name))
        return absent;
    return ParseNumber(Value(name), "--" + std::string(name), low, high);
}

std::string CommandHelp(const Command& command) {
    std::string text = "usage: kq " + std::string(command.name) + " [options] " + std::string(command.arguments) +
                       "\n\n" + std::string(command.description);
    // The description may or may not end its last line; the sections below rely on starting on a
    // fresh one.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    if (!command.options.empty()) {
        text += "\nOptions:\n";
        AppendOptions(command.options, &command, text);
    }
    text += "\nCommon options:\n";
    // The common options are copied so that --format can be left out for a command without
    // formats.
    std::vector<OptionSpec> common;
    for (const auto& option : kCommonOptions)
        if (option.longName != "format" || command.formats != 0)
            common.push_back(option);
    AppendOptions(common, &command, text);
    if (command.argumentsAreFiles)
        text +=
            "\nInputs are FASTA or plain sequence files, gzip-compressed or not; none\n"
            "or \"-\" is standard input. Exit codes: 0 success, 1 bad input, 2 wrong\n"
            "command line.\n";
    else
        text += "\nExit codes: 0 success, 1 bad input, 2 wrong command line.\n";
    return text;
}

std::string ProgramHelp() {
    std::string text =
        "usage: kq COMMAND [options] [FILE...]\n"
        "       kq --help | --version\n"
        "\n"
        "The KQ toolkit's analyses on the command line, for pipelines: FASTA or\n"
        "plain sequence files, plain or gzip-compressed, or standard input; each\n"
        "record on its own, named by the first word of its header; text, TSV,\n"
        "JSON or BED out. Nothing is written but the output.\n"
        "\n"
        "Commands:\n";
    for (const Command* command : Commands()) {
        std::string line = "  " + std::string(command->name);
        // Summaries start in column 16, or two blanks after a name too long for that.
        line.resize(std::max<std::size_t>(line.size() + 2, 16), ' ');
        text += line + std::string(command->summary) + "\n";
    }
    text += "\nCommon options:\n";
    // No single command applies here, so null keeps the general description of --format.
    AppendOptions(kCommonOptions, nullptr, text);
    text +=
        "\n'kq COMMAND --help' shows a command's own options.\n"
        "Exit codes: 0 success, 1 bad input (or, for check, bytes that are not\n"
        "nucleotides), 2 wrong command line.\n";
    return text;
}

}  // namespace kq::cli
