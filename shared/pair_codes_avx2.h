#pragma once
// The two AVX2 steps that the site-search filters share, the engine's
// literal search and the restriction library's scanner: the 4-bit code of
// each pair of neighbouring bytes, and a 16-entry table in both lanes.
// The pair code of a position p is (code(p-1) << 2) | code(p), where a
// byte's code is its bits 1 and 2 (a 0, c 1, g 3, t 2 for either case), so
// a table indexed by it answers "may a site's pair stand here" for 32
// positions with one shuffle.
//
// Only for code compiled for x86-64; callers check that the processor (and
// the vector-level cap of shared/simd_level.h) allows AVX2 first.

#if defined(__x86_64__)
#include <immintrin.h>

#include <cstdint>

namespace kq {

// The pair codes of the 32 positions p .. p+31; p[-1] must be readable.
[[gnu::target("avx2")]] inline __m256i PairCodes32(const std::uint8_t* p) {
    const __m256i three = _mm256_set1_epi8(3);
    const __m256i before = _mm256_and_si256(
        _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 1)), 1), three);
    const __m256i here = _mm256_and_si256(
        _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), 1), three);
    return _mm256_or_si256(_mm256_slli_epi16(before, 2), here);
}

// A 16-byte table (16-byte aligned) in both 128-bit lanes, for
// _mm256_shuffle_epi8.
[[gnu::target("avx2")]] inline __m256i BothLanes(const std::uint8_t* table) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table)));
}

}  // namespace kq
#endif
