// kq map: the restriction map of each record, drawn in text at the
// terminal's width (or --width), and with --svg as a standalone SVG.
//
// The sites are found on both strands as `kq sites` finds them (the same
// enzyme options); the cuts of each block are kept as 8 bytes each while the
// record is read, since a FASTA record's length is known only at its end,
// and laid out then (restriction/map/map_layout.h keeps no more than the
// width needs). kqmenu's map window, on a plain sequence file whose length
// is its size, streams the cuts into the layout instead.

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kq/command.h"
#include "kq/enzyme_choice.h"
#include "kq/errors.h"
#include "kq/output.h"
#include "kq/run_inputs.h"
#include "restriction/map/map_cuts.h"
#include "restriction/map/map_layout.h"
#include "restriction/map/map_svg.h"
#include "restriction/site_scanner.h"

namespace kq::cli {

namespace {

using restriction::Enzyme;

// This is both the lowest --width accepted and the floor for a narrow terminal: a 30-column window
// still gets a 40-column map.
constexpr std::size_t kMinWidth = 40;
constexpr std::size_t kDefaultWidth = 80;

// The option wins over the terminal's width, and the terminal's over the default. Only standard
// output is asked, so a piped run without --width draws 80 columns.
std::size_t ChooseWidth(const Invocation& call) {
    if (call.Has("width"))
        return static_cast<std::size_t>(call.Number("width", kMinWidth, 100000, 0));
    winsize size{};
    // A terminal can answer the ioctl and still report 0 columns; that counts as unknown and falls
    // through to the default.
    if (::isatty(STDOUT_FILENO) == 1 && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_col > 0)
        return std::max<std::size_t>(size.ws_col, kMinWidth);
    return kDefaultWidth;
}

// The colour of an enzyme's marks and labels: six hues by index, bright
// for unique cutters.
std::string Colour(int enzyme, bool unique) {
    // Codes run from 31 to 36, or 91 to 96 when bright. Enzyme 7 gets 32 or 92, and enzymes 0 and
    // 6 share a hue.
    return "\x1b[" + std::to_string((unique ? 91 : 31) + enzyme % 6) + "m";
}

// An escape goes out only where the enzyme changes from one character to the next, so a run of one
// colour costs one sequence. row.enzyme needs an entry for each byte of row.text.
std::string Coloured(const restriction::MapRow& row, const std::vector<bool>& unique) {
    std::string out;
    int current = restriction::kNoEnzyme;
    for (std::size_t i = 0; i < row.text.size(); ++i) {
        const int e = row.enzyme[i];
        if (e != current) {
            // kNoEnzyme must be tested first, since it is no index into unique.
            out += e == restriction::kNoEnzyme ? std::string("\x1b[0m")
                                               : Colour(e, unique[static_cast<std::size_t>(e)]);
            current = e;
        }
        out += row.text[i];
    }
    // Without this reset, a row that ends in colour would tint whatever is printed after it.
    if (current != restriction::kNoEnzyme)
        out += "\x1b[0m";
    return out;
}

// Raw cuts of a block: (raw + bias) << 16 | first-of-its-site << 15 | enzyme.
struct BlockCuts final : BlockResult {
    std::vector<std::uint64_t> packed;
};
// A raw cut can lie before the record's first base, and a negative number would not survive the
// unsigned shift. Adding 2^20 keeps it non-negative: -3 is stored as 1048573 and comes back when
// EndRecord subtracts the bias. Raw cuts must not fall below -1048576.
constexpr std::int64_t kBias = std::int64_t{1} << 20;
// The low 15 bits hold the index into enzymes_, which is why Run limits the number of enzymes.
constexpr std::uint64_t kEnzymeBits = 0x7FFF;
// Set on a site's first cut only, so that sites can be counted from a list of cuts.
constexpr std::uint64_t kSiteBit = 0x8000;

class MapJob final : public PipelineJob {
  public:
    // The scanner is built from enzymes_, not from the parameter, which has been moved from by
    // then. This relies on enzymes_ being declared before scanner_. The default limits, 0 and
    // INT64_MAX, exclude nothing.
    MapJob(const Invocation& call, std::vector<Enzyme> enzymes, Output& output)
        : call_(call),
          enzymes_(std::move(enzymes)),
          scanner_(Sites(enzymes_)),
          output_(output),
          width_(ChooseWidth(call)),
          colour_(call.OutputPath().empty() && ::isatty(STDOUT_FILENO) == 1 &&
                  std::getenv("NO_COLOR") == nullptr),
          maxCuts_(call.Number("max-cuts", 0, INT64_MAX, INT64_MAX)),
          minCuts_(call.Number("min-cuts", 0, INT64_MAX, 0)) {}

    std::size_t Overlap() const { return scanner_.Overlap(); }

