#include "restriction/site_scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <stdexcept>

#include "restriction/iupac.h"

namespace kq::restriction {

namespace {

constexpr int kMaxWindows = 4;       // the filter looks at the last 16 letters
constexpr std::size_t kBuckets = 64;  // bits of a table cell
// End positions whose codes are computed together: 4 KiB of codes stay in
// the first-level cache beside the tables (at most 8 KiB).
constexpr std::size_t kChunk = 4096;
constexpr std::size_t kLookBack = 4 * (kMaxWindows - 1);

// The 2-bit code of a byte: a 0, c 1, t 2, g 3 in either case (bits 1-2).
// Every other byte gets some code; only N in a site accepts such a byte,
// and N accepts every code, so the filter never turns a true site away.
constexpr unsigned Code(std::uint8_t byte) {
    return (byte >> 1) & 3u;
}
// The class bits a 2-bit code stands for.
constexpr std::uint8_t kCodeClass[4] = {kClassA, kClassC, kClassT, kClassG};

}  // namespace

SiteScanner::SiteScanner(std::vector<std::string> sites) : sites_(std::move(sites)) {
    for (std::string& site : sites_) {
        auto normal = NormalizedSite(site);
        if (!normal)
            throw std::invalid_argument("not a recognition site: \"" + site + "\"");
        site = *normal;
        palindromic_.push_back(IsPalindromic(site));
    }
    shortest_ = sites_.empty() ? 0 : sites_[0].size();
    for (std::uint32_t s = 0; s < sites_.size(); ++s) {
        longest_ = std::max(longest_, sites_[s].size());
        shortest_ = std::min(shortest_, sites_[s].size());
        auto add = [&](const std::string& letters, Strand strand) {
            Pattern p{s, strand, static_cast<std::uint32_t>(letters.size()),
                      static_cast<std::uint32_t>(masks_.size())};
            for (const char c : letters) masks_.push_back(SiteLetterMask(c));
            patterns_.push_back(p);
        };
        add(sites_[s], Strand::Forward);
        if (!palindromic_[s])
            add(ReverseComplement(sites_[s]), Strand::Reverse);
    }
    windows_ = static_cast<int>(std::clamp<std::size_t>((std::min<std::size_t>(longest_, 16) + 3) / 4, 1,
                                                        kMaxWindows));

    // The codes each pattern accepts in each window, as 256-bit sets.
    const std::size_t w = static_cast<std::size_t>(windows_);
    std::vector<std::bitset<256>> accepts(patterns_.size() * w);
    for (std::size_t p = 0; p < patterns_.size(); ++p) {
        const Pattern& pattern = patterns_[p];
        for (std::size_t window = 0; window < w; ++window) {
            std::bitset<256>& set = accepts[p * w + window];
            for (unsigned code = 0; code < 256; ++code) {
                bool ok = true;
                for (unsigned k = 0; k < 4 && ok; ++k) {
                    // letter k of the code, k = 0 the newest byte
                    const std::int64_t at = static_cast<std::int64_t>(pattern.length) - 1 -
                                            static_cast<std::int64_t>(4 * window + k);
                    if (at < 0)
                        continue;
                    const std::uint8_t mask = masks_[pattern.masks + static_cast<std::size_t>(at)];
                    ok = (mask & kCodeClass[(code >> (2 * k)) & 3u]) != 0;
                }
                set[code] = ok;
            }
        }
    }
    // Buckets: one pattern each while they last; beyond 64 patterns each
    // goes where the chance of a random position passing grows least.
    std::vector<std::uint32_t> bucketOf(patterns_.size());
    std::vector<std::bitset<256>> bucketSets(kBuckets * w);
    std::vector<bool> used(kBuckets, false);
    auto chance = [w](const std::bitset<256>* sets) {
        double c = 1;
        for (std::size_t window = 0; window < w; ++window) c *= static_cast<double>(sets[window].count());
        return c;
    };
    for (std::size_t p = 0; p < patterns_.size(); ++p) {
        std::size_t best = 0;
        if (patterns_.size() <= kBuckets) {
            best = p;
        } else {
            double bestGrowth = 0;
            for (std::size_t b = 0; b < kBuckets; ++b) {
                std::array<std::bitset<256>, kMaxWindows> grown;
                for (std::size_t window = 0; window < w; ++window)
                    grown[window] = bucketSets[b * w + window] | accepts[p * w + window];
                const double growth =
                    used[b] ? chance(grown.data()) - chance(&bucketSets[b * w]) : -1;
                if (b == 0 || growth < bestGrowth) {
                    best = b;
                    bestGrowth = growth;
                }
            }
        }
        used[best] = true;
        bucketOf[p] = static_cast<std::uint32_t>(best);
        for (std::size_t window = 0; window < w; ++window)
            bucketSets[best * w + window] |= accepts[p * w + window];
    }
    tables_.assign(w * 256, 0);
    for (std::size_t b = 0; b < kBuckets; ++b)
        for (std::size_t window = 0; window < w; ++window)
            for (unsigned code = 0; code < 256; ++code)
                if (bucketSets[b * w + window][code])
                    tables_[window * 256 + code] |= std::uint64_t{1} << b;
    bucketStart_.assign(kBuckets + 1, 0);
    for (const std::uint32_t b : bucketOf) ++bucketStart_[b + 1];
    for (std::size_t b = 0; b < kBuckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    bucketPatterns_.assign(patterns_.size(), 0);
    std::vector<std::uint32_t> fill(bucketStart_.begin(), bucketStart_.end() - 1);
    for (std::uint32_t p = 0; p < patterns_.size(); ++p) bucketPatterns_[fill[bucketOf[p]]++] = p;
}

SiteScanner::~SiteScanner() = default;
SiteScanner::SiteScanner(SiteScanner&&) noexcept = default;
SiteScanner& SiteScanner::operator=(SiteScanner&&) noexcept = default;

void SiteScanner::Verify(std::uint64_t bucketBits, const std::uint8_t* bytes, std::size_t end,
                         std::uint64_t offset, std::uint64_t ownFrom, std::uint64_t ownTo,
                         std::vector<SiteHit>& out) const {
    while (bucketBits != 0) {
        const unsigned b = static_cast<unsigned>(std::countr_zero(bucketBits));
        bucketBits &= bucketBits - 1;
        for (std::uint32_t i = bucketStart_[b]; i < bucketStart_[b + 1]; ++i) {
            const Pattern& p = patterns_[bucketPatterns_[i]];
            if (p.length > end + 1)
                continue;
            const std::size_t start = end + 1 - p.length;
            const std::uint64_t at = offset + start;
            if (at < ownFrom || at >= ownTo)
                continue;
            const std::uint8_t* mask = masks_.data() + p.masks;
            const std::uint8_t* s = bytes + start;
            std::uint32_t k = 0;
            while (k < p.length && (mask[k] & kSequenceClass[s[k]]) != 0) ++k;
            if (k == p.length)
                out.push_back(SiteHit{at, p.site, p.strand});
        }
    }
}

template <int Windows>
void SiteScanner::ScanEnds(const std::uint8_t* bytes, std::size_t size, std::size_t from,
                           std::size_t to, std::uint64_t offset, std::uint64_t ownFrom,
                           std::uint64_t ownTo, std::vector<SiteHit>& out) const {
    // codes[kLookBack + i]: the code of the 4 bytes ending at from + i (a
    // byte before the block counts as code 0; no site reaches there).
    std::array<std::uint8_t, kLookBack + kChunk> codes;
    std::array<std::uint8_t, kChunk + 3> two;
    const std::uint64_t* t0 = tables_.data();
    const std::uint64_t* t1 = t0 + 256;
    const std::uint64_t* t2 = t0 + 512;
    const std::uint64_t* t3 = t0 + 768;
    for (std::size_t chunk = from; chunk < to; chunk += kChunk) {
        const std::size_t n = std::min(kChunk, to - chunk);
        // Two-bit codes of bytes chunk-3 .. chunk+n-1.
        for (std::size_t i = 0; i < 3; ++i)
            two[i] = chunk + i >= 3 ? static_cast<std::uint8_t>(Code(bytes[chunk + i - 3])) : 0;
        const std::uint8_t* p = bytes + chunk;
        for (std::size_t i = 0; i < n; ++i) two[3 + i] = static_cast<std::uint8_t>(Code(p[i]));
        // The codes of the 12 positions before the chunk.
        for (std::size_t i = 0; i < kLookBack; ++i) {
            const std::size_t back = kLookBack - i;  // position chunk - back
            unsigned code = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                const std::size_t d = back + 3 - k;  // byte chunk - d
                code = code << 2 | (chunk >= d ? Code(bytes[chunk - d]) : 0u);
            }
            codes[i] = static_cast<std::uint8_t>(code);
        }
        std::uint8_t* c = codes.data() + kLookBack;
        for (std::size_t i = 0; i < n; ++i)
            c[i] = static_cast<std::uint8_t>(two[i] << 6 | two[i + 1] << 4 | two[i + 2] << 2 |
                                             two[i + 3]);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t* here = c + i;
            std::uint64_t m = t0[here[0]];
            if constexpr (Windows >= 2)
                m &= t1[here[-4]];
            if constexpr (Windows >= 3)
                m &= t2[here[-8]];
            if constexpr (Windows >= 4)
                m &= t3[here[-12]];
            if (m != 0) [[unlikely]]
                Verify(m, bytes, chunk + i, offset, ownFrom, ownTo, out);
        }
    }
    (void)size;
}

