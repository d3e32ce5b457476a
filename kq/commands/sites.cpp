// kq sites: every site of the chosen enzymes or typed sites on both strands
// of each record, with where the enzyme cuts.
//
// The scan is the restriction library's (restriction/site_scanner.h), run
// on the pipeline's blocks in parallel; rows are formatted on the workers.
// A row's cut columns can depend on the record's length, which is known
// only at its end: a cut past the bytes read so far may fall outside a
// linear record, and on a circular one a cut before the first base goes
// round to the end. Such rows (a few near a record's ends) wait, with the
// rows after them, until the length is known, so the order stays that of
// the positions. With --max-cuts or --min-cuts the hits of a record are
// kept until its end, when each enzyme's count is known.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kq/command.h"
#include "kq/enzyme_choice.h"
#include "kq/errors.h"
#include "kq/formats/table.h"
#include "kq/output.h"
#include "kq/run_inputs.h"
#include "restriction/cuts.h"
#include "restriction/site_scanner.h"

namespace kq::cli {

namespace {

using restriction::Enzyme;
using restriction::SiteHit;
using restriction::SiteScanner;
using restriction::Strand;

// Row buffers go back to the job after Reduce and are taken again by the
// next Map: a block's rows are some 300 KB, and fresh buffers each block
// cost page faults (a fifth of the run's time with 20 six-cutters).
class BufferPool {
  public:
    std::string Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_.empty())
            return {};
        std::string s = std::move(free_.back());
        free_.pop_back();
        return s;
    }
    void Give(std::string s) {
        s.clear();
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_.size() < 64)
            free_.push_back(std::move(s));
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> free_;
};

// A row of TSV or BED put together in a fixed buffer, then appended to the
// block's text at once (a std::string append a field cost 50 ns a row).
class RowBuffer {
  public:
    void Field(std::string_view text) {
        if (text.size() > sizeof bytes_ - size_ - 32) {  // a very long id
            spill_.append(bytes_, size_);
            spill_.append(text);
            size_ = 0;
        } else {
            std::memcpy(bytes_ + size_, text.data(), text.size());
            size_ += text.size();
        }
        bytes_[size_++] = '\t';
    }
    void Number(std::int64_t value) {
        size_ = static_cast<std::size_t>(std::to_chars(bytes_ + size_, bytes_ + sizeof bytes_, value).ptr - bytes_);
    }
    void Char(char c) { bytes_[size_++] = c; }
    void AppendTo(std::string& out) {
        bytes_[size_ - 1] = '\n';  // the last field's tab
        if (!spill_.empty())
            out.append(spill_);
        out.append(bytes_, size_);
    }

  private:
    char bytes_[512];
    std::size_t size_ = 0;
    std::string spill_;
};

struct SiteRows final : BlockResult {
    std::string text;  // the rows decided in the block
    // Hits whose cut columns wait for the record's length, each with the
    // place in `text` where its row goes.
    std::vector<std::pair<std::size_t, SiteHit>> waiting;
    std::vector<SiteHit> hits;  // with a cut filter: every hit, no rows
};

std::vector<std::string> SitesOf(const std::vector<Enzyme>& enzymes) {
    std::vector<std::string> sites;
    for (const Enzyme& e : enzymes) sites.push_back(e.site);
    return sites;
}

// --max-cuts and --min-cuts, -1 where not given.
struct CutLimits {
    std::int64_t most = -1;
    std::int64_t least = -1;
};

class SitesJob final : public PipelineJob {
  public:
    SitesJob(const Invocation& call, std::vector<Enzyme> enzymes, CutLimits limits, RowWriter& rows)
        : enzymes_(std::move(enzymes)),
          scanner_(SitesOf(enzymes_)),
          rows_(rows),
          bed_(call.OutputFormat() == Format::Bed),
          tsv_(call.OutputFormat() == Format::Tsv),
          circularAll_(call.Has("circular")),
          maxCuts_(limits.most),
          minCuts_(limits.least) {}

    std::size_t Overlap() const { return scanner_.Overlap(); }

    std::unique_ptr<BlockResult> Map(const Block& block) const override {
        auto result = std::make_unique<SiteRows>();
        result->text = pool_.Take();
        std::vector<SiteHit> hits;
        scanner_.ScanBlock(block.bytes, block.start, false, hits);
        if (Filtering()) {
            result->hits = std::move(hits);
            return result;
        }
        const bool circular = Circular(block.record);
        const std::uint64_t known = block.start + block.bytes.size();
        // Rows are about 60 bytes: room for them at once, not by doubling.
        result->text.reserve(hits.size() * 64);
        for (const SiteHit& hit : hits) {
            if (Decided(hit, known, circular))
                FormatHit(block.record, hit, known, circular, false, result->text);
            else
                result->waiting.emplace_back(result->text.size(), hit);
        }
        return result;
    }

    void BeginRecord(const input::Record& record) override {
        circular_ = Circular(record);
        held_.clear();
        recordHits_.clear();
    }

