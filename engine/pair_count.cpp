#include "engine/pair_count.h"

#include <algorithm>
#include <cstring>

#include "shared/simd_level.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kq::engine {

namespace {

std::size_t CountPairsScalar(const std::uint8_t* p, std::size_t pairCount, std::uint32_t* pairs) {
    for (std::size_t k = 0; k < pairCount; ++k, p += 6) {
        ++pairs[PairKeyAt(p)];
    }
    return pairCount;
}

// CountPairsScalar that also writes the two letters of each pair from
// `pairLetters` (by pair key, first letter in the low byte) to `out`.
std::size_t LetterPairsScalar(const std::uint8_t* p, std::size_t pairCount, std::uint32_t* pairs,
                              const std::uint16_t* pairLetters, char* out) {
    for (std::size_t k = 0; k < pairCount; ++k, p += 6, out += 2) {
        const std::size_t key = PairKeyAt(p);
        ++pairs[key];
        const std::uint16_t two = pairLetters[key];
        out[0] = static_cast<char>(two & 0xFF);
        out[1] = static_cast<char>(two >> 8);
    }
    return pairCount;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KQ_WIDE_PAIR_COUNT 1
// The same count with SSSE3, two pairs (12 bytes) per 16-byte load: the
// codes are shuffled into two groups of six bytes, and two multiply-adds
// weigh them (16, 4, 64, 16, 4, 1, then 64, 1, 1) into the pair key
// 1024 c0 + 256 c1 + 64 c2 + 16 c3 + 4 c4 + c5, the scalar loop's key.
// Measured on 100 MB: 14.5 ms against 20.5 ms for the scalar loop; the
// histogram increments are what is left.
__attribute__((target("ssse3"))) std::size_t CountPairsWide(const std::uint8_t* p,
                                                            std::size_t pairCount,
                                                            std::size_t bytes,
                                                            std::uint32_t* pairs) {
    const __m128i three = _mm_set1_epi8(3);
    const __m128i groups = _mm_setr_epi8(0, 1, 2, 3, 4, 5, -1, -1, 6, 7, 8, 9, 10, 11, -1, -1);
    const __m128i byteWeights = _mm_setr_epi8(16, 4, 64, 16, 4, 1, 0, 0, 16, 4, 64, 16, 4, 1, 0, 0);
    const __m128i wordWeights = _mm_setr_epi16(64, 1, 1, 0, 64, 1, 1, 0);
    std::size_t k = 0;
    for (; k + 2 <= pairCount && 6 * k + 16 <= bytes; k += 2, p += 12) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i codes = _mm_shuffle_epi8(_mm_and_si128(_mm_srli_epi16(v, 1), three), groups);
        __m128i keys = _mm_madd_epi16(_mm_maddubs_epi16(codes, byteWeights), wordWeights);
        keys = _mm_add_epi32(keys, _mm_srli_epi64(keys, 32));
        ++pairs[static_cast<std::uint32_t>(_mm_cvtsi128_si32(keys))];
        ++pairs[static_cast<std::uint32_t>(_mm_extract_epi16(keys, 4))];
    }
    return k + CountPairsScalar(p, pairCount - k, pairs);
}

bool HasWidePairCount() {
    return SimdAllows(SimdLevel::Ssse3);
}

// The clean count of CountPairsWide that also writes the two letters of
// each pair, found by its pair key in `pairLetters`, to `out`: the screen
// text of a clean stretch comes straight from the keys, with no triplet
// codes in between and no branch per residue. Four pairs (24 bytes, two
// loads) a round keep the four increments apart.
__attribute__((target("ssse3"))) std::size_t LetterPairsWide(
    const std::uint8_t* p, std::size_t pairCount, std::size_t bytes, std::uint32_t* pairs,
    const std::uint16_t* pairLetters, char* out) {
    const __m128i three = _mm_set1_epi8(3);
    const __m128i groups = _mm_setr_epi8(0, 1, 2, 3, 4, 5, -1, -1, 6, 7, 8, 9, 10, 11, -1, -1);
    const __m128i byteWeights = _mm_setr_epi8(16, 4, 64, 16, 4, 1, 0, 0, 16, 4, 64, 16, 4, 1, 0, 0);
    const __m128i wordWeights = _mm_setr_epi16(64, 1, 1, 0, 64, 1, 1, 0);
    std::size_t k = 0;
    for (; k + 4 <= pairCount && 6 * k + 28 <= bytes; k += 4, p += 24, out += 8) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
        const __m128i c0 = _mm_shuffle_epi8(_mm_and_si128(_mm_srli_epi16(v0, 1), three), groups);
        const __m128i c1 = _mm_shuffle_epi8(_mm_and_si128(_mm_srli_epi16(v1, 1), three), groups);
        __m128i k0 = _mm_madd_epi16(_mm_maddubs_epi16(c0, byteWeights), wordWeights);
        __m128i k1 = _mm_madd_epi16(_mm_maddubs_epi16(c1, byteWeights), wordWeights);
        k0 = _mm_add_epi32(k0, _mm_srli_epi64(k0, 32));
        k1 = _mm_add_epi32(k1, _mm_srli_epi64(k1, 32));
        const auto a = static_cast<std::uint32_t>(_mm_cvtsi128_si32(k0));
        const auto b = static_cast<std::uint32_t>(_mm_extract_epi16(k0, 4));
        const auto c = static_cast<std::uint32_t>(_mm_cvtsi128_si32(k1));
        const auto d = static_cast<std::uint32_t>(_mm_extract_epi16(k1, 4));
        ++pairs[a];
        ++pairs[b];
        ++pairs[c];
        ++pairs[d];
        const std::uint64_t letters =
            std::uint64_t{pairLetters[a]} | std::uint64_t{pairLetters[b]} << 16 |
            std::uint64_t{pairLetters[c]} << 32 | std::uint64_t{pairLetters[d]} << 48;
        std::memcpy(out, &letters, sizeof letters);
    }
    return k;
}

