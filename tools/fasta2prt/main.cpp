// fasta2prt: turns a FASTA file into KQ sequence files.
//
//   fasta2prt [--record ID] INPUT OUTPUT   one sequence file
//   fasta2prt --each INPUT FOLDER          one FOLDER/NAME.prt per record
//   fasta2prt --help | --version
//
// INPUT or OUTPUT "-" is standard input or output; INPUT may be
// gzip-compressed. A sequence file holds one sequence, so an input of
// several records is never joined: without --record or --each it is
// refused before anything is written. Every byte that is not a, c, g or t
// is kept and reported on standard error with its position in its record
// (fasta_converter.h has the whole rule). Exit codes: 0 converted (foreign
// bytes included), 1 wrong arguments, a wrong or damaged input, input and
// output being one file, otherwise the runtime's error number of the
// failing file operation ("Runtime error 2: file not found: NAME").

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/posix_io.h"
#include "dos/runtime_error.h"
#include "dos/standard_descriptors.h"
#include "fasta2prt/fasta_converter.h"
#include "fasta2prt/fasta_input.h"
#include "fasta2prt/record_names.h"
#include "fasta2prt/record_scanner.h"

namespace {

namespace posix = kq::dos::posix;
using kq::tools::FastaConverter;
using kq::tools::FastaInput;

constexpr std::size_t kBlock = 1 << 20;
constexpr std::size_t kListedRecords = 10;

constexpr const char* kUsage =
    "usage: fasta2prt [--record ID] INPUT OUTPUT\n"
    "       fasta2prt --each INPUT FOLDER\n"
    "       fasta2prt --help | --version\n";

constexpr const char* kHelpText =
    "\n"
    "Turns a FASTA file into a KQ sequence file: header and comment lines,\n"
    "line ends and blanks are dropped, letters lowercased. Every byte other\n"
    "than a, c, g or t (N, R, ...) is kept and reported with its position.\n"
    "INPUT may be gzip-compressed; INPUT or OUTPUT \"-\" is standard input\n"
    "or output.\n"
    "\n"
    "A sequence file holds one sequence: an INPUT of several records is\n"
    "refused, naming them, and nothing is written, unless\n"
    "  --record ID     writes the record whose header begins with the word ID\n"
    "  --each FOLDER   writes every record to FOLDER/NAME.prt, NAME the first\n"
    "                  word of its header in letters, digits, '-' and '_'\n"
    "                  (others become '_'; a name met again is numbered\n"
    "                  NAME-2, NAME-3, ...); each file is reported\n"
    "\n"
    "Exit codes: 0 converted, 1 wrong arguments or input, else the number\n"
    "of the runtime error (2 file not found, 3 path not found, 5 access\n"
    "denied, 100 disk read error, 101 disk write error).\n";

void Say(const std::string& line) {
    const std::string text = "fasta2prt: " + line + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// A name or header word as reports show it, control bytes escaped, so that
// no input can reach the terminal live.
std::string Shown(std::string_view text) {
    return kq::dos::EscapedName(text);
}

std::string ShownRecord(const std::optional<std::string>& word) {
    return word ? Shown(*word) : "(no header)";
}

struct Arguments {
    enum class Mode { kOne, kRecord, kEach, kHelp, kVersion } mode = Mode::kOne;
    std::string record;
    std::string input;
    std::string output;  // the file, or the folder of --each
};

// Nothing when the arguments are wrong; `complaint` then says why.
std::optional<Arguments> Parse(int argc, char** argv, std::string& complaint) {
    Arguments args;
    std::vector<std::string> names;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!options || arg == "-" || arg.rfind("-", 0) != 0) {
            names.push_back(arg);
        } else if (arg == "--") {
            options = false;
        } else if (arg == "--help" || arg == "-h") {
            args.mode = Arguments::Mode::kHelp;
            return args;
        } else if (arg == "--version") {
            args.mode = Arguments::Mode::kVersion;
            return args;
        } else if (arg == "--each" && args.mode == Arguments::Mode::kOne) {
            args.mode = Arguments::Mode::kEach;
        } else if (arg == "--record" && args.mode == Arguments::Mode::kOne) {
            if (i + 1 == argc || argv[i + 1][0] == '\0') {
                complaint = "--record needs the ID of a record";
                return std::nullopt;
            }
            args.mode = Arguments::Mode::kRecord;
            args.record = argv[++i];
        } else if (arg == "--each" || arg == "--record") {
            complaint = "--record and --each go alone, once";
            return std::nullopt;
        } else {
            complaint = "unknown option " + Shown(arg);
            return std::nullopt;
        }
    }
    if (names.size() != 2) {
        complaint = names.size() < 2 ? "missing arguments" : "too many arguments";
        return std::nullopt;
    }
    args.input = names[0];
    args.output = names[1];
    if (args.mode == Arguments::Mode::kEach && args.output == "-") {
        complaint = "--each writes into a folder, not to standard output";
        return std::nullopt;
    }
    return args;
}

