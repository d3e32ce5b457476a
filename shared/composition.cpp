/*
 * Counts the letters "a", "c", "g" and "t" in blocks of bytes and turns the counts into base
 * totals and a molar mass. Feed sends a block through up to three stages, 32-byte compares,
 * 16-byte compares and a table, each starting where the one before it stopped, so every byte is
 * examined once. The running counts live in the counter object, so a stretch may be cut anywhere
 * between calls. Result only reads them and may be called between feeds. The switch for the wide
 * compares is one plain global shared by all counters.
 */
#include "shared/composition.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "shared/simd_level.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kq {

namespace {

// Letter counts of a stretch, 64 bits wide while a block is counted.
struct LetterCounts {
    std::uint64_t a = 0, c = 0, g = 0, t = 0;
};

// The class of a byte for the table count: 0 "a", 1 "c", 2 "g", 3 "t",
// 4 anything else.
constexpr std::array<std::uint8_t, 256> MakeLetterClasses() {
    std::array<std::uint8_t, 256> classes{};
    classes.fill(4);
    classes['a'] = 0;
    classes['c'] = 1;
    classes['g'] = 2;
    classes['t'] = 3;
    return classes;
}

constexpr std::array<std::uint8_t, 256> kLetterClass = MakeLetterClasses();

// The byte's class is the index of the cell to raise, so no branch is needed. The fifth cell takes
// all other bytes and is dropped. The sums are added to counts, not assigned, because the compares
// may have put their share there already.
void CountByTable(const std::uint8_t* p, std::size_t n, LetterCounts& counts) {
    std::array<std::uint64_t, 5> cells{};
    for (std::size_t i = 0; i < n; ++i) ++cells[kLetterClass[p[i]]];
    counts.a += cells[0];
    counts.c += cells[1];
    counts.g += cells[2];
    counts.t += cells[3];
}

#if defined(__x86_64__)
bool g_allowWide = true;

bool HaveWide() {
    return SimdAllows(SimdLevel::Avx2) && g_allowWide;
}

// The sum of the 32 byte lanes. The absolute difference from zero adds up each group of eight
// lanes in a 64-bit field, so full lanes cannot overflow: 32 lanes of 255 give 8160.
[[gnu::target("avx2")]] inline std::uint64_t LaneSum(__m256i v) {
    const __m256i quads = _mm256_sad_epu8(v, _mm256_setzero_si256());
    return static_cast<std::uint64_t>(_mm256_extract_epi64(quads, 0)) +
           static_cast<std::uint64_t>(_mm256_extract_epi64(quads, 1)) +
           static_cast<std::uint64_t>(_mm256_extract_epi64(quads, 2)) +
           static_cast<std::uint64_t>(_mm256_extract_epi64(quads, 3));
}

// The 32-byte compares; returns how many bytes they took (a multiple of 32).
[[gnu::target("avx2")]] std::size_t CountWide(const std::uint8_t* p, std::size_t n,
                                              LetterCounts& counts) {
    const __m256i a = _mm256_set1_epi8('a');
    const __m256i c = _mm256_set1_epi8('c');
    const __m256i g = _mm256_set1_epi8('g');
    const __m256i t = _mm256_set1_epi8('t');
    std::size_t i = 0;
    while (i + 32 <= n) {
        // Byte lanes count up to 255 steps, then are summed into the counts.
        __m256i na = _mm256_setzero_si256(), nc = na, ng = na, nt = na;
        // A lane grows by at most 1 per step, so a 256th step could wrap it to 0 and lose 256
        // letters. For 10000 bytes the first round takes 255 steps (8160 bytes), the second 57
        // (1824); 9984 is returned and 16 bytes are left to the later stages.
        const std::size_t steps = std::min<std::size_t>(255, (n - i) / 32);
        for (std::size_t s = 0; s < steps; ++s, i += 32) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            // A matching lane compares to 0xFF, which is -1, so subtracting the result adds 1
            // there.
            na = _mm256_sub_epi8(na, _mm256_cmpeq_epi8(x, a));
            nc = _mm256_sub_epi8(nc, _mm256_cmpeq_epi8(x, c));
            ng = _mm256_sub_epi8(ng, _mm256_cmpeq_epi8(x, g));
            nt = _mm256_sub_epi8(nt, _mm256_cmpeq_epi8(x, t));
        }
        counts.a += LaneSum(na);
        counts.c += LaneSum(nc);
        counts.g += LaneSum(ng);
        counts.t += LaneSum(nt);
    }
    return i;
}

// The sum of the 16 byte lanes: two 64-bit halves from psadbw.
inline std::uint64_t LaneSum(__m128i v) {
    const __m128i halves = _mm_sad_epu8(v, _mm_setzero_si128());
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
}

