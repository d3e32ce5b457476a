#include "engine/site_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "shared/pair_codes_avx2.h"
#include "shared/simd_level.h"

namespace kq::engine {

namespace {

constexpr std::size_t kMaxIndexLength = 8;  // 4^8 cells of 2 bytes: 128 KiB
// Positions whose codes are computed together: 8 KiB of codes stay in the
// first-level cache.
constexpr std::size_t kCodeChunk = 4096;
// Bytes in front of the first kept byte, so the code of any position can
// look 7 bytes back without a test.
constexpr std::size_t kFrontPad = 16;
// The read area starts on a cache line: the kernel copies into it about
// five times faster than into an address 16 bytes past one (measured:
// 0.10 s against 0.02 s for 256 MiB from the page cache).
constexpr std::size_t kReadAlignment = 64;

// The 2-bit code of a base: bits 1-2 of the byte tell a (0), c (1), t (2)
// and g (3) apart. Other bytes get some code too; a table hit is always
// confirmed by comparing the bytes themselves, so they never match a site
// of bases.
constexpr unsigned BaseCode(std::uint8_t byte) {
    return (byte >> 1) & 3u;
}

bool IsBase(char c) {
    return c == 'a' || c == 'c' || c == 'g' || c == 't';
}

bool OnlyBases(std::string_view site) {
    return std::all_of(site.begin(), site.end(), IsBase);
}

// The rolling code of the last k letters of a site, the last letter in the
// lowest bits.
std::uint64_t TailCode(std::string_view site, std::size_t k) {
    std::uint64_t code = 0;
    for (std::size_t i = site.size() - k; i < site.size(); ++i)
        code = code * 4 + BaseCode(static_cast<std::uint8_t>(site[i]));
    return code;
}

// The code of the 8 bytes ending at `p`, written out so that the compiler
// turns the loop over positions into vector code.
inline std::uint16_t Code8(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(BaseCode(p[-7]) << 14 | BaseCode(p[-6]) << 12 |
                                      BaseCode(p[-5]) << 10 | BaseCode(p[-4]) << 8 |
                                      BaseCode(p[-3]) << 6 | BaseCode(p[-2]) << 4 |
                                      BaseCode(p[-1]) << 2 | BaseCode(p[0]));
}

}  // namespace

struct SiteSearch::Group {
    std::size_t k = 0;
    std::uint64_t mask = 0;
    // Per code of the last k bytes: 1 + the first site of its chain, or 0.
    std::vector<std::uint16_t> head;
};

// The vector filter. Each indexed site is put into one of 16 buckets; for
// the last `pairs` pairs of bases of its table key (pairs = the shortest key
// / 2, at most 3) the table of that pair has the site's bucket bit set at
// the pair's 4-bit code. A position can only end a site when the three
// look-ups (one shuffle each for 16 positions) share a bucket bit; only
// those positions go to the exact tables. With 20 six-cutters about 0.5 %
// of the positions pass (palindromic sites share their pair codes, so 12
// buckets hold them), barely more than the 20/4096 that really end a site;
// the exact look-up is off the hot path (measured on 256 MiB of random
// bases: 0.25 s without the filter).
struct SiteSearch::Filter {
    int pairs = 0;  // 0: no filter, every position goes to the tables
    // table[half][pair][code]: bucket bits 0-7 in half 0, 8-15 in half 1.
    alignas(16) std::uint8_t table[2][3][16] = {};
};

SiteSearch::SiteSearch(std::vector<std::string> sites, std::size_t blockSize)
    : sites_(std::move(sites)),
      hits_(sites_.size()),
      next_(sites_.size(), 0),
      blockSize_(blockSize) {
    std::size_t longest = 0;
    for (std::size_t s = 0; s < sites_.size(); ++s) {
        std::string& site = sites_[s];
        if (site.size() > kMaxSiteLength)
            site.resize(kMaxSiteLength);
        longest = std::max(longest, site.size());
        if (site.empty())
            continue;
        if (!OnlyBases(site) || s >= 0xFFFF) {
            otherSites_.push_back(s);
            continue;
        }
        const std::size_t k = std::min(site.size(), kMaxIndexLength);
        auto group =
            std::find_if(groups_.begin(), groups_.end(), [k](const Group& g) { return g.k == k; });
        if (group == groups_.end()) {
            Group g;
            g.k = k;
            g.mask = (std::uint64_t{1} << (2 * k)) - 1;
            g.head.assign(std::size_t{1} << (2 * k), 0);
            groups_.push_back(std::move(g));
            group = groups_.end() - 1;
        }
        // Appended at the chain's end, so sites sharing a cell keep list order
        // (only the order within each site's own hits matters, but a stable
        // walk is easier to reason about).
        std::uint16_t* link = &group->head[TailCode(site, k)];
        while (*link != 0) link = &next_[*link - 1];
        *link = static_cast<std::uint16_t>(s + 1);
    }
    tailBytes_.assign(sites_.size(), 0);
    tailMask_.assign(sites_.size(), 0);
    for (std::size_t s = 0; s < sites_.size(); ++s) {
        const std::string& site = sites_[s];
        if (site.size() > 8)
            continue;
        std::array<std::uint8_t, 8> bytes{};
        std::array<std::uint8_t, 8> mask{};
        std::memcpy(bytes.data() + 8 - site.size(), site.data(), site.size());
        std::memset(mask.data() + 8 - site.size(), 0xFF, site.size());
        std::memcpy(&tailBytes_[s], bytes.data(), 8);
        std::memcpy(&tailMask_[s], mask.data(), 8);
    }
    BuildFilter();
    keep_ = longest > 0 ? longest - 1 : 0;
    if (!groups_.empty())
        keep_ = std::max(keep_, kMaxIndexLength - 1);
    // [pad][kept bytes][read area], the read area aligned.
    const std::size_t front = kFrontPad + keep_;
    storage_ = std::make_unique<std::uint8_t[]>(front + blockSize_ + 2 * kReadAlignment);
    const auto address = reinterpret_cast<std::uintptr_t>(storage_.get()) + front;
    readArea_ =
        storage_.get() + front + (kReadAlignment - address % kReadAlignment) % kReadAlignment;
}

SiteSearch::~SiteSearch() = default;

std::span<std::uint8_t> SiteSearch::ReadArea() {
    return {readArea_, blockSize_};
}

void SiteSearch::Feed(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), blockSize_);
        std::memcpy(ReadArea().data(), bytes.data(), n);
        Commit(n);
        bytes = bytes.subspan(n);
    }
}