// True when `output` names the file `inputFd` is open on: truncating it
// would destroy the input before it is read.
bool SameFile(int inputFd, const std::string& output) {
    struct stat in {};
    struct stat out {};
    if (output == "-" || ::fstat(inputFd, &in) != 0 || ::stat(output.c_str(), &out) != 0) {
        return false;
    }
    return in.st_dev == out.st_dev && in.st_ino == out.st_ino && S_ISREG(in.st_mode);
}

// The input refused: a report line and exit code 1.
struct Refusal {
    std::string what;
};

// One sequence file being written.
class Output {
  public:
    Output(const std::string& name, const FastaInput& input)
        : name_(name == "-" ? "standard output" : name) {
        if (SameFile(input.Descriptor(), name))
            throw Refusal{Shown(name) + ": the output would overwrite the input"};
        fd_ = posix::UniqueFd(name == "-" ? ::dup(STDOUT_FILENO)
                                          : posix::Open(name, O_WRONLY | O_CREAT | O_TRUNC));
        if (!fd_.Valid())
            kq::dos::ThrowErrno(errno, name, true);
    }
    void Write(const std::string& bytes) {
        if (!bytes.empty() && posix::WriteAll(fd_.Get(), bytes.data(), bytes.size()) != 0)
            kq::dos::Fail(kq::dos::kDiskWriteError, name_);
    }
    void Close() {
        if (fd_.Close() != 0)
            kq::dos::Fail(kq::dos::kDiskWriteError, name_);
    }

  private:
    std::string name_;
    posix::UniqueFd fd_;
};

// What the stream of records is turned into: the records and their bytes in
// the order of the input. Record numbers count from 0; a record without a
// header (the bytes before the first header) has no word.
class RecordSink {
  public:
    virtual ~RecordSink() = default;
    virtual void Begin(const std::optional<std::string>& word) = 0;
    virtual void Bytes(const std::string& bytes) = 0;
    // The record just ended held `length` positions, `foreign` of them not
    // a, c, g or t.
    virtual void End(std::int64_t length, std::int64_t foreign) = 0;
    // A foreign run of the current record.
    virtual void Foreign(const kq::tools::ForeignRun& run) = 0;
};

void Stream(FastaInput& input, RecordSink& sink) {
    FastaConverter converter([&](const kq::tools::ForeignRun& run) { sink.Foreign(run); });
    const auto buffer = std::make_unique<std::uint8_t[]>(kBlock);
    std::string out;
    out.reserve(kBlock);
    bool headless = true;  // no header yet: the bytes so far have none
    const auto nextRecord = [&] {
        if (!headless || converter.Length() > 0)
            sink.End(converter.Length(), converter.ForeignCount());
        headless = false;
        const std::string word(kq::tools::FirstWord(converter.Header()));
        converter.StartRecord();
        sink.Begin(word);
    };
    sink.Begin(std::nullopt);
    for (;;) {
        const std::span<const std::uint8_t> block = input.Read({buffer.get(), kBlock});
        if (block.empty())
            break;
        std::size_t at = 0;
        while (at < block.size()) {
            out.clear();
            at += converter.Feed(block.subspan(at), out);
            sink.Bytes(out);
            if (converter.HeaderEnded())
                nextRecord();
        }
    }
    converter.Finish();
    if (converter.HeaderEnded())
        nextRecord();
    if (!headless || converter.Length() > 0)
        sink.End(converter.Length(), converter.ForeignCount());
}

