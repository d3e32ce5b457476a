/*
 * Finds where recognition sites match a sequence, on either strand, by testing each position as
 * the possible last letter of a site. The constructor turns the sites into letter masks, spreads
 * them over buckets and fills lookup tables; scanning only reads these. Scan runs end positions
 * through cheap filters that may let false sites pass but drop no true one, and Verify then
 * compares the letters and records the hit by its start. ScanBlock applies this to a record read
 * in overlapping blocks, where each start belongs to one block, ScanAcrossOrigin adds the sites
 * that span a circle's origin, and ScanRecord handles a whole record.
 */
#include "restriction/site_scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <stdexcept>

#include "restriction/iupac.h"
#include "shared/pair_codes_avx2.h"
#include "shared/simd_level.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kq::restriction {

namespace {

// Each window is four letters, packed as 2-bit codes into one byte, so a window's table has 256
// cells.
constexpr int kMaxWindows = 4;       // the filter looks at the last 16 letters
// A cell is one std::uint64_t with a bit for each bucket, so this number cannot grow without a
// wider cell type.
constexpr std::size_t kBuckets = 64;  // bits of a table cell
// End positions whose codes are computed together: 4 KiB of codes stay in
// the first-level cache beside the tables (at most 8 KiB).
constexpr std::size_t kChunk = 4096;
// The fourth window ends 12 bytes before the position tested, so the codes of 12 earlier positions
// must be at hand.
constexpr std::size_t kLookBack = 4 * (kMaxWindows - 1);

// The 2-bit code of a byte: a 0, c 1, t 2, g 3 in either case (bits 1-2).
// Every other byte gets some code; only N in a site accepts such a byte,
// and N accepts every code, so the filter never turns a true site away.
constexpr unsigned Code(std::uint8_t byte) {
    return (byte >> 1) & 3u;
}
// The class bits a 2-bit code stands for.
constexpr std::uint8_t kCodeClass[4] = {kClassA, kClassC, kClassT, kClassG};

// Read only while a scanner is being built. A change affects scanners constructed afterwards and
// leaves existing ones as they are.
bool g_allowVectorFilter = true;

// The vector filter is worth its cost while few positions pass it: past
// this share of random positions the tables alone are as fast.
constexpr double kMaxVectorPass = 0.05;

// The code of the 4 bytes ending at bytes[i] (bytes before 0 count as 0).
inline unsigned Code4At(const std::uint8_t* bytes, std::size_t i) {
    // The oldest byte ends up in the top two bits and the newest in the lowest two, the layout
    // that the constructor's tables expect. GATC gives 3, 0, 2, 1 and so 0xC9.
    unsigned code = 0;
    for (std::size_t k = 0; k < 4; ++k)
        code = code << 2 | (i + k >= 3 ? Code(bytes[i + k - 3]) : 0u);
    return code;
}

#if defined(__x86_64__)
// Writes the positions in [from, to) that pass the vector filter (every
// one of the last (to - from) % 32); returns how many. bytes[from - 5] must
// be readable.
template <int Pairs>
[[gnu::target("avx2")]] std::size_t VectorPass(const std::uint8_t* bytes, std::size_t from,
                                               std::size_t to, const std::uint8_t (*t)[3][16],
                                               std::uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    // The first index picks groups 0-7 or 8-15, the second the pair counted from the end. The
    // shuffle looks up within each 128-bit lane separately, so every 16-byte table is needed in
    // both lanes.
    const __m256i low0 = BothLanes(t[0][0]), low1 = BothLanes(t[0][1]), low2 = BothLanes(t[0][2]);
    const __m256i high0 = BothLanes(t[1][0]), high1 = BothLanes(t[1][1]),
                  high2 = BothLanes(t[1][2]);
    std::size_t count = 0;
    std::size_t i = from;
    for (; i + 32 <= to; i += 32) {
        const std::uint8_t* q = bytes + i;
        const __m256i last = PairCodes32(q);
        __m256i low = _mm256_shuffle_epi8(low0, last);
        __m256i high = _mm256_shuffle_epi8(high0, last);
        if constexpr (Pairs >= 2) {
            const __m256i middle = PairCodes32(q - 2);
            // A group's bit survives only if that same group accepts each pair; two groups that
            // accept one pair each do not add up to a pass.
            low = _mm256_and_si256(low, _mm256_shuffle_epi8(low1, middle));
            high = _mm256_and_si256(high, _mm256_shuffle_epi8(high1, middle));
        }
        if constexpr (Pairs >= 3) {
            const __m256i first = PairCodes32(q - 4);
            low = _mm256_and_si256(low, _mm256_shuffle_epi8(low2, first));
            high = _mm256_and_si256(high, _mm256_shuffle_epi8(high2, first));
        }
        // The comparison marks the positions where neither half has a group left, so the mask is
        // inverted to give those that pass.
        auto pass = ~static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(low, high), zero)));
        while (pass != 0) [[unlikely]] {
            out[count++] = static_cast<std::uint32_t>(i + static_cast<std::size_t>(__builtin_ctz(pass)));
            pass &= pass - 1;
        }
    }
    // The rest, shorter than 32, is passed on unfiltered. This costs a table lookup for each
    // position but no correctness, because the tables and Verify still follow. The count cannot
    // exceed to - from, which is the room out needs.
    for (; i < to; ++i) out[count++] = static_cast<std::uint32_t>(i);
    return count;
}
#endif

}  // namespace