void SiteSearch::Commit(std::size_t count) {
    count = std::min(count, blockSize_);
    if (count == 0)
        return;
    // The kept bytes lie right before the read area.
    std::uint8_t* buffer = readArea_ - kept_;
    const std::size_t end = kept_ + count;
    if (!groups_.empty())
        ScanIndexed(buffer, kept_, end);
    if (!otherSites_.empty())
        ScanOther(buffer, kept_, end);
    seen_ += count;
    // Keep the last bytes for windows that cross into the next block.
    const std::size_t keep = std::min<std::size_t>(keep_, end);
    std::memmove(readArea_ - keep, buffer + end - keep, keep);
    kept_ = keep;
}

namespace {

constexpr std::size_t kMaxFilteredSites = 32;  // 2 a bucket on average

#if defined(__x86_64__)
bool HaveShuffle() {
    return SimdAllows(SimdLevel::Ssse3);
}

[[gnu::target("ssse3")]] inline __m128i PairCodes(const std::uint8_t* p) {
    // Codes of bytes p-1 and p, as (code(p-1) << 2) | code(p), for 16 p.
    const __m128i three = _mm_set1_epi8(3);
    const __m128i before = _mm_and_si128(
        _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1)), 1), three);
    const __m128i here = _mm_and_si128(
        _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), 1), three);
    return _mm_or_si128(_mm_slli_epi16(before, 2), here);
}