void SayForeignCount(const std::string& who, std::int64_t length, std::int64_t foreign) {
    if (foreign > 0) {
        Say(who + ": " + std::to_string(foreign) + " of " + std::to_string(length) +
            " positions are not a, c, g or t");
    }
}

// The whole input, or the one record chosen, into one file. The output is
// opened when the record's bytes begin (for the whole input: at once).
class OneFileSink : public RecordSink {
  public:
    OneFileSink(const Arguments& args, const FastaInput& input)
        : args_(args), input_(input), chosen_(args.mode != Arguments::Mode::kRecord) {
        if (chosen_)
            output_.emplace(args.output, input);
    }
    void Begin(const std::optional<std::string>& word) override {
        if (args_.mode != Arguments::Mode::kRecord || !word)
            return;
        if (*word != args_.record) {
            if (others_.size() < kListedRecords)
                others_.push_back(ShownRecord(word));
            ++otherCount_;
            return;
        }
        ++matches_;
        if (matches_ == 1) {
            chosen_ = true;
            output_.emplace(args_.output, input_);
        }
    }
    void Bytes(const std::string& bytes) override {
        if (chosen_)
            output_->Write(bytes);
    }
    void End(std::int64_t length, std::int64_t foreign) override {
        if (!chosen_)
            return;
        SayForeignCount(input_.ShownName(), length, foreign);
        output_->Close();
        chosen_ = false;
        done_ = true;
    }
    void Foreign(const kq::tools::ForeignRun& run) override {
        if (chosen_)
            Say(input_.ShownName() + ": " + kq::tools::DescribeRun(run));
    }
    // Reports what is left to say; returns the exit code.
    int Finish() {
        if (!done_ && output_) {
            // An input with no record at all: the empty sequence.
            output_->Close();
            done_ = true;
        }
        if (args_.mode != Arguments::Mode::kRecord)
            return 0;
        if (matches_ == 0) {
            std::string names;
            for (const std::string& name : others_) names += (names.empty() ? "" : ", ") + name;
            if (otherCount_ > others_.size())
                names += ", ... (" + std::to_string(otherCount_ - others_.size()) + " more)";
            Say(input_.ShownName() + ": no record " + Shown(args_.record) +
                (names.empty() ? " (the input has no header)" : " (records: " + names + ")") +
                "; nothing written");
            return 1;
        }
        if (matches_ > 1) {
            Say(input_.ShownName() + ": " + std::to_string(matches_) + " records are " +
                Shown(args_.record) + "; the first is written");
        }
        return 0;
    }

  private:
    const Arguments& args_;
    const FastaInput& input_;
    bool chosen_;
    bool done_ = false;
    std::optional<Output> output_;
    std::size_t matches_ = 0;
    std::vector<std::string> others_;
    std::size_t otherCount_ = 0;
};