// Must be called before a scanner is constructed to have an effect on it.
void SiteScanner::AllowVectorFilter(bool allow) {
    g_allowVectorFilter = allow;
}

// Sorts the patterns into 16 groups and records, for up to three letter pairs from the end, which
// pair codes each group accepts. Each early return leaves vectorPairs_ at its initial value; Scan
// uses the filter only when that is above zero.
void SiteScanner::BuildVectorFilter() {
#if defined(__x86_64__)
    if (!g_allowVectorFilter || !SimdAllows(SimdLevel::Avx2) || patterns_.empty())
        return;
    // Every pair looked at must lie inside every pattern, so the shortest one sets the limit:
    // length 5 allows two pairs, length 6 or more allows three.
    const int pairs = static_cast<int>(std::min<std::size_t>(3, shortest_ / 2));
    if (pairs == 0)
        return;
    // The pair codes each pattern accepts at each pair from its end.
    auto accepts = [&](const Pattern& p, int pair) {
        std::uint16_t set = 0;
        // For a pattern of six letters, pair 0 starts at letter 4 and pair 2 at letter 0. In a
        // pair code the older letter has the high bits, so 13 (binary 1101) means g followed by c.
        const std::size_t at = p.length - 2 * static_cast<std::size_t>(pair) - 2;
        for (unsigned code = 0; code < 16; ++code)
            if ((masks_[p.masks + at] & kCodeClass[code >> 2]) != 0 &&
                (masks_[p.masks + at + 1] & kCodeClass[code & 3]) != 0)
                set = static_cast<std::uint16_t>(set | 1u << code);
        return set;
    };
    // Sixteen groups, because two table bytes hold one bit for each. A group keeps one set for
    // each pair, so joining patterns also accepts mixtures of their pairs: more false passes, but
    // no lost site.
    std::array<std::array<std::uint16_t, 3>, 16> sets{};
    // The share of random positions a group accepts, taking the letters as equally likely and
    // independent. An empty group gives 0.
    auto chance = [pairs](const std::array<std::uint16_t, 3>& set) {
        double c = 1;
        for (int pair = 0; pair < pairs; ++pair)
            c *= __builtin_popcount(set[static_cast<std::size_t>(pair)]) / 16.0;
        return c;
    };
    for (const Pattern& p : patterns_) {
        std::array<std::uint16_t, 3> codes{};
        for (int pair = 0; pair < pairs; ++pair) codes[static_cast<std::size_t>(pair)] = accepts(p, pair);
        std::size_t best = 0;
        double bestGrowth = 0;
        for (std::size_t b = 0; b < sets.size(); ++b) {
            std::array<std::uint16_t, 3> grown = sets[b];
            for (std::size_t pair = 0; pair < 3; ++pair)
                grown[pair] = static_cast<std::uint16_t>(grown[pair] | codes[pair]);
            // Joining an empty group costs the pattern's own chance, while joining one that
            // already accepts its pairs costs nothing, so patterns with like endings gather. On a
            // tie the lowest group wins.
            const double growth = chance(grown) - chance(sets[b]);
            if (b == 0 || growth < bestGrowth) {
                best = b;
                bestGrowth = growth;
            }
        }
        for (std::size_t pair = 0; pair < 3; ++pair)
            sets[best][pair] = static_cast<std::uint16_t>(sets[best][pair] | codes[pair]);
    }
    // The sum counts a position twice when two groups accept it, so it is an upper estimate.
    // Sixteen different sites of four plain letters already reach 16/256 = 0.0625, above the
    // limit, and the filter stays off.
    double pass = 0;
    for (const auto& set : sets) pass += chance(set);
    if (pass > kMaxVectorPass)
        return;
    for (std::size_t b = 0; b < sets.size(); ++b)
        for (int pair = 0; pair < pairs; ++pair)
            for (unsigned code = 0; code < 16; ++code)
                if (sets[b][static_cast<std::size_t>(pair)] >> code & 1u)
                    vectorTable_[b / 8][pair][code] |= static_cast<std::uint8_t>(1u << (b % 8));
    // Set last, because this number is what switches the filter on in Scan and picks the
    // VectorPass variant in Candidates.
    vectorPairs_ = pairs;
#endif
}

