#include "engine/codon_translation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "dos/date.h"
#include "dos/record_file.h"
#include "dos/text_file.h"
#include "engine/amino_acid_report.h"
#include "engine/analyses.h"
#include "engine/engine_context.h"
#include "engine/source_check.h"
#include "engine/text_format.h"
#include "shared/daily_result_file.h"
#include "shared/file_kinds.h"
#include "shared/protein_tables.h"

namespace kq::engine {

namespace {

// The triplet code of three bytes is high[b0] | mid[b1] | low[b2]: the
// 6-bit code 16 * b0 + 4 * b1 + b2 of three nucleotides (a 0, c 1, g 2, t 3),
// or a value of 64 and above when any byte is not a lowercase nucleotide.
// Three loads and two ORs, no branch per byte.
struct CodeTables {
    std::array<std::uint8_t, 256> high{}, mid{}, low{};
    std::array<std::uint8_t, 128> entry{};  // ResidueTable entry of a code, 0 for none
};

constexpr CodeTables MakeCodeTables() {
    CodeTables t{};
    constexpr std::string_view kBases = "acgt";
    for (std::size_t b = 0; b < 256; ++b) {
        t.high[b] = t.mid[b] = t.low[b] = 64;
    }
    for (std::size_t i = 0; i < kBases.size(); ++i) {
        const auto b = static_cast<unsigned char>(kBases[i]);
        t.high[b] = static_cast<std::uint8_t>(i << 4);
        t.mid[b] = static_cast<std::uint8_t>(i << 2);
        t.low[b] = static_cast<std::uint8_t>(i);
    }
    return t;
}

constexpr CodeTables kCodeTablesBase = MakeCodeTables();

CodeTables MakeEntryTable() {
    CodeTables t = kCodeTablesBase;
    for (std::size_t code = 0; code < 64; ++code) t.entry[code] = kq::kEntryOfTriplet[code];
    return t;
}

const CodeTables kTables = MakeEntryTable();

inline std::uint8_t CodeOf(const std::uint8_t* p) {
    return static_cast<std::uint8_t>(kTables.high[p[0]] | kTables.mid[p[1]] | kTables.low[p[2]]);
}

// Triplets translated per chunk: their codes fit in L2 and every channel's
// chunk of text (at most 16 bytes a residue) stays about 1 MiB.
constexpr std::size_t kChunkTriplets = std::size_t{1} << 16;

// The longest residue text with its line end: "phenylalanine" + CR LF.
constexpr std::size_t kPieceSize = 16;

// Triplets of one stretch that is checked for bytes other than a, c, g, t
// before it is counted: a clean stretch takes the fast count.
constexpr std::size_t kCheckedTriplets = 4096;

// Below this many triplets the table count adds to the totals directly.
constexpr std::size_t kSmallCount = 64;

// The fast count of a clean stretch. For the four letters, (byte >> 1) & 3
// is a 2-bit code (a 0, c 1, t 2, g 3) with no table. Eight bytes are loaded
// at once; one multiply gathers the six codes of two triplets into two 6-bit
// keys (all partial products land on separate bit pairs, so nothing
// carries into the two windows), and one counter per pair of keys is
// raised: a clean sequence costs one histogram increment every six bytes
// (about twice as fast as one table-coded increment per triplet). Pair keys
// go back to triplet codes when the counts are read.
constexpr std::uint64_t kCodeBits = 0x030303030303ULL;
constexpr std::uint64_t kGather = (1ULL << 20) | (1ULL << 10) | 1ULL;
constexpr std::size_t kPairKeys = 4096;

// The triplet code (a 0, c 1, g 2, t 3) of a 6-bit key (a 0, c 1, t 2, g 3).
constexpr std::array<std::uint8_t, 64> MakeCodeOfKey() {
    std::array<std::uint8_t, 64> code{};
    constexpr std::uint8_t kDigit[4] = {0, 1, 3, 2};
    for (std::size_t key = 0; key < 64; ++key)
        code[key] = static_cast<std::uint8_t>(kDigit[(key >> 4) & 3] << 4 |
                                              kDigit[(key >> 2) & 3] << 2 | kDigit[key & 3]);
    return code;
}
constexpr std::array<std::uint8_t, 64> kCodeOfKey = MakeCodeOfKey();

// The pairs of a clean stretch of n triplets that the 8-byte loads may
// take: the last load must not pass the stretch's last byte.
constexpr std::size_t LoadablePairs(std::size_t n) {
    std::size_t pairs = n / 2;
    if (pairs > 0 && 3 * n < 6 * pairs + 2)
        --pairs;
    return pairs;
}

std::size_t CountPairsScalar(const std::uint8_t* p, std::size_t pairCount, std::uint32_t* pairs) {
    for (std::size_t k = 0; k < pairCount; ++k, p += 6) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t m = ((word >> 1) & kCodeBits) * kGather;
        ++pairs[((m >> 10) & 0xFC0) | ((m >> 40) & 63)];
    }
    return pairCount;
}

// CountPairsScalar that also writes the two letters of each pair from
// `pairLetters` (by pair key, first letter in the low byte) to `out`.
std::size_t LetterPairsScalar(const std::uint8_t* p, std::size_t pairCount, std::uint32_t* pairs,
                              const std::uint16_t* pairLetters, char* out) {
    for (std::size_t k = 0; k < pairCount; ++k, p += 6, out += 2) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t m = ((word >> 1) & kCodeBits) * kGather;
        const std::size_t key = ((m >> 10) & 0xFC0) | ((m >> 40) & 63);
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
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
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
                ++byCode[CodeOf(q + 6 * pair)];
                ++byCode[CodeOf(q + 6 * pair + 3)];
            }
        }
    }
    return 16 * rounds;
}