// The checked count with AVX2: 48 bytes (eight pairs) a round. Each half of
// a register takes the 12 bytes of two pairs, shuffled into two groups of
// eight (the six bytes of a pair and two fillers, "a" with weight 0); the
// groups are tested for the four letters (one shuffle of the low nibble
// gives the letter a byte must equal) and weighed into the pair keys of
// CountPairsWide, and one horizontal add puts the eight keys of a round in
// one register. The bytes are thus read once instead of once to check and
// once to count, and the keys are counted straight from the register. A
// pair that holds another byte is counted by the table codes of its two
// triplets, so a line end costs its pair, not its stretch. Measured on 100
// MB hidden, block by block in memory: 12.5 ms against 19.5 ms for the
// check and the SSSE3 count, the histogram increments (one every six
// bytes, about 7 ms) most of what is left; 30 MB with a line end every 60
// letters: 10 ms against 23.5 ms for the table count.
constexpr std::size_t kCheckedRoundBytes = 48;
constexpr std::size_t kCheckedRoundsMax = 256;

// The two pairs of each half at offset 4 of its 16 bytes in the low half
// (the register was loaded 4 bytes early) and at offset 0 in the high half.
[[gnu::target("avx2")]] inline __m256i GroupsFromOffset4() {
    return _mm256_setr_epi8(4, 5, 6, 7, 8, 9, -1, -1, 10, 11, 12, 13, 14, 15, -1, -1, 0, 1, 2, 3, 4,
                            5, -1, -1, 6, 7, 8, 9, 10, 11, -1, -1);
}

// The two pairs of each half at offset 0 of both halves.
[[gnu::target("avx2")]] inline __m256i GroupsFromOffset0() {
    return _mm256_setr_epi8(0, 1, 2, 3, 4, 5, -1, -1, 6, 7, 8, 9, 10, 11, -1, -1, 0, 1, 2, 3, 4, 5,
                            -1, -1, 6, 7, 8, 9, 10, 11, -1, -1);
}

[[gnu::target("avx2")]] inline __m256i GroupPairs(__m256i v, __m256i groups) {
    const __m256i fillers =
        _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 'a', 'a', 0, 0, 0, 0, 0, 0, 'a', 'a', 0, 0, 0, 0, 0, 0,
                         'a', 'a', 0, 0, 0, 0, 0, 0, 'a', 'a');
    return _mm256_or_si256(_mm256_shuffle_epi8(v, groups), fillers);
}

// 0xFF for each byte of `v` that is "a", "c", "g" or "t". By low nibble,
// the one letter a byte with that nibble may be: 'a' 1, 'c' 3, 't' 4, 'g'
// 7; every other nibble gets 'a', which no byte of that nibble equals.
[[gnu::target("avx2")]] inline __m256i LettersOnly(__m256i v) {
    const __m256i letters = _mm256_setr_epi8('a', 'a', 'a', 'c', 't', 'a', 'a', 'g', 'a', 'a', 'a',
                                             'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c', 't', 'a',
                                             'a', 'g', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a');
    const __m256i nibbles = _mm256_and_si256(v, _mm256_set1_epi8(0x0F));
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(letters, nibbles), v);
}

// The two parts of the key of each group of `grouped`, 32 bits each: the
// codes (byte >> 1) & 3 weighed 1024, 256, 64, 16 into the first part and
// 4, 1 into the second.
[[gnu::target("avx2")]] inline __m256i KeyParts(__m256i grouped) {
    const __m256i codes = _mm256_and_si256(_mm256_srli_epi16(grouped, 1), _mm256_set1_epi8(3));
    const __m256i byteWeights =
        _mm256_setr_epi8(16, 4, 64, 16, 4, 1, 0, 0, 16, 4, 64, 16, 4, 1, 0, 0, 16, 4, 64, 16, 4, 1,
                         0, 0, 16, 4, 64, 16, 4, 1, 0, 0);
    const __m256i wordWeights =
        _mm256_setr_epi16(64, 1, 1, 0, 64, 1, 1, 0, 64, 1, 1, 0, 64, 1, 1, 0);
    return _mm256_madd_epi16(_mm256_maddubs_epi16(codes, byteWeights), wordWeights);
}