    // Works only on its own block and result and changes no member; the cuts reach cuts_ through
    // Reduce.
    std::unique_ptr<BlockResult> Map(const Block& block) const override {
        std::vector<restriction::SiteHit> hits;
        scanner_.Scan(block.bytes, block.start, block.start, block.start + block.bytes.size(),
                      hits);
        auto result = std::make_unique<BlockCuts>();
        // With OwnStart at 100, a 6-base site starting at 94 ends at 100 and is skipped, as the
        // block before has it; one starting at 95 ends at 101 and is kept.
        for (const restriction::SiteHit& hit : hits) {
            // Each site once: in the block that holds its last byte.
            if (hit.start + scanner_.Site(hit.site).size() <= block.OwnStart())
                continue;
            Keep(hit, *result);
        }
        return result;
    }

    void BeginRecord(const input::Record&) override { cuts_.clear(); }

    // A null result adds nothing. The order of appending does not matter, because EndRecord sorts
    // the cuts.
    void Reduce(const Block&, BlockResult* result) override {
        if (result != nullptr) {
            const auto& block = static_cast<const BlockCuts&>(*result);
            cuts_.insert(cuts_.end(), block.packed.begin(), block.packed.end());
        }
    }

    // Only here are the length and all the sites known, so the raw cuts are placed, filtered by
    // site count, sorted, and then laid out and written.
    void EndRecord(const input::Record& record, const RecordEnd& end) override {
        const bool circular = call_.Has("circular") || HeaderSaysCircular(record.header);
        if (circular && end.length > 0) {
            std::vector<restriction::SiteHit> hits;
            // Sites that run over the origin lie in no single block, so they are looked for in the
            // record's joined tail and head. Keep packs them like the others, so they count
            // towards the limits too.
            scanner_.ScanAcrossOrigin(end.tail, end.head, end.length, hits);
            BlockCuts across;
            for (const restriction::SiteHit& hit : hits) Keep(hit, across);
            cuts_.insert(cuts_.end(), across.packed.begin(), across.packed.end());
        }
        // The cuts on the record, by position and enzyme: placed and
        // sorted where they are, still 8 bytes each (position << 16 |
        // enzyme). --max-cuts and --min-cuts count sites, as kq sites does.
        std::vector<std::uint64_t> sites(enzymes_.size(), 0);
        // Compacts in place: kept never passes the entry being read, so no unread cut is
        // overwritten.
        std::size_t kept = 0;
        for (std::uint64_t packed : cuts_) {
            const std::uint64_t e = packed & kEnzymeBits;
            // Counted before the cut is placed, so a site whose cut falls outside a linear record
            // still counts.
            if ((packed & kSiteBit) != 0)
                ++sites[e];
            const auto raw = static_cast<std::int64_t>(packed >> 16) - kBias;
            const std::optional<std::uint64_t> at =
                restriction::MapCutOnRecord(enzymes_[e], raw, end.length, circular);
            // The new value leaves out the bias and the site bit, so from here on the upper bits
            // are the plain position.
            if (at)
                cuts_[kept++] = (*at << 16) | e;
        }
        cuts_.resize(kept);
        // Both cuts of a two-sided enzyme share one count: with a single site it passes --max-cuts
        // 1 and keeps both marks.
        std::erase_if(cuts_, [&](std::uint64_t packed) {
            const auto n = static_cast<std::int64_t>(sites[packed & kEnzymeBits]);
            return n > maxCuts_ || n < minCuts_;
        });
        // The position sits in the high bits, so plain integer order is position first, then
        // enzyme.
        std::sort(cuts_.begin(), cuts_.end());

        // Same order as enzymes_, because AddCut refers to an enzyme by its index.
        std::vector<restriction::MapEnzyme> names;
        for (const Enzyme& enzyme : enzymes_) names.push_back({enzyme.name});
        restriction::MapOptions options;
        options.fragmentsByLength = call_.Has("by-length");
        restriction::MapLayoutBuilder text(end.length, circular, names, width_, options);
        // The SVG has its own column count and so needs a second layout, fed in the same pass as
        // the text one.
        std::optional<restriction::MapLayoutBuilder> svg;
        if (call_.Has("svg"))
            svg.emplace(end.length, circular, names, restriction::MapSvgColumns(circular), options);
        for (std::uint64_t packed : cuts_) {
            const int e = static_cast<int>(packed & kEnzymeBits);
            text.AddCut(packed >> 16, e);
            if (svg)
                svg->AddCut(packed >> 16, e);
        }
        // Swapping with an empty vector gives the memory back before the picture is built; clear()
        // would keep the capacity.
        std::vector<std::uint64_t>().swap(cuts_);
        const restriction::MapPicture picture = text.Finish();

        std::string out = records_ > 0 ? "\n" : "";
        for (const restriction::MapRow& row : restriction::MapLines(record.id, picture))
            out += (colour_ ? Coloured(row, picture.unique) : row.text) + "\n";
        output_.Write(out);

        if (svg) {
            std::string path = call_.Value("svg");
            // For a second record, map.svg becomes map-2.svg and plain "map" also becomes
            // map-2.svg. The first record uses the name exactly as given.
            if (records_ > 0) {
                const bool svgName = path.size() > 4 && path.ends_with(".svg");
                path = (svgName ? path.substr(0, path.size() - 4) : path) + "-" +
                       std::to_string(records_ + 1) + ".svg";
            }
            // Each SVG is committed with its record, while the text output waits for Run to commit
            // it after the last one.
            Output file(path);
            file.Write(restriction::MapSvg(record.id + " (" + std::to_string(end.length) + " bp, " +
                                               (circular ? "circular" : "linear") + ")",
                                           *svg, picture.table));
            file.Commit();
        }
        // Raised last, so it is 0 throughout the first record; the blank line and the file suffix
        // depend on that. It runs on across input files.
        ++records_;
    }

