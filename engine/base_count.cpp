/*
 * Counts the bytes 'a', 'c', 'g' and 't' of a sequence fed in blocks, then turns the counts into
 * composition figures and a mass. On x86-64, Feed works through a block in up to three stages, 32
 * bytes, 16 bytes and single bytes at a time, and a shared index lets each stage start where the
 * one before stopped. Other processors use the single-byte loop alone. The 64-bit totals carry
 * over from one Feed to the next, and Result reads them without resetting them.
 */
#include "engine/base_count.h"

#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kq::engine {

namespace {

// Keeps the low 32 bits, so a large count can come out negative: 3000000000 becomes -1294967296.
constexpr std::int32_t AsInt32(std::uint64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

#if defined(__x86_64__)
// Tallies of one CountWide call, which Feed adds to the running totals.
struct Counts {
    std::uint64_t a = 0, c = 0, g = 0, t = 0;
};

// Adds up the 32 byte lanes: the sum of differences from zero gives one 64-bit sum per group of
// eight bytes, and the four sums are added.
[[gnu::target("avx2")]] inline std::uint64_t LaneSum(__m256i v) {
    const __m256i quads = _mm256_sad_epu8(v, _mm256_setzero_si256());
    return static_cast<std::uint64_t>(_mm256_extract_epi64(quads, 0)) +
           static_cast<std::uint64_t>(_mm256_extract_epi64(quads, 1)) +
           static_cast<std::uint64_t>(_mm256_extract_epi64(quads, 2)) +
           static_cast<std::uint64_t>(_mm256_extract_epi64(quads, 3));
}

// The 32-byte form of the count; returns how many bytes it took (a multiple
// of 32).
[[gnu::target("avx2")]] std::size_t CountWide(const std::uint8_t* p, std::size_t n,
                                              Counts& counts) {
    const __m256i a = _mm256_set1_epi8('a');
    const __m256i c = _mm256_set1_epi8('c');
    const __m256i g = _mm256_set1_epi8('g');
    const __m256i t = _mm256_set1_epi8('t');
    std::size_t i = 0;
    while (i + 32 <= n) {
        __m256i na = _mm256_setzero_si256(), nc = na, ng = na, nt = na;
        // A byte lane grows by at most 1 per step, so 255 steps is the most it can hold before
        // wrapping to 0. For 10000 bytes the rounds take 255 and 57 steps, 9984 bytes in all, and
        // leave 16 to the caller.
        const std::size_t steps = std::min<std::size_t>(255, (n - i) / 32);
        for (std::size_t s = 0; s < steps; ++s, i += 32) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            // A matching lane compares to all ones, which is -1, so subtracting it adds 1.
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

bool g_allowWide = true;

bool HaveWide() {
    // The processor is asked once, but the switch is read on every call, so a change takes effect
    // at the next Feed.
    static const bool have = __builtin_cpu_supports("avx2");
    return have && g_allowWide;
}
#endif

}  // namespace

void BaseCounter::AllowWideCompares(bool allow) {
#if defined(__x86_64__)
    g_allowWide = allow;
#else
    (void)allow;
#endif
}

void BaseCounter::Feed(std::span<const std::uint8_t> block) {
    const std::uint8_t* p = block.data();
    const std::size_t n = block.size();
    // Counts every byte, including those that are none of the four letters.
    total_ += n;
    std::size_t i = 0;
#if defined(__x86_64__)
    // CountWide holds AVX2 instructions, so it may run only after this check at run time.
    if (HaveWide()) {
        Counts counts;
        i = CountWide(p, n, counts);
        a_ += counts.a;
        c_ += counts.c;
        g_ += counts.g;
        t_ += counts.t;
    }
    const __m128i a = _mm_set1_epi8('a');
    const __m128i c = _mm_set1_epi8('c');
    const __m128i g = _mm_set1_epi8('g');
    const __m128i t = _mm_set1_epi8('t');
    const __m128i zero = _mm_setzero_si128();
    // After the wide form at most 31 bytes are left and this runs at most once; without it, this
    // loop takes the bulk of the block.
    while (i + 16 <= n) {
        // Byte lanes count up to 255 steps, then are summed into the totals.
        __m128i na = zero, nc = zero, ng = zero, nt = zero;
        const std::size_t steps = std::min<std::size_t>(255, (n - i) / 16);
        for (std::size_t s = 0; s < steps; ++s, i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            na = _mm_sub_epi8(na, _mm_cmpeq_epi8(x, a));
            nc = _mm_sub_epi8(nc, _mm_cmpeq_epi8(x, c));
            ng = _mm_sub_epi8(ng, _mm_cmpeq_epi8(x, g));
            nt = _mm_sub_epi8(nt, _mm_cmpeq_epi8(x, t));
        }
        // Sum of the 16 byte lanes: two 64-bit halves from psadbw.
        auto sum = [zero](__m128i v) {
            const __m128i halves = _mm_sad_epu8(v, zero);
            return static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves)) +
                   static_cast<std::uint64_t>(
                       _mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
        };
        a_ += sum(na);
        c_ += sum(nc);
        g_ += sum(ng);
        t_ += sum(nt);
    }
#endif
    // Takes the tail of fewer than 16 bytes, or the whole block where no vector form is built.
    for (; i < n; ++i) {
        a_ += p[i] == 'a';
        c_ += p[i] == 'c';
        g_ += p[i] == 'g';
        t_ += p[i] == 't';
    }
}

Composition BaseCounter::Result(std::int16_t strandKind) const {
    Composition result;
    result.total = AsInt32(total_);
    // One link fewer than there are bytes. With nothing fed, the mass comes out as 18 for a single
    // strand and 36 for a double one.
    const std::uint64_t links = total_ - 1;  // wraps for an empty stretch: the sum below wraps back
    if (strandKind == static_cast<std::int16_t>(StrandKind::Double)) {
        // Every letter counts its complement too.
        result.adenine = AsInt32(a_ + t_);
        result.thymine = AsInt32(t_ + a_);
        result.guanine = AsInt32(g_ + c_);
        result.cytosine = AsInt32(c_ + g_);
        // Each a or t adds the pair 347 + 338, each g or c adds 348 + 324, and each link takes off
        // 18 per strand. For "ac" that is 685 + 672 - 36 = 1321.
        result.mass = AsInt32((347u + 338u) * (a_ + t_) + (348u + 324u) * (g_ + c_) - 36u * links);
    } else {
        result.adenine = AsInt32(a_);
        result.thymine = AsInt32(t_);
        result.guanine = AsInt32(g_);
        result.cytosine = AsInt32(c_);
        // Single strand: "ac" gives 347 + 324 - 18 = 653. A byte outside the four letters adds no
        // mass of its own but still counts as a link.
        result.mass = AsInt32(347u * a_ + 348u * g_ + 338u * t_ + 324u * c_ - 18u * links);
    }
    return result;
}

}  // namespace kq::engine