bool HasCheckedWideCount() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

bool HasCheckedCount() {
#if defined(KQ_WIDE_PAIR_COUNT)
    return HasCheckedWideCount();
#else
    return false;
#endif
}

// Letters of a clean stretch: the pairs the loads may take, by the widest
// form the processor has. Returns the pairs taken; their letters are at
// `out`, two a pair.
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

// Text waiting for a channel is handed to its sink once it reaches this
// size, and at the end of every block fed: a few large writes, each
// straight from this buffer to the descriptor.
constexpr std::size_t kOutputBytes = std::size_t{1} << 20;

struct FreeBuffer {
    void operator()(char* p) const noexcept { std::free(p); }
};

}  // namespace

// One channel that is on: the text of every triplet code in its style, and
// the text not yet handed to its sink.
struct CodonTranslator::Output {
    LineSink* sink = nullptr;
    bool oneLetter = false;
    // The length every residue's text has when all have the same (style 1,
    // and style 0), else 0.
    std::size_t fixedLength = 0;
    std::array<char, 128> letter{};                         // style 0: the code's letter
    std::array<std::uint8_t, 128> length{};                 // bytes of the code's text (0: none)
    std::array<std::array<char, kPieceSize>, 128> piece{};  // styles 1 and 2
    // Style 0: the letters of the two triplets of a pair key, the first in
    // the low byte.
    std::array<std::uint16_t, kPairKeys> pairLetters{};
    std::unique_ptr<char, FreeBuffer> text;  // page-aligned
    std::size_t capacity = 0;
    std::size_t used = 0;