  private:
    // Keeps the order of enzymes_, so that a hit's site number also indexes enzymes_.
    static std::vector<std::string> Sites(const std::vector<Enzyme>& enzymes) {
        std::vector<std::string> sites;
        for (const Enzyme& enzyme : enzymes) sites.push_back(enzyme.site);
        return sites;
    }

    // Adds one entry per cut, at most two per site. A site for which MapRawCuts returns 0 is
    // neither drawn nor counted.
    void Keep(const restriction::SiteHit& hit, BlockCuts& out) const {
        std::int64_t raw[2];
        const int n = restriction::MapRawCuts(enzymes_[hit.site], hit, raw);
        for (int i = 0; i < n; ++i)
            out.packed.push_back((static_cast<std::uint64_t>(raw[i] + kBias) << 16) |
                                 (i == 0 ? kSiteBit : 0) | hit.site);
    }

    // Held by reference, like output_: both belong to the caller and must outlive the job.
    const Invocation& call_;
    std::vector<Enzyme> enzymes_;
    restriction::SiteScanner scanner_;
    Output& output_;
    std::size_t width_;
    // Colour needs a terminal and no output path; NO_COLOR turns it off by being set at all, even
    // to an empty value.
    bool colour_;
    std::int64_t maxCuts_, minCuts_;
    // Holds biased raw cuts while a record is read, and position << 16 | enzyme once EndRecord has
    // placed them.
    std::vector<std::uint64_t> cuts_;
    std::uint64_t records_ = 0;
};

int Run(const Invocation& call) {
    std::vector<Enzyme> enzymes = ChosenEnzymes(call);
    // Checked before any output is opened: a larger index would spill into the site bit and
    // corrupt the counts.
    if (enzymes.size() > kEnzymeBits)
        throw UsageError("too many enzymes");
    Output output(call.OutputPath());
    // The constructor reads the width and the cut limits, so a bad value is reported before any
    // input is read.
    MapJob job(call, std::move(enzymes), output);
    RunInputs(call, job, job.Overlap());
    output.Commit();
    return kExitSuccess;
}

// Built at run time, so it must stay above kMapCommand, which takes it: initialisation within a
// file follows the order of definition.
const std::vector<OptionSpec> kOptions = WithEnzymeChoice({
    {"max-cuts", 0, "N", "only enzymes with at most N sites in the record (1: unique cutters)"},
    {"min-cuts", 0, "N", "only enzymes with at least N sites in the record"},
    {"circular", 0, "",
     "every record is circular (else a header word circular or\n"
     "topology=circular says so)"},
    {"width", 0, "N",
     "draw N columns wide, at least 40 (default: the terminal's\n"
     "width, else 80)"},
    {"by-length", 0, "", "the fragment table longest first"},
    {"svg", 0, "FILE",
     "also write the map as SVG to FILE (the records after the\n"
     "first to FILE-2.svg, FILE-3.svg, ...)"},
});

}  // namespace

extern const Command kMapCommand;
const Command kMapCommand{
    "map",
    "the restriction map of each record, in text or SVG",
    "[FILE...]",
    "For each record: a line with its name, length, topology and number of\n"
    "cuts; the molecule drawn to scale on a ruler with round positions, '[' and\n"
    "']' at the ends of a linear one, 'o' at the origin of a circular one\n"
    "(closed by the row below); each cut marked where it falls ('|' one cut,\n"
    "'#' several in one column, '*' an enzyme that cuts once) with the enzyme\n"
    "and the cut position (bases left of the cut) above it on a leader line,\n"
    "labels stacked so that none overlaps another (those of unique cutters\n"
    "left out last); then the fragments of all the enzymes cut together:\n"
    "start, end, length and the enzyme at each end, by position or, with\n"
    "--by-length, longest first. Sites are found on both strands, with\n"
    "ambiguity codes; a typed site, whose cut is not known, is marked where it\n"
    "begins. On a terminal (and with NO_COLOR unset) each enzyme has its\n"
    "colour, unique cutters bright.\n",
    kOptions,
    0,
    Run,
};

}  // namespace kq::cli