[[gnu::target("avx2")]] inline __m256i Load32(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

[[gnu::target("avx2")]] std::size_t CountCheckedWide(const std::uint8_t* p, std::size_t size,
                                                     std::uint32_t* pairs, std::uint64_t* byCode) {
    // A round reads up to 4 bytes past its 48 (and, after the first, 4
    // before them): the last one must end within.
    std::size_t rounds = size >= kCheckedRoundBytes + 4 ? (size - 4) / kCheckedRoundBytes : 0;
    rounds = std::min(rounds, kCheckedRoundsMax);
    const __m256i fromOffset4 = GroupsFromOffset4();
    for (std::size_t r = 0; r < rounds; ++r) {
        const std::uint8_t* q = p + r * kCheckedRoundBytes;
        // Bytes 0 to 23 of the round: loaded from 4 bytes early, except in
        // the first round, which may start the buffer.
        const __m256i a =
            r == 0 ? GroupPairs(_mm256_inserti128_si256(
                                    _mm256_castsi128_si256(
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(q))),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 12)), 1),
                                GroupsFromOffset0())
                   : GroupPairs(Load32(q - 4), fromOffset4);
        const __m256i b = GroupPairs(Load32(q + 20), fromOffset4);
        // Eight bits a pair (its group), pairs 0 to 3 in a, 4 to 7 in b.
        const auto cleanA = static_cast<std::uint32_t>(_mm256_movemask_epi8(LettersOnly(a)));
        const auto cleanB = static_cast<std::uint32_t>(_mm256_movemask_epi8(LettersOnly(b)));
        // The keys taken from the register, two at a time: pairs 0 and 1,
        // 4 and 5, 2 and 3, 6 and 7.
        const __m256i k = _mm256_hadd_epi32(KeyParts(a), KeyParts(b));
        const __m128i low = _mm256_castsi256_si128(k);
        const __m128i high = _mm256_extracti128_si256(k, 1);
        const std::uint64_t twos[4] = {static_cast<std::uint64_t>(_mm_cvtsi128_si64(low)),
                                       static_cast<std::uint64_t>(_mm_extract_epi64(low, 1)),
                                       static_cast<std::uint64_t>(_mm_cvtsi128_si64(high)),
                                       static_cast<std::uint64_t>(_mm_extract_epi64(high, 1))};
        if ((cleanA & cleanB) == 0xFFFFFFFFu) {
            for (const std::uint64_t two : twos) {
                ++pairs[two & 0xFFFFFFFFu];
                ++pairs[two >> 32];
            }
            continue;
        }
        // Another byte: a pair holding one is counted by its two triplet
        // codes instead (a line end costs its pair, not its stretch).
        constexpr std::size_t kPairOfSlot[8] = {0, 1, 4, 5, 2, 3, 6, 7};
        for (std::size_t slot = 0; slot < 8; ++slot) {
            const std::size_t pair = kPairOfSlot[slot];
            const std::uint32_t bits =
                (pair < 4 ? cleanA >> (8 * pair) : cleanB >> (8 * (pair - 4)));
            if ((bits & 0xFF) == 0xFF) {
                const std::uint64_t two = twos[slot / 2];
                ++pairs[(slot & 1) != 0 ? two >> 32 : two & 0xFFFFFFFFu];
            } else {
                ++byCode[TripletCode(q + 6 * pair)];
                ++byCode[TripletCode(q + 6 * pair + 3)];
            }
        }
    }
    return 16 * rounds;
}

bool HasCheckedWideCount() {
    return SimdAllows(SimdLevel::Avx2);
}
#endif

}  // namespace

bool HasCheckedCount() {
#if defined(KQ_WIDE_PAIR_COUNT)
    return HasCheckedWideCount();
#else
    return false;
#endif
}

std::size_t LetterPairs(const std::uint8_t* p, std::size_t pairCount, std::size_t bytes,
                        std::uint32_t* pairs, const std::uint16_t* pairLetters, char* out) {
    std::size_t k = 0;
#if defined(KQ_WIDE_PAIR_COUNT)
    if (HasWidePairCount())
        k = LetterPairsWide(p, pairCount, bytes, pairs, pairLetters, out);
#else
    (void)bytes;
#endif
    return k + LetterPairsScalar(p + 6 * k, pairCount - k, pairs, pairLetters, out + 2 * k);
}

std::size_t CountCleanPairs(std::span<const std::uint8_t> bytes, std::size_t pairCount,
                            std::uint32_t* pairs, bool wide) {
#if defined(KQ_WIDE_PAIR_COUNT)
    if (wide && HasWidePairCount())
        return CountPairsWide(bytes.data(), pairCount, bytes.size(), pairs);
#endif
    (void)wide;
    return CountPairsScalar(bytes.data(), pairCount, pairs);
}

std::size_t CountCheckedPairs(std::span<const std::uint8_t> bytes, std::uint32_t* pairs,
                              std::uint64_t* byCode) {
#if defined(KQ_WIDE_PAIR_COUNT)
    if (HasCheckedWideCount())
        return CountCheckedWide(bytes.data(), bytes.size(), pairs, byCode);
#endif
    (void)bytes;
    (void)pairs;
    (void)byCode;
    return 0;
}

}  // namespace kq::engine