    void Reduce(const Block& block, BlockResult* result) override {
        auto& rows = static_cast<SiteRows&>(*result);
        if (Filtering()) {
            recordHits_.insert(recordHits_.end(), rows.hits.begin(), rows.hits.end());
            return;
        }
        if (held_.empty() && rows.waiting.empty()) {
            rows_.Put(rows.text);
            pool_.Give(std::move(rows.text));
            return;
        }
        std::size_t from = 0;
        for (const auto& [at, hit] : rows.waiting) {
            held_.push_back({rows.text.substr(from, at - from), std::nullopt});
            held_.push_back({"", hit});
            from = at;
        }
        held_.push_back({rows.text.substr(from), std::nullopt});
        Release(block.record, block.start + block.bytes.size(), false);
    }

    void EndRecord(const input::Record& record, const RecordEnd& end) override {
        const std::uint64_t length = end.length;
        std::vector<SiteHit> last;
        if (!end.tail.empty())
            scanner_.ScanBlock(end.tail, length - end.tail.size(), true, last,
                               circular_ ? std::optional(end.head) : std::nullopt);
        if (Filtering()) {
            recordHits_.insert(recordHits_.end(), last.begin(), last.end());
            std::vector<std::int64_t> counts(enzymes_.size(), 0);
            for (const SiteHit& hit : recordHits_) ++counts[hit.site];
            std::string text;
            for (const SiteHit& hit : recordHits_) {
                const std::int64_t n = counts[hit.site];
                if ((maxCuts_ < 0 || n <= maxCuts_) && (minCuts_ < 0 || n >= minCuts_))
                    FormatHit(record, hit, length, circular_, true, text);
            }
            rows_.Put(text);
            recordHits_.clear();
            return;
        }
        Release(record, length, true);
        std::string text;
        for (const SiteHit& hit : last) FormatHit(record, hit, length, circular_, true, text);
        rows_.Put(text);
    }

  private:
    struct Held {
        std::string text;
        std::optional<SiteHit> hit;
    };

    bool Filtering() const { return maxCuts_ >= 0 || minCuts_ >= 0; }

    bool Circular(const input::Record& record) const {
        return circularAll_ || HeaderSaysCircular(record.header);
    }

    // True when the hit's cuts come out the same for every record length
    // from `known` (the bytes read so far) on.
    bool Decided(const SiteHit& hit, std::uint64_t known, bool circular) const {
        const Enzyme& e = enzymes_[hit.site];
        const auto k = static_cast<std::int64_t>(known);
        for (int i = 0; i < e.cutCount; ++i) {
            const restriction::Cut cut =
                restriction::RawCut(e.cuts[static_cast<std::size_t>(i)], e.site.size(), hit);
            // On a circle both strands' positions are taken round.
            if (circular ? (cut.top < 1 || cut.top > k || cut.bottom < 1 || cut.bottom > k)
                         : (cut.top > 0 && cut.top > k - 1))
                return false;
        }
        return true;
    }

