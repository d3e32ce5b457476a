// kq digest: the fragments of each record when the chosen enzymes cut
// together (one enzyme, or several: a double digest), linear or circular.
//
// Sites are found on the pipeline's blocks in parallel, as kq sites finds
// them; each block also keeps the letters of each cut's overhang, which may
// lie outside the site (FokI cuts 9 and 13 bases past it, BaeI on both
// sides). So each block carries, beyond the longest site, the farthest
// reach of a cut before and after a site, and owns the sites whose reach
// lies inside its bytes; the rest (near a record's ends, and round the
// origin of a circular record) are completed from the record's first and
// last bytes at its end. The cuts of a record are kept until its end, when
// its length is known and the fragments are formed.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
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
#include "restriction/digest.h"
#include "restriction/site_scanner.h"

namespace kq::cli {

namespace {

using restriction::Cut;
using restriction::Enzyme;
using restriction::SiteHit;
using restriction::SiteScanner;

struct FoundCut {
    Cut raw;  // before the round on a circle and the test of the ends
    std::uint32_t enzyme = 0;
    std::string letters;  // the overhang's top-strand letters, when the block held them
    bool lettersKnown = false;
};

struct DigestCuts final : BlockResult {
    std::vector<FoundCut> cuts;
};

std::vector<std::string> SitesOf(const std::vector<Enzyme>& enzymes) {
    std::vector<std::string> sites;
    for (const Enzyme& e : enzymes) sites.push_back(e.site);
    return sites;
}

class DigestJob final : public PipelineJob {
  public:
    DigestJob(const Invocation& call, std::vector<Enzyme> enzymes, RowWriter& rows)
        : enzymes_(std::move(enzymes)),
          scanner_(SitesOf(enzymes_)),
          rows_(rows),
          bed_(call.OutputFormat() == Format::Bed),
          circularAll_(call.Has("circular")),
          order_(call.Has("by-length") ? restriction::FragmentOrder::Length
                                       : restriction::FragmentOrder::Position) {
        for (const Enzyme& e : enzymes_) {
            const auto size = static_cast<std::int64_t>(e.site.size());
            for (int i = 0; i < e.cutCount; ++i) {
                const auto& pair = e.cuts[static_cast<std::size_t>(i)];
                before_ = std::max<std::int64_t>(before_, -std::min(pair.top, pair.bottom));
                after_ = std::max<std::int64_t>(after_, std::max(pair.top, pair.bottom) - size);
            }
        }
        // A site owned by a block has `before_` bytes before it and
        // `back_` bytes from its start on.
        back_ = scanner_.Overlap() + static_cast<std::size_t>(after_);
    }

    std::size_t Overlap() const { return static_cast<std::size_t>(before_) + back_; }

    std::unique_ptr<BlockResult> Map(const Block& block) const override {
        const std::uint64_t seen = block.start + block.carried;
        const std::uint64_t end = block.start + block.bytes.size();
        const std::uint64_t from = seen >= back_ ? seen - back_ : 0;
        const std::uint64_t to = end >= back_ ? end - back_ : 0;
        std::vector<SiteHit> hits;
        scanner_.Scan(block.bytes, block.start, from, to, hits);
        auto result = std::make_unique<DigestCuts>();
        Collect(hits, block.bytes, block.start, result->cuts);
        return result;
    }

    void BeginRecord(const input::Record& record) override {
        circular_ = circularAll_ || HeaderSaysCircular(record.header);
        found_.clear();
    }

    void Reduce(const Block&, BlockResult* result) override {
        auto& cuts = static_cast<DigestCuts&>(*result).cuts;
        found_.insert(found_.end(), std::make_move_iterator(cuts.begin()),
                      std::make_move_iterator(cuts.end()));
    }