[[gnu::target("ssse3")]] inline __m128i Buckets(const std::uint8_t (*tables)[16], int pairs,
                                                __m128i last, __m128i middle, __m128i first) {
    __m128i buckets =
        _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(tables[0])), last);
    if (pairs >= 2)
        buckets = _mm_and_si128(
            buckets,
            _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(tables[1])), middle));
    if (pairs >= 3)
        buckets = _mm_and_si128(
            buckets,
            _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(tables[2])), first));
    return buckets;
}

// Writes the offsets (from `p`) of the positions among the first n that
// pass the filter; returns how many. Positions past the last full 16 all
// pass.
[[gnu::target("ssse3")]] std::size_t FilterPositions(const std::uint8_t* p, std::size_t n,
                                                     int pairs, const std::uint8_t (*tables)[3][16],
                                                     std::uint16_t* out) {
    const __m128i zero = _mm_setzero_si128();
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const std::uint8_t* q = p + i;
        const __m128i last = PairCodes(q);
        const __m128i middle = PairCodes(q - 2);
        const __m128i first = PairCodes(q - 4);
        const __m128i buckets = _mm_or_si128(Buckets(tables[0], pairs, last, middle, first),
                                             Buckets(tables[1], pairs, last, middle, first));
        unsigned pass =
            ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(buckets, zero))) & 0xFFFFu;
        while (pass != 0) [[unlikely]] {
                out[count++] =
                    static_cast<std::uint16_t>(i + static_cast<std::size_t>(__builtin_ctz(pass)));
                pass &= pass - 1;
            }
    }
    for (; i < n; ++i) out[count++] = static_cast<std::uint16_t>(i);
    return count;
}

bool HaveWideShuffle() {
    return SimdAllows(SimdLevel::Avx2);
}

// FilterPositions, 32 positions a step. The six tables live in registers
// for the whole loop (the stores to `out` may alias them, so the compiler
// would otherwise load them again at every step), and the number of pairs
// is fixed per instance.
template <int Pairs>
[[gnu::target("avx2")]] std::size_t WideFilterPositionsOf(const std::uint8_t* p, std::size_t n,
                                                          const std::uint8_t (*tables)[3][16],
                                                          std::uint16_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low0 = BothLanes(tables[0][0]);
    const __m256i low1 = BothLanes(tables[0][1]);
    const __m256i low2 = BothLanes(tables[0][2]);
    const __m256i high0 = BothLanes(tables[1][0]);
    const __m256i high1 = BothLanes(tables[1][1]);
    const __m256i high2 = BothLanes(tables[1][2]);
    std::size_t count = 0;
    std::size_t i = 0;
    // The pair codes of the 32 positions before the current ones: the codes
    // 2 and 4 positions back are shifted out of them and the current codes,
    // so each byte's code is computed once (the first step computes them
    // from the bytes, as nothing before p is known to be readable that far).
    __m256i before = _mm256_setzero_si256();
    for (; i + 32 <= n; i += 32) {
        const std::uint8_t* q = p + i;
        const __m256i last = PairCodes32(q);
        __m256i middle, first;
        if (i == 0) {
            middle = PairCodes32(q - 2);
            first = PairCodes32(q - 4);
        } else {
            // [before's high half, last's low half], then each lane shifted.
            const __m256i joined = _mm256_permute2x128_si256(before, last, 0x21);
            middle = _mm256_alignr_epi8(last, joined, 14);
            first = _mm256_alignr_epi8(last, joined, 12);
        }
        before = last;
        __m256i low = _mm256_shuffle_epi8(low0, last);
        __m256i high = _mm256_shuffle_epi8(high0, last);
        if constexpr (Pairs >= 2) {
            low = _mm256_and_si256(low, _mm256_shuffle_epi8(low1, middle));
            high = _mm256_and_si256(high, _mm256_shuffle_epi8(high1, middle));
        }
        if constexpr (Pairs >= 3) {
            low = _mm256_and_si256(low, _mm256_shuffle_epi8(low2, first));
            high = _mm256_and_si256(high, _mm256_shuffle_epi8(high2, first));
        }
        const __m256i buckets = _mm256_or_si256(low, high);
        auto pass =
            ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(buckets, zero)));
        while (pass != 0) [[unlikely]] {
                out[count++] =
                    static_cast<std::uint16_t>(i + static_cast<std::size_t>(__builtin_ctz(pass)));
                pass &= pass - 1;
            }
    }
    for (; i < n; ++i) out[count++] = static_cast<std::uint16_t>(i);
    return count;
}