// Sites are stored in normalized form, and a hit refers to its site by index in the order given.
// Text that cannot be normalized raises std::invalid_argument, so no scanner comes into being with
// a bad site.
SiteScanner::SiteScanner(std::vector<std::string> sites) : sites_(std::move(sites)) {
    for (std::string& site : sites_) {
        auto normal = NormalizedSite(site);
        if (!normal)
            throw std::invalid_argument("not a recognition site: \"" + site + "\"");
        site = *normal;
        palindromic_.push_back(IsPalindromic(site));
    }
    // An empty list leaves both lengths at 0. Scan returns before it computes shortest_ - 1, which
    // would wrap.
    shortest_ = sites_.empty() ? 0 : sites_[0].size();
    for (std::uint32_t s = 0; s < sites_.size(); ++s) {
        longest_ = std::max(longest_, sites_[s].size());
        shortest_ = std::min(shortest_, sites_[s].size());
        // A pattern refers to its letters by offset into masks_, taken before they are appended.
        // Offsets stay valid when the vector grows, where pointers would not.
        auto add = [&](const std::string& letters, Strand strand) {
            Pattern p{s, strand, static_cast<std::uint32_t>(letters.size()),
                      static_cast<std::uint32_t>(masks_.size())};
            for (const char c : letters) masks_.push_back(SiteLetterMask(c));
            patterns_.push_back(p);
        };
        add(sites_[s], Strand::Forward);
        // A palindromic site reads the same on both strands; a second pattern for it would report
        // each hit twice. A reverse pattern is searched in the forward sequence, so its hits too
        // carry forward starts.
        if (!palindromic_[s])
            add(ReverseComplement(sites_[s]), Strand::Reverse);
    }
    // Enough windows to cover the longest site, up to 16 letters: length 4 needs one, length 6
    // gives (6 + 3) / 4 = 2, and anything above 12 uses four. Letters further from the end than 16
    // are left to Verify. The lower bound of 1 also covers an empty list.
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
                    // The pattern is shorter than the window reaches, so any letter will do here.
                    // With six letters, window 1 checks letters 1 and 0 and leaves its two oldest
                    // places open.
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
    // A product of counts without dividing by 256 for each window; the values are only compared
    // with each other, so the common factor does not matter.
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
                // Real growth is never negative, so -1 makes an unused bucket win. Every bucket
                // gets a pattern before any is shared.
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
    // The cell at window * 256 + code holds the buckets that accept that code there. ANDing one
    // cell from each window leaves the buckets that may match.
    tables_.assign(w * 256, 0);
    for (std::size_t b = 0; b < kBuckets; ++b)
        for (std::size_t window = 0; window < w; ++window)
            for (unsigned code = 0; code < 256; ++code)
                if (bucketSets[b * w + window][code])
                    tables_[window * 256 + code] |= std::uint64_t{1} << b;
    // A counting sort: bucket b owns the entries of bucketPatterns_ from bucketStart_[b] up to
    // bucketStart_[b + 1]. Patterns in buckets 0, 2, 0 give starts 0, 2, 2, 3 and the list 0, 2,
    // 1.
    bucketStart_.assign(kBuckets + 1, 0);
    for (const std::uint32_t b : bucketOf) ++bucketStart_[b + 1];
    for (std::size_t b = 0; b < kBuckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    bucketPatterns_.assign(patterns_.size(), 0);
    // A moving copy of the starts, so that bucketStart_ itself stays intact while the entries are
    // placed.
    std::vector<std::uint32_t> fill(bucketStart_.begin(), bucketStart_.end() - 1);
    for (std::uint32_t p = 0; p < patterns_.size(); ++p) bucketPatterns_[fill[bucketOf[p]]++] = p;
    // Comes last because it reads the patterns, their masks and shortest_.
    BuildVectorFilter();
}

SiteScanner::~SiteScanner() = default;
SiteScanner::SiteScanner(SiteScanner&&) noexcept = default;
SiteScanner& SiteScanner::operator=(SiteScanner&&) noexcept = default;

// Tests every pattern of the buckets set in bucketBits against the letters that end at index end,
// and appends a hit for each match whose start lies in [ownFrom, ownTo). Starts in hits are
// positions in the record, offset plus the index in the block.
void SiteScanner::Verify(std::uint64_t bucketBits, const std::uint8_t* bytes, std::size_t end,
                         std::uint64_t offset, std::uint64_t ownFrom, std::uint64_t ownTo,
                         std::vector<SiteHit>& out) const {
    while (bucketBits != 0) {
        const unsigned b = static_cast<unsigned>(std::countr_zero(bucketBits));
        bucketBits &= bucketBits - 1;
        // Each pattern sits in exactly one bucket, so one end position cannot yield the same hit
        // twice.
        for (std::uint32_t i = bucketStart_[b]; i < bucketStart_[b + 1]; ++i) {
            const Pattern& p = patterns_[bucketPatterns_[i]];
            // The pattern would begin before the block, as with six letters ending at index 3; the
            // subtraction below would wrap.
            if (p.length > end + 1)
                continue;
            const std::size_t start = end + 1 - p.length;
            const std::uint64_t at = offset + start;
            // Patterns of different lengths ending here start at different places, so ownership
            // can only be settled now, for each pattern.
            if (at < ownFrom || at >= ownTo)
                continue;
            // This comparison decides. The filters see at most the last 16 letters, take any other
            // byte for one of the four bases, and mix the patterns that share a bucket.
            const std::uint8_t* mask = masks_.data() + p.masks;
            const std::uint8_t* s = bytes + start;
            std::uint32_t k = 0;
            while (k < p.length && (mask[k] & kSequenceClass[s[k]]) != 0) ++k;
            if (k == p.length)
                out.push_back(SiteHit{at, p.site, p.strand});
        }
    }
}

// The end positions in [from, to) that pass the vector filter, then the
// tables, then the letters.
template <int Windows>
void SiteScanner::Candidates(const std::uint8_t* bytes, std::size_t from, std::size_t to,
                             std::uint64_t offset, std::uint64_t ownFrom, std::uint64_t ownTo,
                             std::vector<SiteHit>& out) const {
#if defined(__x86_64__)
    // Large enough for every position of a chunk, which is the most VectorPass can write.
    std::array<std::uint32_t, kChunk> passed;
    for (std::size_t chunk = from; chunk < to; chunk += kChunk) {
        const std::size_t end = std::min(to, chunk + kChunk);
        std::size_t count;
        // Scan leaves this range empty when vectorPairs_ is 0, so the loop does not run then and
        // the default case stands for three pairs.
        switch (vectorPairs_) {
            case 1: count = VectorPass<1>(bytes, chunk, end, vectorTable_, passed.data()); break;
            case 2: count = VectorPass<2>(bytes, chunk, end, vectorTable_, passed.data()); break;
            default: count = VectorPass<3>(bytes, chunk, end, vectorTable_, passed.data()); break;
        }
        const std::uint64_t* t = tables_.data();
        for (std::size_t c = 0; c < count; ++c) {
            const std::size_t i = passed[c];
            std::uint64_t m = t[Code4At(bytes, i)];
            if constexpr (Windows >= 2)
                m &= t[256 + (i >= 4 ? Code4At(bytes, i - 4) : 0u)];
            if constexpr (Windows >= 3)
                m &= t[512 + (i >= 8 ? Code4At(bytes, i - 8) : 0u)];
            // For positions 8 to 11 this window lies wholly before the block and reads as code 0.
            // A pattern reaching that far would start before the block anyway, and a shorter one
            // accepts any code here.
            if constexpr (Windows >= 4)
                m &= t[768 + (i >= 12 ? Code4At(bytes, i - 12) : 0u)];
            if (m != 0)
                Verify(m, bytes, i, offset, ownFrom, ownTo, out);
        }
    }
#else
    (void)bytes, (void)from, (void)to, (void)offset, (void)ownFrom, (void)ownTo, (void)out;
#endif
}

template <int Windows>
void SiteScanner::ScanEnds(const std::uint8_t* bytes, std::size_t size, std::size_t from,
                           std::size_t to, std::uint64_t offset, std::uint64_t ownFrom,
                           std::uint64_t ownTo, std::vector<SiteHit>& out) const {
    // codes[kLookBack + i]: the code of the 4 bytes ending at from + i (a
    // byte before the block counts as code 0; no site reaches there).
    std::array<std::uint8_t, kLookBack + kChunk> codes;
    // The three extra entries in front hold the bytes before the chunk, so that the first position
    // also has four letters to combine.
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
        // Points past the look-back entries, which makes the negative indexes down to -12 below
        // valid.
        std::uint8_t* c = codes.data() + kLookBack;
        for (std::size_t i = 0; i < n; ++i)
            c[i] = static_cast<std::uint8_t>(two[i] << 6 | two[i + 1] << 4 | two[i + 2] << 2 |
                                             two[i + 3]);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t* here = c + i;
            // Starts with the buckets that accept the last four letters; each older window can
            // only remove some. Verify is reached only by positions where at least one bucket is
            // left.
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

// Appends the hits whose start lies in [ownFrom, ownTo), ordered by HitBefore. The bytes begin at
// position offset of the record; a site that starts in the owned range but runs past the bytes is
// not found.
void SiteScanner::Scan(std::span<const std::uint8_t> bytes, std::uint64_t offset,
                       std::uint64_t ownFrom, std::uint64_t ownTo,
                       std::vector<SiteHit>& out) const {
    if (patterns_.empty() || bytes.empty())
        return;
    const std::uint64_t end = offset + bytes.size();
    // Clips the range to the bytes at hand, so that the subtractions of offset below cannot wrap.
    ownFrom = std::max(ownFrom, offset);
    ownTo = std::min(ownTo, end);
    if (ownFrom >= ownTo)
        return;
    // End positions (indexes into bytes) that can close an owned hit.
    const std::size_t from = static_cast<std::size_t>(ownFrom - offset) + shortest_ - 1;
    // The range runs from the earliest end of the shortest site to the latest end of the longest.
    // With sites of 4 and 6 letters and ten owned starts from index 0, ends 3 to 14 are tested.
    // Verify drops those whose start falls outside.
    const std::size_t to = std::min<std::size_t>(bytes.size(),
                                                 static_cast<std::size_t>(ownTo - offset) + longest_ - 1);
    if (from >= to)
        return;
    // Hits already in out belong to the caller and are left out of the sorting below.
    const std::size_t first = out.size();
    const std::uint8_t* b = bytes.data();
    // The vector filter reads 5 bytes before each position: the first
    // positions of a block go to the tables alone.
    const std::size_t split = vectorPairs_ > 0 ? std::min(to, std::max<std::size_t>(from, 8)) : to;
    // The number of windows becomes a template argument, so the inner loops carry no test for it.
    // ScanEnds covers the ends before split and Candidates those from split on, so each end is
    // looked at once.
    switch (windows_) {
        case 1:
            ScanEnds<1>(b, bytes.size(), from, split, offset, ownFrom, ownTo, out);
            Candidates<1>(b, split, to, offset, ownFrom, ownTo, out);
            break;
        case 2:
            ScanEnds<2>(b, bytes.size(), from, split, offset, ownFrom, ownTo, out);
            Candidates<2>(b, split, to, offset, ownFrom, ownTo, out);
            break;
        case 3:
            ScanEnds<3>(b, bytes.size(), from, split, offset, ownFrom, ownTo, out);
            Candidates<3>(b, split, to, offset, ownFrom, ownTo, out);
            break;
        default:
            ScanEnds<4>(b, bytes.size(), from, split, offset, ownFrom, ownTo, out);
            Candidates<4>(b, split, to, offset, ownFrom, ownTo, out);
            break;
    }
    // Found by end position; given by start (already in order when every
    // site has one length, as for a list of six-cutters).
    const auto begin = out.begin() + static_cast<std::ptrdiff_t>(first);
    if (!std::is_sorted(begin, out.end(), HitBefore))
        std::sort(begin, out.end(), HitBefore);
}

// Finds the sites that start in tail, the last bytes of a circular record, and finish in head, its
// first bytes. Here length is the length of the whole record.
void SiteScanner::ScanAcrossOrigin(std::span<const std::uint8_t> tail,
                                   std::span<const std::uint8_t> head, std::uint64_t length,
                                   std::vector<SiteHit>& out) const {
    // A tail longer than the record would make the offset below wrap.
    if (length == 0 || tail.empty() || tail.size() > length)
        return;
    std::vector<std::uint8_t> joined(tail.begin(), tail.end());
    joined.insert(joined.end(), head.begin(), head.begin() + std::min(head.size(), tail.size()));
    std::vector<SiteHit> found;
    const std::uint64_t offset = length - tail.size();
    // Ownership stops at length, so sites lying wholly in the joined head are not reported a
    // second time.
    Scan(joined, offset, offset, length, found);
    // In a record of 3000, six letters from 2997 reach 3003 and cross the origin, while from 2994
    // they end at 3000 and were found by the plain scan. A site longer than the circle would use
    // some bases twice, so it does not count.
    for (const SiteHit& hit : found)
        if (hit.start + sites_[hit.site].size() > length && sites_[hit.site].size() <= length)
            out.push_back(hit);
}

// Blocks must come with overlap: unless it is the last, a block leaves its final Overlap() starts
// to the next one, which has to begin with those bytes again.
void SiteScanner::ScanBlock(std::span<const std::uint8_t> bytes, std::uint64_t offset, bool last,
                            std::vector<SiteHit>& out,
                            std::optional<std::span<const std::uint8_t>> circularHead) const {
    const std::uint64_t end = offset + bytes.size();
    // With an overlap of 5, a block of 1000 bytes at offset 0 owns starts 0 to 994. A block no
    // longer than the overlap owns none.
    const std::uint64_t ownTo = last ? end : (bytes.size() > Overlap() ? end - Overlap() : offset);
    const std::size_t first = out.size();
    Scan(bytes, offset, offset, ownTo, out);
    if (last && circularHead) {
        // In the last block end is the length of the record. The tail can be no longer than the
        // bytes of this block, hence the second limit where it is cut off.
        const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(Overlap(), end));
        const std::size_t middle = out.size();
        ScanAcrossOrigin(bytes.subspan(bytes.size() - std::min(tailSize, bytes.size())),
                         *circularHead, end, out);
        // A short site near the end may start after one that crosses the origin, so the two runs,
        // each in order, are merged and not just joined.
        std::inplace_merge(out.begin() + static_cast<std::ptrdiff_t>(first),
                           out.begin() + static_cast<std::ptrdiff_t>(middle), out.end(), HitBefore);
    }
}

std::vector<SiteHit> SiteScanner::ScanRecord(std::span<const std::uint8_t> record,
                                             bool circular) const {
    std::vector<SiteHit> hits;
    // A record shorter than the overlap serves as its own head in full.
    const std::size_t keep = std::min<std::size_t>(Overlap(), record.size());
    // The record is passed as a single last block, so it owns all its starts and nothing is left
    // for a following one.
    ScanBlock(record, 0, true, hits,
              circular ? std::optional<std::span<const std::uint8_t>>(record.first(keep))
                       : std::nullopt);
    return hits;
}

}  // namespace kq::restriction