    void EndRecord(const input::Record& record, const RecordEnd& end) override {
        const std::uint64_t length = end.length;
        std::vector<SiteHit> hits;
        const std::uint64_t tailStart = length - end.tail.size();
        scanner_.Scan(end.tail, tailStart, length >= back_ ? length - back_ : 0, length, hits);
        if (circular_) {
            const std::size_t edge = std::min<std::size_t>(scanner_.Overlap(), end.tail.size());
            scanner_.ScanAcrossOrigin(end.tail.subspan(end.tail.size() - edge), end.head.first(edge),
                                      length, hits);
        }
        Collect(hits, end.tail, tailStart, found_);

        std::vector<restriction::DigestCut> cuts;
        const auto l = static_cast<std::int64_t>(length);
        for (FoundCut& f : found_) {
            restriction::DigestCut d;
            d.enzyme = f.enzyme;
            d.end = restriction::EndTypeOf({static_cast<std::int32_t>(0),
                                            static_cast<std::int32_t>(f.raw.bottom - f.raw.top)});
            if (!circular_ && (f.raw.top < 1 || f.raw.top > l - 1))
                continue;
            if (circular_ && l == 0)
                continue;
            d.cut = circular_ ? Cut{Round(f.raw.top, l), Round(f.raw.bottom, l)} : f.raw;
            d.overhang = f.lettersKnown ? f.letters : LettersAtEnds(f.raw, end, length);
            for (char& c : d.overhang) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            cuts.push_back(std::move(d));
        }
        found_.clear();
        const restriction::Digest digest =
            restriction::DigestRecord(length, circular_, std::move(cuts), order_);
        std::string text;
        for (const restriction::Fragment& f : digest.fragments) FormatFragment(record, digest, f, length, text);
        rows_.Put(text);
    }

  private:
    static std::int64_t Round(std::int64_t position, std::int64_t length) {
        std::int64_t r = (position - 1) % length;
        return (r < 0 ? r + length : r) + 1;
    }

    // The cuts of `hits`, with their letters where `bytes` (at `offset`)
    // hold them.
    void Collect(const std::vector<SiteHit>& hits, std::span<const std::uint8_t> bytes,
                 std::uint64_t offset, std::vector<FoundCut>& out) const {
        const auto first = static_cast<std::int64_t>(offset);
        const auto last = first + static_cast<std::int64_t>(bytes.size());
        for (const SiteHit& hit : hits) {
            const Enzyme& e = enzymes_[hit.site];
            for (int i = 0; i < e.cutCount; ++i) {
                FoundCut f;
                f.enzyme = hit.site;
                f.raw = restriction::RawCut(e.cuts[static_cast<std::size_t>(i)], e.site.size(), hit);
                const std::int64_t lo = std::min(f.raw.top, f.raw.bottom);
                const std::int64_t hi = std::max(f.raw.top, f.raw.bottom);
                if (lo >= first && hi <= last) {
                    f.letters.assign(reinterpret_cast<const char*>(bytes.data()) + (lo - first),
                                     static_cast<std::size_t>(hi - lo));
                    f.lettersKnown = true;
                }
                out.push_back(std::move(f));
            }
        }
    }

    // The letters of an overhang near the record's ends, from its first and
    // last bytes ('n' for a base outside a linear record).
    std::string LettersAtEnds(const Cut& raw, const RecordEnd& end, std::uint64_t length) const {
        std::string letters;
        const auto l = static_cast<std::int64_t>(length);
        for (std::int64_t q = std::min(raw.top, raw.bottom); q < std::max(raw.top, raw.bottom); ++q) {
            std::int64_t p = q;
            if (circular_)
                p = ((q % l) + l) % l;
            char c = 'n';
            if (p >= 0 && p < l) {
                const auto u = static_cast<std::uint64_t>(p);
                if (u < end.head.size())
                    c = static_cast<char>(end.head[u]);
                else if (u >= length - end.tail.size())
                    c = static_cast<char>(end.tail[u - (length - end.tail.size())]);
            }
            letters += c;
        }
        return letters;
    }

    std::string EndText(const restriction::Digest& digest, std::int64_t cut, bool names) const {
        if (cut < 0)
            return ".";
        const auto& c = digest.cuts[static_cast<std::size_t>(cut)];
        if (!names)
            return c.end == restriction::EndType::Blunt
                       ? "blunt"
                       : std::string(restriction::EndTypeName(c.end)) + c.overhang;
        std::string text = enzymes_[c.enzyme].name;
        for (const std::uint32_t other : digest.alsoAt[static_cast<std::size_t>(cut)])
            text += "," + enzymes_[other].name;
        return text;
    }