    Output(const ResidueChannel& channel) : sink(channel.sink), oneLetter(channel.style == 0) {
        bool sameLength = true;
        for (std::size_t code = 0; code < 128; ++code) {
            const int entry = kTables.entry[code];
            if (entry == 0)
                continue;
            const std::string_view name = kq::ResidueName(entry, channel.style);
            std::string_view end = oneLetter ? std::string_view{} : channel.lineEnd;
            if (name.size() + end.size() > kPieceSize)
                end = end.substr(0, kPieceSize - name.size());
            std::string shown(name);
            shown.append(end);
            std::memcpy(piece[code].data(), shown.data(), shown.size());
            length[code] = static_cast<std::uint8_t>(shown.size());
            letter[code] = name.empty() ? '\0' : name[0];
            if (fixedLength == 0)
                fixedLength = shown.size();
            sameLength = sameLength && fixedLength == shown.size();
        }
        if (!sameLength)
            fixedLength = 0;
        for (std::size_t key = 0; key < kPairKeys; ++key) {
            const auto first = static_cast<unsigned char>(letter[kCodeOfKey[key >> 6]]);
            const auto second = static_cast<unsigned char>(letter[kCodeOfKey[key & 63]]);
            pairLetters[key] = static_cast<std::uint16_t>(first | second << 8);
        }
        const std::size_t bytes =
            kOutputBytes + kChunkTriplets * (oneLetter ? 1 : kPieceSize) + kPieceSize;
        capacity = (bytes + 4095) / 4096 * 4096;
        text.reset(static_cast<char*>(std::aligned_alloc(4096, capacity)));
        if (!text)
            throw std::bad_alloc();
    }

    // Room for the text of `count` more triplets (one more chunk).
    char* Room() {
        if (used >= kOutputBytes)
            Flush();
        return text.get() + used;
    }

    void Flush() {
        if (used != 0) {
            const std::size_t n = used;
            used = 0;
            sink->Write(std::string_view(text.get(), n));
        }
    }

    // Renders the codes of one chunk after the text in hand. When every
    // triplet of the chunk names a residue (`allResidues`) and the texts
    // have one length, each lands at a fixed place; otherwise every triplet
    // writes a whole piece and advances by its length (0 for a triplet that
    // matches nothing). No branch per triplet either way.
    void Render(const std::uint8_t* codes, std::size_t count, bool allResidues) {
        char* out = Room();
        std::size_t at = 0;
        if (allResidues && oneLetter) {
            for (std::size_t i = 0; i < count; ++i) out[i] = letter[codes[i]];
            at = count;
        } else if (allResidues && fixedLength != 0) {
            for (std::size_t i = 0; i < count; ++i)
                std::memcpy(out + i * fixedLength, piece[codes[i]].data(), kPieceSize);
            at = count * fixedLength;
        } else if (oneLetter) {
            for (std::size_t i = 0; i < count; ++i) {
                out[at] = letter[codes[i]];
                at += length[codes[i]];
            }
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                std::memcpy(out + at, piece[codes[i]].data(), kPieceSize);
                at += length[codes[i]];
            }
        }
        used += at;
    }
};

CodonTranslator::CodonTranslator(std::span<const ResidueChannel> channels)
    : checkedCount_(HasCheckedCount()) {
    for (const ResidueChannel& channel : channels) {
        if (channel.sink != nullptr && channel.style >= 0 && channel.style <= 2)
            outputs_.emplace_back(channel);
    }
    if (!outputs_.empty())
        codes_.resize(kChunkTriplets);
}

CodonTranslator::~CodonTranslator() = default;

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

void CodonTranslator::CountByTable(const std::uint8_t* bytes, std::size_t n, std::uint8_t* codes) {
    if (n < kSmallCount) {
        // The few triplets after a checked stretch: straight into the totals
        // (the histograms below cost more to clear and add up).
        for (std::size_t i = 0; i < n; ++i, bytes += 3) {
            const std::uint8_t code = CodeOf(bytes);
            if (codes != nullptr)
                codes[i] = code;
            ++byCode_[code];
        }
        return;
    }
    // Four histograms side by side, so that runs of one triplet do not wait
    // on their own increments.
    std::uint32_t hist[4][128] = {};
    const std::uint8_t* p = bytes;
    std::size_t i = 0;
    if (codes == nullptr) {
        for (; i + 4 <= n; i += 4, p += 12) {
            ++hist[0][CodeOf(p)];
            ++hist[1][CodeOf(p + 3)];
            ++hist[2][CodeOf(p + 6)];
            ++hist[3][CodeOf(p + 9)];
        }
        for (; i < n; ++i, p += 3) ++hist[0][CodeOf(p)];
    } else {
        for (; i + 4 <= n; i += 4, p += 12) {
            const std::uint8_t c0 = CodeOf(p), c1 = CodeOf(p + 3);
            const std::uint8_t c2 = CodeOf(p + 6), c3 = CodeOf(p + 9);
            codes[i] = c0;
            codes[i + 1] = c1;
            codes[i + 2] = c2;
            codes[i + 3] = c3;
            ++hist[0][c0];
            ++hist[1][c1];
            ++hist[2][c2];
            ++hist[3][c3];
        }
        for (; i < n; ++i, p += 3) {
            codes[i] = CodeOf(p);
            ++hist[0][codes[i]];
        }
    }
    for (std::size_t code = 0; code < 128; ++code)
        byCode_[code] +=
            std::uint64_t{hist[0][code]} + hist[1][code] + hist[2][code] + hist[3][code];
}

