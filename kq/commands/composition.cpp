// kq composition: per record, its length, the four bases, the other bytes,
// the GC percentage and the molar mass of the single and the double strand.
//
// The counts and the mass rule are the engine's (shared/composition.h): each
// block is counted by its CompositionCounter, and the masses are formed from
// the 64-bit sums with the masses the rule gives each letter, so the figures
// equal the engine's for the same sequence (converted by fasta2prt) at any
// size, where the engine's own 32-bit figures would wrap.

#include <array>
#include <cstdint>
#include <memory>

#include "kq/command.h"
#include "kq/formats/table.h"
#include "kq/output.h"
#include "kq/run_inputs.h"
#include "shared/composition.h"

namespace kq::cli {

namespace {

struct Counts final : BlockResult {
    std::uint64_t total = 0, a = 0, c = 0, g = 0, t = 0;
};

// The mass of each letter and of the link correction, as the engine's rule
// gives them for `strandKind`.
struct MassRule {
    std::int64_t a, c, g, t, link;

    static MassRule For(std::int16_t strandKind) {
        auto mass = [&](std::string_view text) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
            return static_cast<std::int64_t>(kq::CountComposition({bytes, text.size()}, strandKind).mass);
        };
        return {mass("a"), mass("c"), mass("g"), mass("t"), mass("")};
    }

    std::int64_t Of(const Counts& n) const {
        const auto total = static_cast<std::int64_t>(n.total);
        return a * static_cast<std::int64_t>(n.a) + c * static_cast<std::int64_t>(n.c) +
               g * static_cast<std::int64_t>(n.g) + t * static_cast<std::int64_t>(n.t) - link * (total - 1);
    }
};

class CompositionJob final : public PipelineJob {
  public:
    explicit CompositionJob(RowWriter& rows)
        : rows_(rows), single_(MassRule::For(0)), double_(MassRule::For(1)) {}

    std::unique_ptr<BlockResult> Map(const Block& block) const override {
        kq::CompositionCounter counter(0);
        counter.Feed(block.Own());
        const kq::Composition figures = counter.Result();
        auto counts = std::make_unique<Counts>();
        counts->total = static_cast<std::uint32_t>(figures.total);
        counts->a = static_cast<std::uint32_t>(figures.adenine);
        counts->c = static_cast<std::uint32_t>(figures.cytosine);
        counts->g = static_cast<std::uint32_t>(figures.guanine);
        counts->t = static_cast<std::uint32_t>(figures.thymine);
        return counts;
    }

    void BeginRecord(const input::Record&) override { record_ = Counts(); }

    void Reduce(const Block&, BlockResult* result) override {
        const auto& n = static_cast<const Counts&>(*result);
        record_.total += n.total;
        record_.a += n.a;
        record_.c += n.c;
        record_.g += n.g;
        record_.t += n.t;
    }

    void EndRecord(const input::Record& record, const RecordEnd&) override {
        const Counts& n = record_;
        const std::uint64_t gc = n.g + n.c;
        // Percent with two decimals, rounded half up: 10000 * gc / length.
        const std::uint64_t hundredths = n.total == 0 ? 0 : (gc * 20000 / n.total + 1) / 2;
        rows_.Row({Cell::Of(record.id), Cell::Of(n.total), Cell::Of(n.a), Cell::Of(n.c), Cell::Of(n.g),
                   Cell::Of(n.t), Cell::Of(n.total - n.a - n.c - n.g - n.t),
                   Cell::Fixed(static_cast<std::int64_t>(hundredths), 2), Cell::Of(single_.Of(n)),
                   Cell::Of(double_.Of(n))});
    }

  private:
    RowWriter& rows_;
    MassRule single_;
    MassRule double_;
    Counts record_;
};

int Run(const Invocation& call) {
    Output output(call.OutputPath());
    auto rows = MakeRowWriter(call.OutputFormat(),
                              {{"record", false, 12},
                               {"length", true, 10},
                               {"a", true, 10},
                               {"c", true, 10},
                               {"g", true, 10},
                               {"t", true, 10},
                               {"other", true, 8},
                               {"gc", true, 6},
                               {"mass_single", true, 12},
                               {"mass_double", true, 12}},
                              output);
    CompositionJob job(*rows);
    RunInputs(call, job, 0);
    rows->Finish();
    output.Commit();
    return 0;
}

}  // namespace

extern const Command kCompositionCommand;
const Command kCompositionCommand{
    "composition",
    "length, base counts, GC % and molar mass of each record",
    "[FILE...]",
    "For each record: its length, the counts of a, c, g and t (either case),\n"
    "the other bytes (N, ambiguity codes, anything else), the GC percentage\n"
    "(g + c of the length, two decimals) and the molar mass in g/mol of the\n"
    "single strand and of the double-stranded molecule, by the toolkit's\n"
    "mass rule: a 347, c 324, g 348, t 338 (a/t 685, g/c 672 for the double\n"
    "strand) less 18 (36) g/mol per link. Columns: record length a c g t\n"
    "other gc mass_single mass_double.\n",
    {},
    kTableFormats,
    Run,
};

}  // namespace kq::cli
