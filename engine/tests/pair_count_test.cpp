#include "engine/pair_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tests/long_sequence.h"
#include "shared/protein_tables.h"

namespace kq::engine {
namespace {

using testing::LongSequence;

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(PairCount, BothFormsOfTheCleanCountGiveTheSameKeys) {
    const std::string sequence = LongSequence(6 * 300 + 2, 0);
    for (std::size_t pairCount = 0; pairCount <= 300; ++pairCount) {
        const auto bytes = Bytes(std::string_view(sequence).substr(0, 6 * pairCount + 2));
        std::vector<std::uint32_t> scalar(4096), wide(4096);
        EXPECT_EQ(CountCleanPairs(bytes, pairCount, scalar.data(), false), pairCount);
        EXPECT_EQ(CountCleanPairs(bytes, pairCount, wide.data(), true), pairCount);
        ASSERT_EQ(scalar, wide) << pairCount;
    }
    // The key of "cgatac": k0 of cga (1, 3, 0) and k1 of tac (2, 0, 1).
    std::vector<std::uint32_t> keys(4096);
    CountCleanPairs(Bytes("cgatacgg"), 1, keys.data(), true);
    EXPECT_EQ(keys[64 * (16 * 1 + 4 * 3 + 0) + (16 * 2 + 4 * 0 + 1)], 1u);
}

// The triplets a checked count took, by ResidueTable entry (0 for none):
// `pairs` by pair key (digits a 0, c 1, t 2, g 3), `byCode` by triplet code
// (a 0, c 1, g 2, t 3; 64 and above for a triplet that is not three
// nucleotides).
std::array<std::uint64_t, 22> EntriesTaken(const std::vector<std::uint32_t>& pairs,
                                           const std::vector<std::uint64_t>& byCode) {
    const auto triplet = [](std::size_t code, std::string_view digits) {
        return std::string{digits[(code >> 4) & 3], digits[(code >> 2) & 3], digits[code & 3]};
    };
    std::array<std::uint64_t, 22> entries{};
    for (std::size_t key = 0; key < 4096; ++key) {
        entries[static_cast<std::size_t>(kq::EntryOfTriplet(triplet(key >> 6, "actg")))] +=
            pairs[key];
        entries[static_cast<std::size_t>(kq::EntryOfTriplet(triplet(key & 63, "actg")))] +=
            pairs[key];
    }
    for (std::size_t code = 0; code < 128; ++code) {
        const int entry = code < 64 ? kq::EntryOfTriplet(triplet(code, "acgt")) : 0;
        entries[static_cast<std::size_t>(entry)] += byCode[code];
    }
    return entries;
}

// The same for the first `triplets` triplets of `text`, one by one.
std::array<std::uint64_t, 22> EntriesOf(std::string_view text, std::size_t triplets) {
    std::array<std::uint64_t, 22> entries{};
    for (std::size_t i = 0; i < triplets; ++i)
        ++entries[static_cast<std::size_t>(kq::EntryOfTriplet(text.substr(3 * i, 3)))];
    return entries;
}

TEST(PairCount, CheckedCountTakesWholeRoundsAndEveryPairOnce) {
    const std::string sequence = LongSequence(3 * 4096 + 200, 0);
    std::vector<std::uint32_t> probe(4096);
    std::vector<std::uint64_t> probeCodes(128);
    if (CountCheckedPairs(Bytes(std::string_view(sequence).substr(0, 52)), probe.data(),
                          probeCodes.data()) == 0)
        GTEST_SKIP() << "no AVX2 on this processor";
    // Rounds of 48 bytes whose last one ends 4 bytes before the end, at
    // most 4096 triplets; clean, the keys those of the plain count of as
    // many pairs.
    for (std::size_t size : {0, 51, 52, 99, 100, 101, 147, 148, 1000, 12291, 12292, 12488}) {
        const auto bytes = Bytes(std::string_view(sequence).substr(0, size));
        const std::size_t rounds = std::min<std::size_t>(size < 4 ? 0 : (size - 4) / 48, 256);
        std::vector<std::uint32_t> checked(4096, 7), plain(4096, 7);
        std::vector<std::uint64_t> byCode(128);
        ASSERT_EQ(CountCheckedPairs(bytes, checked.data(), byCode.data()), 16 * rounds) << size;
        CountCleanPairs(bytes, 8 * rounds, plain.data(), false);
        ASSERT_EQ(checked, plain) << size;
        ASSERT_EQ(byCode, std::vector<std::uint64_t>(128)) << size;
    }
    // One byte other than the four letters anywhere: its pair goes by the
    // table, the others by key; past the rounds taken (the 4 bytes loaded
    // after them) it is not counted.
    const std::string_view clean = std::string_view(sequence).substr(0, 160);
    for (char bad : {'A', '\r', 'n', '\0', '\x80', 'q', 'w', '\x13'}) {
        for (std::size_t at = 0; at < clean.size(); ++at) {
            std::string text(clean);
            text[at] = bad;
            std::vector<std::uint32_t> pairs(4096);
            std::vector<std::uint64_t> byCode(128);
            ASSERT_EQ(CountCheckedPairs(Bytes(text), pairs.data(), byCode.data()), 48u) << at;
            ASSERT_EQ(EntriesTaken(pairs, byCode), EntriesOf(text, 48)) << at;
            const bool byTable = byCode != std::vector<std::uint64_t>(128);
            ASSERT_EQ(byTable, at < 3 * 48) << at;
        }
    }
    // A bad byte every 7 bytes over a whole stretch.
    const std::string dirty = LongSequence(3 * 4096 + 10, 7);
    std::vector<std::uint32_t> pairs(4096);
    std::vector<std::uint64_t> byCode(128);
    ASSERT_EQ(CountCheckedPairs(Bytes(dirty), pairs.data(), byCode.data()), 4096u);
    EXPECT_EQ(EntriesTaken(pairs, byCode), EntriesOf(dirty, 4096));
}

}  // namespace
}  // namespace kq::engine