std::size_t WideFilterPositions(const std::uint8_t* p, std::size_t n, int pairs,
                                const std::uint8_t (*tables)[3][16], std::uint16_t* out) {
    switch (pairs) {
        case 1:
            return WideFilterPositionsOf<1>(p, n, tables, out);
        case 2:
            return WideFilterPositionsOf<2>(p, n, tables, out);
        default:
            return WideFilterPositionsOf<3>(p, n, tables, out);
    }
}
#endif

}  // namespace

void SiteSearch::BuildFilter() {
    filter_ = std::make_unique<Filter>();
#if defined(__x86_64__)
    if (groups_.empty() || !HaveShuffle())
        return;
    std::size_t shortest = kMaxIndexLength;
    std::size_t indexed = 0;
    for (const Group& group : groups_) shortest = std::min(shortest, group.k);
    for (std::size_t s = 0; s < sites_.size(); ++s)
        if (!sites_[s].empty() && OnlyBases(sites_[s]) && s < 0xFFFF)
            ++indexed;
    const int pairs = static_cast<int>(std::min<std::size_t>(3, shortest / 2));
    if (pairs == 0 || indexed > kMaxFilteredSites)
        return;
    // Each site goes to the bucket whose chance of letting a random
    // position through grows least: sites that share pair codes end up
    // together.
    std::array<std::array<std::uint16_t, 3>, 16> sets{};  // per bucket, per pair: codes present
    auto chance = [pairs](const std::array<std::uint16_t, 3>& set) {
        double c = 1;
        for (int pair = 0; pair < pairs; ++pair)
            c *= __builtin_popcount(set[static_cast<std::size_t>(pair)]);
        return c;
    };
    for (std::size_t s = 0; s < sites_.size(); ++s) {
        const std::string& site = sites_[s];
        if (site.empty() || !OnlyBases(site) || s >= 0xFFFF)
            continue;
        std::array<unsigned, 3> codes{};
        for (std::size_t pair = 0; pair < static_cast<std::size_t>(pairs) && pair < 3; ++pair) {
            const std::size_t at = site.size() - 2 * pair - 2;
            codes[pair] = BaseCode(static_cast<std::uint8_t>(site[at])) << 2 |
                          BaseCode(static_cast<std::uint8_t>(site[at + 1]));
        }
        std::size_t best = 0;
        double bestGrowth = 0;
        for (std::size_t bucket = 0; bucket < sets.size(); ++bucket) {
            std::array<std::uint16_t, 3> grown = sets[bucket];
            for (std::size_t pair = 0; pair < 3; ++pair)
                grown[pair] = static_cast<std::uint16_t>(grown[pair] | 1u << codes[pair]);
            const double growth = chance(grown) - chance(sets[bucket]);
            if (bucket == 0 || growth < bestGrowth) {
                best = bucket;
                bestGrowth = growth;
            }
        }
        for (std::size_t pair = 0; pair < 3; ++pair)
            sets[best][pair] = static_cast<std::uint16_t>(sets[best][pair] | 1u << codes[pair]);
        const auto bit = static_cast<std::uint8_t>(1u << (best % 8));
        for (std::size_t pair = 0; pair < static_cast<std::size_t>(pairs) && pair < 3; ++pair)
            filter_->table[best / 8][pair][codes[pair]] |= bit;
    }
    filter_->pairs = pairs;
#endif
}