void SiteScanner::Scan(std::span<const std::uint8_t> bytes, std::uint64_t offset,
                       std::uint64_t ownFrom, std::uint64_t ownTo,
                       std::vector<SiteHit>& out) const {
    if (patterns_.empty() || bytes.empty())
        return;
    const std::uint64_t end = offset + bytes.size();
    ownFrom = std::max(ownFrom, offset);
    ownTo = std::min(ownTo, end);
    if (ownFrom >= ownTo)
        return;
    // End positions (indexes into bytes) that can close an owned hit.
    const std::size_t from = static_cast<std::size_t>(ownFrom - offset) + shortest_ - 1;
    const std::size_t to = std::min<std::size_t>(bytes.size(),
                                                 static_cast<std::size_t>(ownTo - offset) + longest_ - 1);
    if (from >= to)
        return;
    const std::size_t first = out.size();
    switch (windows_) {
        case 1: ScanEnds<1>(bytes.data(), bytes.size(), from, to, offset, ownFrom, ownTo, out); break;
        case 2: ScanEnds<2>(bytes.data(), bytes.size(), from, to, offset, ownFrom, ownTo, out); break;
        case 3: ScanEnds<3>(bytes.data(), bytes.size(), from, to, offset, ownFrom, ownTo, out); break;
        default: ScanEnds<4>(bytes.data(), bytes.size(), from, to, offset, ownFrom, ownTo, out); break;
    }
    // Found by end position; given by start.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), HitBefore);
}

