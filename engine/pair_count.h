#pragma once
// The pair-counting kernels of the translation (engine/codon_translation.h).
//
// A triplet of three lowercase nucleotides has a 6-bit code. Over a stretch
// of the four letters only, two triplets at a time are read as one 12-bit
// pair key and counted in 4096 counters; the counts go back to triplets
// when they are read. For the four letters, (byte >> 1) & 3 is a 2-bit code
// (a 0, c 1, t 2, g 3) with no table, so a clean sequence costs one counter
// increment every six bytes. Each kernel has a scalar form and vector forms
// (SSSE3, AVX2) chosen at run time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace kq::engine {

// The triplet code of three bytes is high[b0] | mid[b1] | low[b2]: the
// 6-bit code 16 * b0 + 4 * b1 + b2 of three nucleotides (a 0, c 1, g 2, t 3),
// or a value of 64 and above when any byte is not a lowercase nucleotide.
// Three loads and two ORs, no branch per byte.
struct TripletCodeTables {
    std::array<std::uint8_t, 256> high{}, mid{}, low{};
};

constexpr TripletCodeTables MakeTripletCodeTables() {
    TripletCodeTables t{};
    constexpr char kBases[] = "acgt";
    for (std::size_t b = 0; b < 256; ++b) {
        t.high[b] = t.mid[b] = t.low[b] = 64;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const auto b = static_cast<unsigned char>(kBases[i]);
        t.high[b] = static_cast<std::uint8_t>(i << 4);
        t.mid[b] = static_cast<std::uint8_t>(i << 2);
        t.low[b] = static_cast<std::uint8_t>(i);
    }
    return t;
}

inline constexpr TripletCodeTables kTripletCodes = MakeTripletCodeTables();

inline std::uint8_t TripletCode(const std::uint8_t* p) {
    return static_cast<std::uint8_t>(kTripletCodes.high[p[0]] | kTripletCodes.mid[p[1]] |
                                     kTripletCodes.low[p[2]]);
}

// Pair keys: 64 * k0 + k1, where the triplet key of three letters is
// 16 * c0 + 4 * c1 + c2 with the code (byte >> 1) & 3 (a 0, c 1, t 2, g 3).
inline constexpr std::size_t kPairKeys = 4096;

// The triplet code (a 0, c 1, g 2, t 3) of a 6-bit key (a 0, c 1, t 2, g 3).
constexpr std::array<std::uint8_t, 64> MakeCodeOfKey() {
    std::array<std::uint8_t, 64> code{};
    constexpr std::uint8_t kDigit[4] = {0, 1, 3, 2};
    for (std::size_t key = 0; key < 64; ++key)
        code[key] = static_cast<std::uint8_t>(kDigit[(key >> 4) & 3] << 4 |
                                              kDigit[(key >> 2) & 3] << 2 | kDigit[key & 3]);
    return code;
}
inline constexpr std::array<std::uint8_t, 64> kCodeOfKey = MakeCodeOfKey();

// The pair key of the six letters at `p` (8 bytes are loaded): one
// multiply gathers the six codes of two triplets into two 6-bit keys (all
// partial products land on separate bit pairs, so nothing carries into the
// two windows, bits 16-21 and 40-45 of the product).
inline constexpr std::uint64_t kPairCodeBits = 0x030303030303ULL;
inline constexpr std::uint64_t kPairGather = (1ULL << 20) | (1ULL << 10) | 1ULL;

inline std::size_t PairKeyAt(const std::uint8_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t m = ((word >> 1) & kPairCodeBits) * kPairGather;
    return ((m >> 10) & 0xFC0) | ((m >> 40) & 63);
}

// The pairs of a clean stretch of n triplets that the 8-byte loads may
// take: the last load must not pass the stretch's last byte.
constexpr std::size_t LoadablePairs(std::size_t n) {
    std::size_t pairs = n / 2;
    if (pairs > 0 && 3 * n < 6 * pairs + 2)
        --pairs;
    return pairs;
}

// The count of stretches of the four letters only: adds to `pairs` (4096
// counters) the key of each of the first `pairCount` pairs of triplets of
// `bytes`. Every load stays within `bytes`, which must hold 6 * pairCount +
// 2 bytes at least. `wide` takes the SSSE3 form when the processor has it.
// Returns pairCount.
std::size_t CountCleanPairs(std::span<const std::uint8_t> bytes, std::size_t pairCount,
                            std::uint32_t* pairs, bool wide);

// The checked count: takes the leading part of `bytes` in rounds of 48
// bytes (16 triplets, 8 pairs), at most 4096 triplets, as long as the 4
// bytes after a round lie within `bytes` too (they are loaded, not
// counted), and returns the triplets taken. A pair of four letters only
// adds its key to `pairs`; a pair holding another byte adds its two
// triplets to `byCode` (128 counters) by their triplet codes (TripletCode).
// Returns 0, counting nothing, when the processor lacks AVX2.
std::size_t CountCheckedPairs(std::span<const std::uint8_t> bytes, std::uint32_t* pairs,
                              std::uint64_t* byCode);
// The processor has the checked count.
bool HasCheckedCount();

// The clean count of `pairCount` pairs at `p` (`bytes` readable bytes from
// `p`) that also writes the two letters of each pair, found by its pair key
// in `pairLetters` (first letter in the low byte), to `out`, by the widest
// form the processor has. Returns pairCount.
std::size_t LetterPairs(const std::uint8_t* p, std::size_t pairCount, std::size_t bytes,
                        std::uint32_t* pairs, const std::uint16_t* pairLetters, char* out);

}  // namespace kq::engine