void CodonTranslator::CountClean(const std::uint8_t* bytes, std::size_t n, std::uint8_t* codes) {
    if (pairs_.empty())
        pairs_.assign(kPairKeys, 0);
    std::uint32_t* pairs = pairs_.data();
    const std::uint8_t* p = bytes;
    const std::size_t pairCount = LoadablePairs(n);
    if (codes == nullptr) {
        CountCleanPairs(std::span(bytes, 3 * n), pairCount, pairs, true);
        p += 6 * pairCount;
    } else {
        for (std::size_t k = 0; k < pairCount; ++k, p += 6) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t m = ((word >> 1) & kCodeBits) * kGather;
            const std::size_t k0 = (m >> 16) & 63, k1 = (m >> 40) & 63;
            codes[2 * k] = kCodeOfKey[k0];
            codes[2 * k + 1] = kCodeOfKey[k1];
            ++pairs[k0 << 6 | k1];
        }
    }
    HoldPairs(pairCount);
    CountByTable(p, n - 2 * pairCount, codes == nullptr ? nullptr : codes + 2 * pairCount);
}

void CodonTranslator::HoldPairs(std::size_t pairCount) {
    pairsHeld_ += pairCount;
    if (pairsHeld_ < (std::uint64_t{1} << 31))
        return;
    for (std::size_t key = 0; key < kPairKeys; ++key) {
        byCode_[kCodeOfKey[key >> 6]] += pairs_[key];
        byCode_[kCodeOfKey[key & 63]] += pairs_[key];
        pairs_[key] = 0;
    }
    pairsHeld_ = 0;
}

void CodonTranslator::CountHidden(const std::uint8_t* bytes, std::size_t n) {
    if (pairs_.empty())
        pairs_.assign(kPairKeys, 0);
    const std::size_t taken =
        CountCheckedPairs(std::span(bytes, 3 * n), pairs_.data(), byCode_.data());
    if (taken == 0 && !checkedCount_) {
        // No checked form on this processor: check, then count.
        if (FindMistake(std::span(bytes, 3 * n)) == 3 * n)
            CountClean(bytes, n, nullptr);
        else
            CountByTable(bytes, n, nullptr);
        return;
    }
    HoldPairs(taken / 2);
    CountByTable(bytes + 3 * taken, n - taken, nullptr);
}

void CodonTranslator::Translate(const std::uint8_t* bytes, std::size_t triplets) {
    if (outputs_.empty()) {
        // Nothing shown: only the totals, stretch by stretch.
        for (std::size_t done = 0; done < triplets;) {
            const std::size_t m = std::min(triplets - done, kCheckedTriplets);
            CountHidden(bytes + 3 * done, m);
            done += m;
        }
        return;
    }
    std::uint8_t* codes = codes_.data();
    if (outputs_.size() == 1 && outputs_.front().oneLetter) {
        TranslateToLetters(bytes, triplets);
        return;
    }
    while (triplets > 0) {
        const std::size_t n = std::min(triplets, kChunkTriplets);
        // Stretch by stretch: clean stretches take the fast count.
        bool allResidues = true;
        for (std::size_t done = 0; done < n;) {
            const std::size_t m = std::min(n - done, kCheckedTriplets);
            const std::uint8_t* stretch = bytes + 3 * done;
            std::uint8_t* stretchCodes = codes == nullptr ? nullptr : codes + done;
            if (FindMistake(std::span(stretch, 3 * m)) == 3 * m) {
                CountClean(stretch, m, stretchCodes);
            } else {
                CountByTable(stretch, m, stretchCodes);
                allResidues = false;
            }
            done += m;
        }
        for (Output& output : outputs_) output.Render(codes, n, allResidues);
        bytes += 3 * n;
        triplets -= n;
    }
}