// Every record into FOLDER/NAME.prt, each reported on standard output.
class EachFileSink : public RecordSink {
  public:
    EachFileSink(const Arguments& args, const FastaInput& input) : args_(args), input_(input) {}
    void Begin(const std::optional<std::string>& word) override {
        word_ = word;
        output_.reset();
        // The bytes before the first header make a file only when there
        // are some.
        if (word)
            Open();
    }
    void Bytes(const std::string& bytes) override {
        if (bytes.empty())
            return;
        if (!output_)
            Open();
        output_->Write(bytes);
    }
    void End(std::int64_t length, std::int64_t foreign) override {
        if (!output_)
            Open();
        SayForeignCount(Who(), length, foreign);
        output_->Close();
        output_.reset();
        const std::string line = "record " + ShownRecord(word_) + ": " + Shown(path_) + ", " +
                                 std::to_string(length) + " positions\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }
    void Foreign(const kq::tools::ForeignRun& run) override {
        Say(Who() + ": " + kq::tools::DescribeRun(run));
    }

  private:
    void Open() {
        std::string folder = args_.output;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        path_ = (folder == "/" ? "" : folder) + "/" + names_.Take(word_ ? *word_ : "") + ".prt";
        output_.emplace(path_, input_);
    }
    std::string Who() const { return input_.ShownName() + ": record " + ShownRecord(word_); }

    const Arguments& args_;
    const FastaInput& input_;
    kq::tools::RecordFileNames names_;
    std::optional<std::string> word_;
    std::string path_;
    std::optional<Output> output_;
};

// Without --record or --each, a look at the records before anything is
// written: more than one is refused.
void RefuseSeveralRecords(FastaInput& input) {
    kq::tools::RecordScanner scanner;
    const auto buffer = std::make_unique<std::uint8_t[]>(kBlock);
    for (;;) {
        const std::span<const std::uint8_t> block = input.Read({buffer.get(), kBlock});
        if (block.empty())
            break;
        scanner.Feed(block);
    }
    scanner.Finish();
    if (scanner.Count() > 1) {
        std::vector<std::string> names;
        if (scanner.HeadlessFirst())
            names.push_back(ShownRecord(std::nullopt));
        for (const std::string& word : scanner.Names()) names.push_back(Shown(word));
        std::string listed;
        for (std::size_t i = 0; i < names.size() && i < kListedRecords; ++i)
            listed += (i == 0 ? "" : ", ") + names[i];
        if (names.size() > kListedRecords)
            listed += ", ... (" + std::to_string(names.size() - kListedRecords) + " more)";
        throw Refusal{input.ShownName() + ": " + std::to_string(scanner.Count()) + " records (" +
                      listed +
                      "), but a sequence file holds one: choose one with --record ID or "
                      "write each with --each INPUT FOLDER; nothing written"};
    }
    input.Rewind();
}

int Run(const Arguments& args) {
    if (args.mode == Arguments::Mode::kEach) {
        struct stat folder {};
        // A missing folder is a path not found, as for a missing folder in
        // an output's name.
        const bool found = ::stat(args.output.c_str(), &folder) == 0;
        if (!found && errno != ENOENT)
            kq::dos::ThrowErrno(errno, args.output, true);
        if (!found || !S_ISDIR(folder.st_mode))
            kq::dos::Fail(kq::dos::kPathNotFound, args.output);
    }
    FastaInput input(args.input, args.mode == Arguments::Mode::kOne);
    if (args.mode == Arguments::Mode::kOne)
        RefuseSeveralRecords(input);
    if (args.mode == Arguments::Mode::kEach) {
        EachFileSink sink(args, input);
        Stream(input, sink);
        return 0;
    }
    OneFileSink sink(args, input);
    Stream(input, sink);
    return sink.Finish();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Before anything else is opened, so no file takes a closed
        // standard descriptor.
        kq::dos::EnsureStandardDescriptors();
        std::string complaint;
        const std::optional<Arguments> args = Parse(argc, argv, complaint);
        if (!args) {
            Say(complaint);
            std::fputs(kUsage, stderr);
            return 1;
        }
        if (args->mode == Arguments::Mode::kHelp) {
            std::fputs(kUsage, stdout);
            std::fputs(kHelpText, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (args->mode == Arguments::Mode::kVersion) {
            std::fputs("fasta2prt " KQ_VERSION "\n", stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        return Run(*args);
    } catch (const Refusal& refusal) {
        Say(refusal.what);
        return 1;
    } catch (const kq::tools::BadInput& bad) {
        Say(bad.name + ": damaged compressed data (" + bad.what + ")");
        return 1;
    } catch (const kq::dos::RuntimeError& error) {
        return kq::dos::ReportRuntimeError(error);
    }
}