// The 16-byte compares (SSE2, always there on x86-64); returns how many
// bytes they took (a multiple of 16).
std::size_t CountNarrow(const std::uint8_t* p, std::size_t n, LetterCounts& counts) {
    const __m128i a = _mm_set1_epi8('a');
    const __m128i c = _mm_set1_epi8('c');
    const __m128i g = _mm_set1_epi8('g');
    const __m128i t = _mm_set1_epi8('t');
    std::size_t i = 0;
    while (i + 16 <= n) {
        __m128i na = _mm_setzero_si128(), nc = na, ng = na, nt = na;
        // After the wide compares fewer than 32 bytes are left and one step is enough. Without
        // them the whole block comes here, so the limit of 255 steps is needed again.
        const std::size_t steps = std::min<std::size_t>(255, (n - i) / 16);
        for (std::size_t s = 0; s < steps; ++s, i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            na = _mm_sub_epi8(na, _mm_cmpeq_epi8(x, a));
            nc = _mm_sub_epi8(nc, _mm_cmpeq_epi8(x, c));
            ng = _mm_sub_epi8(ng, _mm_cmpeq_epi8(x, g));
            nt = _mm_sub_epi8(nt, _mm_cmpeq_epi8(x, t));
        }
        counts.a += LaneSum(na);
        counts.c += LaneSum(nc);
        counts.g += LaneSum(ng);
        counts.t += LaneSum(nt);
    }
    return i;
}
#endif

}  // namespace

CompositionCounter::CompositionCounter(std::int16_t strandKind)
    : double_(strandKind == static_cast<std::int16_t>(StrandKind::Double)) {}

// Takes effect for every counter from its next Feed on. Passing true does not force the wide form,
// since HaveWide still asks for the Avx2 level.
void CompositionCounter::AllowWideCompares(bool allow) {
#if defined(__x86_64__)
    g_allowWide = allow;
#else
    (void)allow;
#endif
}

void CompositionCounter::Feed(std::span<const std::uint8_t> block) {
    const std::uint8_t* p = block.data();
    const std::size_t n = block.size();
    LetterCounts counts;
    std::size_t i = 0;
#if defined(__x86_64__)
    if (HaveWide())
        i = CountWide(p, n, counts);
    // Not an else branch: it also picks up what the wide compares left. A block of 60 bytes splits
    // into 32, 16 and 12 for the table.
    if (SimdAllows(SimdLevel::Sse2))
        i += CountNarrow(p + i, n - i, counts);
#endif
    CountByTable(p + i, n - i, counts);

    total_ += n;
    a_ += counts.a;
    c_ += counts.c;
    g_ += counts.g;
    t_ += counts.t;
}

Composition CompositionCounter::Result() const {
    const auto count = [](std::uint64_t value) { return static_cast<Count>(value); };
    // Widening to the signed 128-bit type comes before any arithmetic, so a total of 0 gives -1
    // links instead of wrapping, and the weighted products cannot overflow 64 bits.
    const auto mass = [](std::uint64_t value) { return static_cast<Mass>(value); };
    // The link correction: one link fewer than positions (an empty stretch
    // has -1 links, so it weighs the correction itself).
    const Mass links = mass(total_) - 1;
    Composition result;
    result.total = count(total_);
    if (double_) {
        // Every letter counts its complement too; the link correction is 36.
        result.adenine = count(a_ + t_);
        result.thymine = count(t_ + a_);
        result.guanine = count(g_ + c_);
        result.cytosine = count(c_ + g_);
        // "ac" gives 685 + 672 - 36 = 1321.
        result.mass = (347 + 338) * mass(a_ + t_) + (348 + 324) * mass(g_ + c_) - 36 * links;
    } else {
        result.adenine = count(a_);
        result.thymine = count(t_);
        result.guanine = count(g_);
        result.cytosine = count(c_);
        // "ac" gives 347 + 324 - 18 = 653.
        result.mass =
            347 * mass(a_) + 348 * mass(g_) + 338 * mass(t_) + 324 * mass(c_) - 18 * links;
    }
    return result;
}

Composition CountComposition(std::span<const std::uint8_t> stretch, std::int16_t strandKind) {
    CompositionCounter counter(strandKind);
    counter.Feed(stretch);
    return counter.Result();
}

std::string_view StrandHeading(std::int16_t strandKind) {
    switch (strandKind) {
        case static_cast<std::int16_t>(StrandKind::Single):
            return "Counts for single strand DNA";
        case static_cast<std::int16_t>(StrandKind::Double):
            return "Counts for double strand DNA";
        // A stray kind such as 2 gets no heading, although the counter treats it as a single
        // strand.
        default:
            return "";
    }
}

}  // namespace kq