    void FormatFragment(const input::Record& record, const restriction::Digest& digest,
                        const restriction::Fragment& f, std::uint64_t length, std::string& out) const {
        const std::string left = EndText(digest, f.left, true);
        const std::string right = EndText(digest, f.right, true);
        if (bed_) {
            const std::string name = left + "-" + right;
            const Cell cells[] = {Cell::Of(record.id), Cell::Of(f.start), Cell::Of(f.start + f.length),
                                  Cell::Of(name), Cell::Of("."), Cell::Of(".")};
            rows_.FormatRow(cells, out);
            return;
        }
        const std::uint64_t last = length == 0 ? 0 : (f.start + f.length - 1) % length + 1;
        const std::string leftEnd = EndText(digest, f.left, false);
        const std::string rightEnd = EndText(digest, f.right, false);
        const Cell cells[] = {Cell::Of(record.id),  Cell::Of(length == 0 ? 0 : f.start + 1),
                              Cell::Of(last),       Cell::Of(f.length),
                              Cell::Of(left),       Cell::Of(right),
                              Cell::Of(leftEnd),    Cell::Of(rightEnd)};
        rows_.FormatRow(cells, out);
    }

    std::vector<Enzyme> enzymes_;
    SiteScanner scanner_;
    RowWriter& rows_;
    bool bed_;
    bool circularAll_;
    restriction::FragmentOrder order_;
    std::int64_t before_ = 0;
    std::int64_t after_ = 0;
    std::size_t back_ = 0;
    bool circular_ = false;
    std::vector<FoundCut> found_;
};

int Run(const Invocation& call) {
    std::vector<Enzyme> chosen = ChosenEnzymes(call);
    const bool fromSets = call.Has("all") || call.Has("commercial") || call.Has("supplier");
    std::vector<Enzyme> enzymes;
    for (Enzyme& e : chosen) {
        if (e.cutCount > 0)
            enzymes.push_back(std::move(e));
        else if (!fromSets)
            throw UsageError(e.name + " has no known cut (kq digest needs enzymes that cut; "
                             "kq enzymes shows their cuts)");
    }
    if (enzymes.empty())
        throw UsageError("none of the chosen enzymes has a known cut");
    Output output(call.OutputPath());
    std::vector<Column> columns;
    if (call.OutputFormat() == Format::Bed)
        columns = {{"record", false, 0}, {"start", true, 0}, {"end", true, 0},
                   {"name", false, 0},   {"score", false, 0}, {"strand", false, 0}};
    else
        columns = {{"record", false, 12},       {"start", true, 10},          {"end", true, 10},
                   {"length", true, 10},        {"left", false, 10},          {"right", false, 10},
                   {"left_overhang", false, 13}, {"right_overhang", false, 14}};
    auto rows = MakeRowWriter(call.OutputFormat(), columns, output);
    DigestJob job(call, std::move(enzymes), *rows);
    RunInputs(call, job, job.Overlap());
    rows->Finish();
    output.Commit();
    return kExitSuccess;
}

const std::vector<OptionSpec> kOptions = WithEnzymeChoice({
    {"circular", 0, "", "every record is circular (else a header word circular or\n"
                        "topology=circular says so)"},
    {"by-length", 0, "", "fragments longest first (default: by position)"},
});

}  // namespace

extern const Command kDigestCommand;
const Command kDigestCommand{
    "digest",
    "fragments when the chosen enzymes cut together (double digests too)",
    "[FILE...]",
    "The fragments of each record when every chosen enzyme cuts it (one\n"
    "enzyme, or several together: a double digest), on a linear record or a\n"
    "circular one (--circular, or the header word circular or\n"
    "topology=circular), in the order of their positions or, with --by-length,\n"
    "longest first. An uncut circle is one fragment; a circle cut once opens\n"
    "into one fragment of its whole length.\n"
    "\n"
    "Columns: record start end length left right left_overhang right_overhang.\n"
    "start and end are 1-based on the top strand (end < start for the fragment\n"
    "across the origin of a circle); a fragment runs from the base after one\n"
    "top-strand cut to the base of the next. left and right name the enzyme of\n"
    "each end ('.' at an end of a linear record; several names where enzymes\n"
    "cut at one place); the overhangs are the end each cut leaves: blunt, or\n"
    "5' or 3' with the top-strand letters between the two strands' cuts\n"
    "(5'AATT for EcoRI). With --format bed: record start end left-right . .,\n"
    "0-based half-open. A cut counts when its top-strand cut lies inside a\n"
    "linear record. Enzymes whose cut REBASE does not know are left out of\n"
    "the sets (--all, --commercial, --supplier) and refused by name.\n",
    kOptions,
    kTableFormats | FormatBit(Format::Bed),
    Run,
};

}  // namespace kq::cli