// buffer[0] is the byte at offset seen_ - kept_; [from, to) are new bytes;
// at least 7 bytes (kept ones or padding) lie before buffer[from].
void SiteSearch::ScanIndexed(const std::uint8_t* buffer, std::size_t from, std::size_t to) {
    const std::uint64_t base = seen_ - kept_;

    auto confirm = [&](std::uint16_t link, std::size_t i) {
        while (link != 0) {
            const std::size_t s = link - 1u;
            const std::string& site = sites_[s];
            const std::size_t length = site.size();
            bool equal;
            if (length <= 8) {
                // The 8 bytes ending at i lie inside the buffer or its
                // padding (at least 7 bytes before buffer[from]).
                std::uint64_t window;
                std::memcpy(&window, (buffer - 7) + i, 8);
                equal = ((window ^ tailBytes_[s]) & tailMask_[s]) == 0;
            } else {
                equal = std::memcmp(buffer + i + 1 - length, site.data(), length) == 0;
            }
            if (equal && i + 1 >= length)
                hits_[s].Add(base + i + 2 - length);
            link = next_[s];
        }
    };
    auto lookUp = [&](std::uint16_t code, std::size_t i) {
        for (const Group& group : groups_) {
            const std::uint16_t link = group.head[code & group.mask];
            if (link != 0) [[unlikely]]
                confirm(link, i);
        }
    };

#if defined(__x86_64__)
    if (filter_->pairs > 0) {
        std::array<std::uint16_t, kCodeChunk> passed;
        for (std::size_t chunk = from; chunk < to; chunk += kCodeChunk) {
            const std::size_t n = std::min(kCodeChunk, to - chunk);
            const std::size_t count = HaveWideShuffle()
                                          ? WideFilterPositions(buffer + chunk, n, filter_->pairs,
                                                                filter_->table, passed.data())
                                          : FilterPositions(buffer + chunk, n, filter_->pairs,
                                                            filter_->table, passed.data());
            for (std::size_t c = 0; c < count; ++c) {
                const std::size_t i = chunk + passed[c];
                lookUp(Code8(buffer + i), i);
            }
        }
        return;
    }
#endif

    // One table (e.g. a list of six-cutters) gets its mask folded into the
    // codes.
    const bool single = groups_.size() == 1;
    const auto mask = static_cast<std::uint16_t>(single ? groups_[0].mask : 0xFFFF);
    std::array<std::uint16_t, kCodeChunk> codes;
    for (std::size_t chunk = from; chunk < to; chunk += kCodeChunk) {
        const std::size_t n = std::min(kCodeChunk, to - chunk);
        const std::uint8_t* p = buffer + chunk;
        for (std::size_t i = 0; i < n; ++i)
            codes[i] = static_cast<std::uint16_t>(Code8(p + i) & mask);
        if (single) {
            const std::uint16_t* head = groups_[0].head.data();
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint16_t link = head[codes[i]];
                if (link != 0) [[unlikely]]
                    confirm(link, chunk + i);
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) lookUp(codes[i], chunk + i);
        }
    }
}

void SiteSearch::ScanOther(const std::uint8_t* buffer, std::size_t from, std::size_t to) {
    const std::uint64_t base = seen_ - kept_;
    const std::string_view text(reinterpret_cast<const char*>(buffer), to);
    for (const std::size_t s : otherSites_) {
        const std::string& site = sites_[s];
        const std::size_t length = site.size();
        // Start where a window first reaches into the new bytes.
        std::size_t at = from >= length - 1 ? from - (length - 1) : 0;
        while (at + length <= to) {
            const void* found = ::memmem(text.data() + at, to - at, site.data(), length);
            if (found == nullptr)
                break;
            const auto index =
                static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
            hits_[s].Add(base + index + 1);
            at = index + 1;
        }
    }
}

std::uint64_t SiteSearch::HitCount(std::size_t index) const {
    if (sites_[index].empty())
        return seen_;
    return hits_[index].Count();
}

}  // namespace kq::engine
