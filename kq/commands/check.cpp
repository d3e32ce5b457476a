// kq check: every byte of each record's sequence that is not a nucleotide
// letter (a, c, g, t in either case; with --iupac also the ambiguity letters
// r y s w k m b d h v n), with its record and position; exit code 1 when
// any was found.
//
// A run of one byte at consecutive positions is one row, with its first and
// last position (1-based), as fasta2prt reports them; runs that cross two
// blocks are joined.

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kq/command.h"
#include "kq/errors.h"
#include "kq/formats/table.h"
#include "kq/output.h"
#include "kq/run_inputs.h"

namespace kq::cli {

namespace {

constexpr OptionSpec kOptions[] = {
    {"iupac", 0, "", "accept the ambiguity letters as well:\n"
                     "r y s w k m b d h v n"},
};

struct Run {
    std::uint64_t first = 0;  // 1-based
    std::uint64_t last = 0;
    std::uint8_t byte = 0;
};

struct Runs final : BlockResult {
    std::vector<Run> runs;
};

std::array<bool, 256> AcceptedBytes(bool iupac) {
    std::array<bool, 256> accepted{};
    for (const char ch : std::string_view(iupac ? "acgtrysw kmbdhvn" : "acgt"))
        if (ch != ' ')
            accepted[static_cast<unsigned char>(ch)] = true;
    return accepted;
}

// "n", "-", or "byte 26" for a byte that is not a visible character.
std::string Describe(std::uint8_t byte) {
    if (byte > 32 && byte < 127)
        return std::string(1, static_cast<char>(byte));
    return "byte " + std::to_string(byte);
}

class CheckJob final : public PipelineJob {
  public:
    CheckJob(bool iupac, RowWriter& rows) : accepted_(AcceptedBytes(iupac)), rows_(rows) {}

    std::unique_ptr<BlockResult> Map(const Block& block) const override {
        auto result = std::make_unique<Runs>();
        const auto own = block.Own();
        const std::uint64_t base = block.OwnStart() + 1;
        for (std::size_t i = 0; i < own.size(); ++i) {
            const std::uint8_t b = own[i];
            if (accepted_[b])
                continue;
            const std::uint64_t position = base + i;
            if (!result->runs.empty() && result->runs.back().byte == b && result->runs.back().last + 1 == position) {
                result->runs.back().last = position;
            } else {
                result->runs.push_back({position, position, b});
            }
        }
        return result;
    }

    void BeginRecord(const input::Record&) override { open_ = false; }

    void Reduce(const Block& block, BlockResult* result) override {
        for (const Run& run : static_cast<Runs&>(*result).runs) {
            if (open_ && pending_.byte == run.byte && pending_.last + 1 == run.first) {
                pending_.last = run.last;
                continue;
            }
            Flush(block.record);
            pending_ = run;
            open_ = true;
        }
    }

    void EndRecord(const input::Record& record, const RecordEnd&) override { Flush(record); }

    std::uint64_t Found() const { return found_; }
    std::uint64_t Records() const { return records_; }

  private:
    void Flush(const input::Record& record) {
        if (!open_)
            return;
        open_ = false;
        found_ += pending_.last - pending_.first + 1;
        if (record.number != lastRecord_ || record.file != lastFile_) {
            ++records_;
            lastRecord_ = record.number;
            lastFile_ = record.file;
        }
        const std::string byte = Describe(pending_.byte);
        rows_.Row({Cell::Of(record.id), Cell::Of(pending_.first), Cell::Of(pending_.last), Cell::Of(byte)});
    }

    std::array<bool, 256> accepted_;
    RowWriter& rows_;
    bool open_ = false;
    Run pending_;
    std::uint64_t found_ = 0;
    std::uint64_t records_ = 0;
    std::uint64_t lastRecord_ = 0;
    std::string lastFile_;
};

int RunCheck(const Invocation& call) {
    Output output(call.OutputPath());
    auto rows = MakeRowWriter(call.OutputFormat(),
                              {{"record", false, 12}, {"start", true, 10}, {"end", true, 10}, {"byte", false, 4}},
                              output);
    CheckJob job(call.Has("iupac"), *rows);
    RunInputs(call, job, 0);
    rows->Finish();
    output.Commit();
    if (job.Found() == 0)
        return kExitSuccess;
    if (!call.Quiet()) {
        const std::string text = "kq check: " + std::to_string(job.Found()) + " byte" +
                                 (job.Found() == 1 ? "" : "s") + " that " + (job.Found() == 1 ? "is" : "are") +
                                 " not " + (call.Has("iupac") ? "nucleotide or ambiguity letters" : "nucleotides") +
                                 ", in " + std::to_string(job.Records()) + " record" +
                                 (job.Records() == 1 ? "" : "s") + "\n";
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    return kExitBadInput;
}

}  // namespace

extern const Command kCheckCommand;
const Command kCheckCommand{
    "check",
    "every byte that is not a nucleotide, with record and position",
    "[FILE...]",
    "Lists every byte of each record's sequence that is not a, c, g or t\n"
    "(either case; line ends and blanks are not part of the sequence): one row\n"
    "per run of one byte at consecutive positions, with its first and last\n"
    "position (1-based). --iupac accepts the ambiguity letters as well. Exit\n"
    "code 0 when there is none, 1 when there is any (counted on standard\n"
    "error). Columns: record start end byte.\n",
    kOptions,
    kTableFormats,
    RunCheck,
};

}  // namespace kq::cli