void CodonTranslator::TranslateToLetters(const std::uint8_t* bytes, std::size_t triplets) {
    Output& output = outputs_.front();
    if (pairs_.empty())
        pairs_.assign(kPairKeys, 0);
    std::uint8_t* codes = codes_.data();
    while (triplets > 0) {
        const std::size_t n = std::min(triplets, kChunkTriplets);
        char* out = output.Room();
        std::size_t at = 0;
        for (std::size_t done = 0; done < n;) {
            const std::size_t m = std::min(n - done, kCheckedTriplets);
            const std::uint8_t* stretch = bytes + 3 * done;
            if (FindMistake(std::span(stretch, 3 * m)) == 3 * m) {
                // Every triplet names a residue of one letter.
                const std::size_t pairCount = LoadablePairs(m);
                LetterPairs(stretch, pairCount, 3 * m, pairs_.data(), output.pairLetters.data(),
                            out + at);
                HoldPairs(pairCount);
                at += 2 * pairCount;
                const std::size_t rest = m - 2 * pairCount;
                CountByTable(stretch + 6 * pairCount, rest, codes);
                for (std::size_t i = 0; i < rest; ++i) out[at + i] = output.letter[codes[i]];
                at += rest;
            } else {
                CountByTable(stretch, m, codes);
                for (std::size_t i = 0; i < m; ++i) {
                    out[at] = output.letter[codes[i]];
                    at += output.length[codes[i]];
                }
            }
            done += m;
        }
        output.used += at;
        bytes += 3 * n;
        triplets -= n;
    }
}

void CodonTranslator::Feed(std::span<const std::uint8_t> block) {
    if (block.empty())
        return;
    std::size_t used = 0;
    if (carried_ > 0) {
        const std::size_t take = std::min(block.size(), 3 - carried_);
        std::memcpy(carry_.data() + carried_, block.data(), take);
        carried_ += take;
        used = take;
        if (carried_ < 3)
            return;
        Translate(carry_.data(), 1);
        carried_ = 0;
    }
    const std::size_t whole = (block.size() - used) / 3;
    Translate(block.data() + used, whole);
    used += 3 * whole;
    carried_ = block.size() - used;
    std::memcpy(carry_.data(), block.data() + used, carried_);
    // Everything of this block reaches its sink before the next is read.
    for (Output& output : outputs_) output.Flush();
}

void CodonTranslator::Finish() {
    carried_ = 0;
    for (Output& output : outputs_) output.Flush();
}

TranslationCounts CodonTranslator::Counts() const {
    std::array<std::uint64_t, 128> byCode = byCode_;
    for (std::size_t key = 0; key < pairs_.size(); ++key) {
        byCode[kCodeOfKey[key >> 6]] += pairs_[key];
        byCode[kCodeOfKey[key & 63]] += pairs_[key];
    }
    std::array<std::uint64_t, 22> residues{};
    std::uint64_t triplets = 0;
    for (std::size_t code = 0; code < 128; ++code) {
        residues[kTables.entry[code]] += byCode[code];
        triplets += byCode[code];
    }
    TranslationCounts counts;
    std::uint64_t mass = 0;  // modulo 2^64, read back modulo 2^32
    for (int entry = 1; entry <= kq::kResidueEntries; ++entry) {
        const auto e = static_cast<std::size_t>(entry);
        counts.residueCount[e] = Wrap32(residues[e]);
        const auto residueMass =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(kq::ResidueTable[e - 1].mass));
        mass += residues[e] * residueMass;
    }
    counts.tripletCount = Wrap32(triplets);
    counts.proteinMass = Wrap32(mass);
    return counts;
}

