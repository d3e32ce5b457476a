// The restriction site scanner against a plain search: up to six sites in
// IUPAC letters (ambiguity codes, N) over a record of mostly bases with
// other bytes among them, linear or circular, scanned whole and in blocks
// of any size, with the vector filter and without; every hit (start, site,
// strand) must equal the model's.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "restriction/iupac.h"
#include "restriction/site_scanner.h"

namespace {

using kq::restriction::ReverseComplement;
using kq::restriction::SiteHit;
using kq::restriction::SiteScanner;
using kq::restriction::Strand;

// The matching rule written out: N in a site takes any byte; every other
// site letter takes the bases it names, in either case, and nothing else.
bool Accepts(char site, char byte) {
    const std::string_view bases = [site]() -> std::string_view {
        switch (site) {
            case 'A': return "A";
            case 'C': return "C";
            case 'G': return "G";
            case 'T': return "T";
            case 'R': return "AG";
            case 'Y': return "CT";
            case 'S': return "CG";
            case 'W': return "AT";
            case 'K': return "GT";
            case 'M': return "AC";
            case 'B': return "CGT";
            case 'D': return "AGT";
            case 'H': return "ACT";
            case 'V': return "ACG";
            default: return "";
        }
    }();
    if (site == 'N')
        return true;
    const char upper = byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 32) : byte;
    return (upper == 'A' || upper == 'C' || upper == 'G' || upper == 'T') &&
           bases.find(upper) != std::string_view::npos;
}

std::vector<SiteHit> Plain(const std::string& seq, const std::vector<std::string>& sites,
                           bool circular) {
    std::vector<SiteHit> hits;
    const std::size_t n = seq.size();
    for (std::size_t start = 0; start < n; ++start)
        for (std::uint32_t s = 0; s < sites.size(); ++s) {
            const std::string& site = sites[s];
            const std::string reverse = ReverseComplement(site);
            if (site.size() > n || (!circular && start + site.size() > n))
                continue;
            auto at = [&](const std::string& p) {
                for (std::size_t k = 0; k < p.size(); ++k)
                    if (!Accepts(p[k], seq[(start + k) % n]))
                        return false;
                return true;
            };
            if (at(site))
                hits.push_back({start, s, Strand::Forward});
            if (reverse != site && at(reverse))
                hits.push_back({start, s, Strand::Reverse});
        }
    return hits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool circular = in.ConsumeBool();
    SiteScanner::AllowVectorFilter(in.ConsumeBool());
    std::vector<std::string> sites(in.ConsumeIntegralInRange<std::size_t>(1, 6));
    // Mostly plain bases, so that the vector filter (few ambiguity codes) is
    // taken often.
    for (std::string& site : sites) {
        const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(1, 20);
        for (std::size_t i = 0; i < length; ++i) {
            const auto b = in.ConsumeIntegral<std::uint8_t>();
            site += b < 160 ? "ACGT"[b & 3] : "RYSWKMBDHVN"[b % 11];
        }
    }
    const std::size_t blockBytes = in.ConsumeIntegralInRange<std::size_t>(1, 600);
    std::string seq;
    while (in.remaining_bytes() > 0) {
        const auto b = in.ConsumeIntegral<std::uint8_t>();
        seq += b < 200 ? "acgtACGT"[b & 7] : (b < 228 ? 'n' : static_cast<char>(b));
    }

    const SiteScanner scanner(sites);
    const auto want = Plain(seq, sites, circular);
    const auto whole =
        scanner.ScanRecord({reinterpret_cast<const std::uint8_t*>(seq.data()), seq.size()}, circular);
    KQ_FUZZ_CHECK(whole == want);

    // Blocks of any size, each led by the Overlap() bytes before it (all
    // of them when there are fewer).
    const std::size_t overlap = scanner.Overlap();
    const std::size_t fresh = std::max(blockBytes, std::size_t{1});
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(seq.data());
    const std::span<const std::uint8_t> head(bytes, std::min(overlap, seq.size()));
    std::vector<SiteHit> blocks;
    std::size_t begin = 0;
    do {
        const std::size_t from = begin >= overlap ? begin - overlap : 0;
        const std::size_t end = std::min(seq.size(), begin + fresh);
        const bool last = end == seq.size();
        scanner.ScanBlock({bytes + from, end - from}, from, last, blocks,
                          circular && last ? std::optional(head) : std::nullopt);
        begin = end;
    } while (begin < seq.size());
    KQ_FUZZ_CHECK(blocks == want);
    return 0;
}