    // Writes out the held rows up to the first that still waits (all of them
    // once the length is known).
    void Release(const input::Record& record, std::uint64_t known, bool final) {
        std::size_t i = 0;
        std::string text;
        for (; i < held_.size(); ++i) {
            const Held& h = held_[i];
            if (!h.hit) {
                text += h.text;
            } else if (final || Decided(*h.hit, known, circular_)) {
                FormatHit(record, *h.hit, known, circular_, false, text);
            } else {
                break;
            }
        }
        rows_.Put(text);
        held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // One row. `length` is the record's length, or the bytes read so far
    // for a decided hit (which cuts the same for any length from there).
    // `acrossOrigin`: the hit may run past the record's end.
    void FormatHit(const input::Record& record, const SiteHit& hit, std::uint64_t length,
                   bool circular, bool acrossOrigin, std::string& out) const {
        const Enzyme& e = enzymes_[hit.site];
        const std::uint64_t size = e.site.size();
        const char* strand = hit.strand == Strand::Forward ? "+" : "-";
        if (bed_) {
            // TSV and BED rows are written here rather than through the row
            // writer's cells, which took a third of the run with 20
            // six-cutters: ids are words and names and sites letters, so
            // there is nothing a TSV field must not hold.
            RowBuffer row;
            row.Field(record.id);
            row.Number(static_cast<std::int64_t>(hit.start));
            row.Char('\t');
            row.Number(static_cast<std::int64_t>(hit.start + size));
            row.Char('\t');
            row.Field(e.name);
            row.Field(".");
            row.Field(strand);
            row.AppendTo(out);
            return;
        }
        std::uint64_t end = hit.start + size;
        if (acrossOrigin && end > length)
            end -= length;
        const restriction::HitCuts cuts = restriction::CutsOfHit(e, size, hit, length, circular);
        if (tsv_) {
            RowBuffer row;
            row.Field(record.id);
            row.Field(e.name);
            row.Field(e.site);
            row.Number(static_cast<std::int64_t>(hit.start + 1));
            row.Char('\t');
            row.Number(static_cast<std::int64_t>(end));
            row.Char('\t');
            row.Field(strand);
            CutColumns(cuts, row);
            row.AppendTo(out);
            return;
        }
        const std::string top = CutList(cuts, &restriction::Cut::top);
        const std::string bottom = CutList(cuts, &restriction::Cut::bottom);
        const Cell cells[] = {Cell::Of(record.id), Cell::Of(e.name), Cell::Of(e.site),
                              Cell::Of(hit.start + 1), Cell::Of(end), Cell::Of(strand),
                              Cell::Of(top), Cell::Of(bottom)};
        rows_.FormatRow(cells, out);
    }

    // One cut column for text and JSON: "20,53", "." for no cut.
    static std::string CutList(const restriction::HitCuts& cuts, std::int64_t restriction::Cut::*strand) {
        std::string text = cuts.count == 0 ? "." : "";
        for (int i = 0; i < cuts.count; ++i)
            text += (i > 0 ? "," : "") + std::to_string(cuts.cuts[static_cast<std::size_t>(i)].*strand);
        return text;
    }

    // The two cut columns of a TSV row: "20,53\t15,48\t", ".\t.\t" for no cut.
    static void CutColumns(const restriction::HitCuts& cuts, RowBuffer& row) {
        if (cuts.count == 0) {
            row.Field(".");
            row.Field(".");
            return;
        }
        for (int i = 0; i < cuts.count; ++i) {
            if (i > 0)
                row.Char(',');
            row.Number(cuts.cuts[static_cast<std::size_t>(i)].top);
        }
        row.Char('\t');
        for (int i = 0; i < cuts.count; ++i) {
            if (i > 0)
                row.Char(',');
            row.Number(cuts.cuts[static_cast<std::size_t>(i)].bottom);
        }
        row.Char('\t');
    }

    std::vector<Enzyme> enzymes_;
    SiteScanner scanner_;
    RowWriter& rows_;
    bool bed_;
    bool tsv_;
    bool circularAll_;
    std::int64_t maxCuts_;
    std::int64_t minCuts_;
    bool circular_ = false;
    std::vector<Held> held_;
    std::vector<SiteHit> recordHits_;
    mutable BufferPool pool_;
};

int Run(const Invocation& call) {
    std::vector<Enzyme> enzymes = ChosenEnzymes(call);
    // Every option is read before the header goes out: a wrong command line
    // writes nothing.
    const CutLimits limits{call.Number("max-cuts", 0, INT64_MAX, -1), call.Number("min-cuts", 0, INT64_MAX, -1)};
    Output output(call.OutputPath());
    std::vector<Column> columns;
    if (call.OutputFormat() == Format::Bed)
        columns = {{"record", false, 0}, {"start", true, 0}, {"end", true, 0},
                   {"enzyme", false, 0}, {"score", false, 0}, {"strand", false, 0}};
    else
        columns = {{"record", false, 12}, {"enzyme", false, 10}, {"site", false, 12},
                   {"start", true, 10},   {"end", true, 10},     {"strand", false, 6},
                   {"cut_top", false, 10}, {"cut_bottom", false, 10}};
    auto rows = MakeRowWriter(call.OutputFormat(), columns, output);
    SitesJob job(call, std::move(enzymes), limits, *rows);
    RunInputs(call, job, job.Overlap());
    rows->Finish();
    output.Commit();
    return kExitSuccess;
}

const std::vector<OptionSpec> kOptions = WithEnzymeChoice({
    {"circular", 0, "", "every record is circular (else a header word circular or\n"
                        "topology=circular says so): sites across the end and the start count"},
    {"max-cuts", 0, "N", "only enzymes with at most N sites in the record (1: unique cutters)"},
    {"min-cuts", 0, "N", "only enzymes with at least N sites in the record"},
});

}  // namespace

extern const Command kSitesCommand;
const Command kSitesCommand{
    "sites",
    "restriction sites of chosen enzymes or typed sites, both strands",
    "[FILE...]",
    "Every site of the chosen enzymes (or typed sites) in each record, on both\n"
    "strands: a palindromic site once per position (strand +), any other on\n"
    "each strand where it occurs (strand - is the reverse complement read on\n"
    "the top strand). Overlapping sites are all reported. Sites take the IUPAC\n"
    "ambiguity codes R Y S W K M B D H V N; an N or any other letter in the\n"
    "sequence is matched only by N in a site.\n"
    "\n"
    "Columns: record enzyme site start end strand cut_top cut_bottom. start\n"
    "and end are 1-based on the top strand (end < start for a site across the\n"
    "origin of a circular record). cut_top and cut_bottom say where the enzyme\n"
    "cuts each strand, as the number of top-strand bases left of the cut (a cut\n"
    "at 10 lies between bases 10 and 11); an enzyme that cuts on both sides of\n"
    "its site lists both cuts (20,53); '.' when the cut is unknown or falls\n"
    "outside a linear record. With --format bed: record start end enzyme .\n"
    "strand, 0-based half-open (end may pass the record's length for a site\n"
    "across the origin).\n"
    "\n"
    "Enzymes come from the REBASE table of `kq enzymes`.\n",
    kOptions,
    kTableFormats | FormatBit(Format::Bed),
    Run,
};

}  // namespace kq::cli