TranslationCounts TranslateFile(kq::dos::RecordFile& file,
                                std::span<const ResidueChannel> channels) {
    CodonTranslator translator(channels);
    for (auto block = file.ReadBlock(); !block.empty(); block = file.ReadBlock())
        translator.Feed(block);
    translator.Finish();
    return translator.Counts();
}

void RunAminoAcidsAnalysis(EngineContext& context) {
    LineSink& screen = context.Screen();
    const GeneralOptions& general = context.general;
    const AdvancedOptions& advanced = context.advanced;

    screen.WriteLine("<Amino acids analysis option:>");
    screen.WriteLine("Enter name of file for amino acids analysis");
    context.PromptForSequenceName();
    const std::string protein = context.sequenceName;

    // The print header. The print channel is LPT1 (PrintToLpt1 1) or the
    // named print file (0), created here in the database folder; any other
    // value opens nothing and nothing is printed.
    LineSink* print = context.OpenPrintChannel(context.PrintingAminoAcidsResults());
    if (print != nullptr) {
        print->WriteLine(kLongRule);
        if (general.PrintToLpt1 == 1)
            print->WriteLine("Amino acids analysis for " + protein + " protein");
        else
            print->WriteLine("Amino acids analysis for \"" + protein + "\" protein");
    }

    // A protein named like the open daily result file (such as 5-3-26) would
    // have its result file replace that file and every block the day's
    // earlier runs wrote to it: its results are appended to the open daily
    // result file instead.
    const bool resultIsDaily = kq::ProteinResultFileName(protein) == context.DailyResultFileName();
    kq::dos::TextFile resultFile;
    TextFileSink resultFileSink(resultFile);
    const bool saveSequence = general.SaveAminoResults == 1;
    if (saveSequence && !resultIsDaily) {
        context.EnterResultsFolder();
        resultFile = kq::CreateProteinResultFile(protein);
        context.EnterDatabaseFolder();
    }
    LineSink& resultSink = resultIsDaily ? context.Daily() : resultFileSink;

    kq::dos::RecordFile sequence = kq::OpenSequenceFile(protein);

    std::array<ResidueChannel, 3> channels{};
    std::size_t used = 0;
    if (advanced.HideSequence == 0)
        channels[used++] = {&screen, general.ScreenNameStyle, "\n"};
    if (print != nullptr)
        channels[used++] = {print, general.SaveNameStyle, "\r\n"};
    if (saveSequence)
        channels[used++] = {&resultSink, general.SaveNameStyle, "\r\n"};

    AminoAcidTotals totals;
    totals.counts = TranslateFile(sequence, std::span(channels.data(), used));
    screen.WriteLine();
    totals.bridgeCount = BridgeCount(totals.counts);

    if (print != nullptr) {
        print->WriteLine(kLongRule);
        if (general.PrintToLpt1 == 1)
            WriteLpt1Report(*print, protein, totals);
        else
            WriteNamedPrintFileReport(*print, protein, totals);
        context.ClosePrintChannel();
    }
    if (resultFile.IsOpen())
        resultFile.Close();
    sequence.Close();

    // The screen and daily reports; the daily result file is closed so its
    // block is on disk, then opened again for appending.
    context.EnterResultsFolder();
    WriteScreenReport(screen, totals);
    WriteDailyReport(context.Daily(), protein, totals);
    context.ReopenDailyResultFile();

    if (advanced.SaveCounts == 1) {
        context.EnterResultsFolder();
        if (resultIsDaily) {
            WriteCountsFileReport(context.Daily(), protein, totals);
        } else {
            kq::dos::TextFile countsFile = kq::CreateProteinResultFile(protein);
            TextFileSink countsSink(countsFile);
            WriteCountsFileReport(countsSink, protein, totals);
            countsFile.Close();
        }
    }

    context.WaitForEnter(kReturnPrompt);
}

}  // namespace kq::engine