void SiteScanner::ScanAcrossOrigin(std::span<const std::uint8_t> tail,
                                   std::span<const std::uint8_t> head, std::uint64_t length,
                                   std::vector<SiteHit>& out) const {
    if (length == 0 || tail.empty() || tail.size() > length)
        return;
    std::vector<std::uint8_t> joined(tail.begin(), tail.end());
    joined.insert(joined.end(), head.begin(), head.begin() + std::min(head.size(), tail.size()));
    std::vector<SiteHit> found;
    const std::uint64_t offset = length - tail.size();
    Scan(joined, offset, offset, length, found);
    for (const SiteHit& hit : found)
        if (hit.start + sites_[hit.site].size() > length && sites_[hit.site].size() <= length)
            out.push_back(hit);
}

void SiteScanner::ScanBlock(std::span<const std::uint8_t> bytes, std::uint64_t offset, bool last,
                            std::vector<SiteHit>& out,
                            std::optional<std::span<const std::uint8_t>> circularHead) const {
    const std::uint64_t end = offset + bytes.size();
    const std::uint64_t ownTo = last ? end : (bytes.size() > Overlap() ? end - Overlap() : offset);
    const std::size_t first = out.size();
    Scan(bytes, offset, offset, ownTo, out);
    if (last && circularHead) {
        const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(Overlap(), end));
        const std::size_t middle = out.size();
        ScanAcrossOrigin(bytes.subspan(bytes.size() - std::min(tailSize, bytes.size())),
                         *circularHead, end, out);
        std::inplace_merge(out.begin() + static_cast<std::ptrdiff_t>(first),
                           out.begin() + static_cast<std::ptrdiff_t>(middle), out.end(), HitBefore);
    }
}

std::vector<SiteHit> SiteScanner::ScanRecord(std::span<const std::uint8_t> record,
                                             bool circular) const {
    std::vector<SiteHit> hits;
    const std::size_t keep = std::min<std::size_t>(Overlap(), record.size());
    ScanBlock(record, 0, true, hits,
              circular ? std::optional<std::span<const std::uint8_t>>(record.first(keep))
                       : std::nullopt);
    return hits;
}

}  // namespace kq::restriction
