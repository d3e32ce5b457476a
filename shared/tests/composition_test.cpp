#include "shared/composition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

namespace kq {
namespace {

using namespace std::literals;

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct Case {
    std::string_view stretch;
    std::int16_t strand;
    Composition expected;  // total, adenine, thymine, guanine, cytosine, mass
};

class CompositionCases : public ::testing::TestWithParam<Case> {};

TEST_P(CompositionCases, CountsAndMass) {
    const Case& c = GetParam();
    EXPECT_EQ(CountComposition(Bytes(c.stretch), c.strand), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, CompositionCases,
    ::testing::Values(
        Case{"gaattc", 0, {6, 2, 2, 1, 1, 1952}}, Case{"gaattc", 1, {6, 4, 4, 2, 2, 3904}},
        Case{"gaattc\r\n", 0, {8, 2, 2, 1, 1, 1916}},
        Case{"gaattc\r\n", 1, {8, 4, 4, 2, 2, 4084 - 36 * 7}},
        Case{"GAATTC", 0, {6, 0, 0, 0, 0, -90}}, Case{"GAATTC", 1, {6, 0, 0, 0, 0, -180}},
        Case{"", 0, {0, 0, 0, 0, 0, 18}}, Case{"", 1, {0, 0, 0, 0, 0, 36}},
        Case{"a", 0, {1, 1, 0, 0, 0, 347}}, Case{"a", 1, {1, 1, 1, 0, 0, 685}},
        Case{"g", 0, {1, 0, 0, 1, 0, 348}}, Case{"t", 0, {1, 0, 1, 0, 0, 338}},
        Case{"c", 0, {1, 0, 0, 0, 1, 324}}, Case{"c", 1, {1, 0, 0, 1, 1, 672}},
        // Bytes that are not lowercase nucleotides are positions only.
        Case{"nNuU*- \t\x1a\xff\x00"sv, 0, {11, 0, 0, 0, 0, -180}},
        // The counter's example: the stretch a, a, t as a double strand.
        Case{"aat", 1, {3, 3, 3, 0, 0, 1983}},
        // A stray strand kind in "advopt" counts the single strand.
        Case{"gaattc", 2, {6, 2, 2, 1, 1, 1952}}, Case{"gaattc", -1, {6, 2, 2, 1, 1, 1952}}));

TEST(CompositionCounter, BlocksOfAnySizeGiveTheWholeCount) {
    // Every split of one stretch into two blocks, and byte-by-byte feeding,
    // give the count of the stretch at once.
    const std::string_view stretch = "gaattcNNacgtacgtaaaaattttgggccc\r\nxyz";
    for (std::int16_t strand : {std::int16_t{0}, std::int16_t{1}}) {
        const Composition whole = CountComposition(Bytes(stretch), strand);
        for (std::size_t cut = 0; cut <= stretch.size(); ++cut) {
            CompositionCounter counter(strand);
            counter.Feed(Bytes(stretch.substr(0, cut)));
            counter.Feed(Bytes(stretch.substr(cut)));
            EXPECT_EQ(counter.Result(), whole) << "cut " << cut;
        }
        CompositionCounter bytewise(strand);
        for (char c : stretch) bytewise.Feed(Bytes(std::string_view(&c, 1)));
        EXPECT_EQ(bytewise.Result(), whole);
    }
}

TEST(CompositionCounter, LargeAndSmallBlocksCountAlike) {
    // Long stretches go through the compares, short tails through the table:
    // both give the same figures, whatever the split.
    std::vector<std::uint8_t> stretch(10007);
    for (std::size_t i = 0; i < stretch.size(); ++i) {
        stretch[i] = static_cast<std::uint8_t>("acgtACGTnx\r\n"[i * 7 % 12] + (i % 97 == 0));
    }
    for (std::int16_t strand : {std::int16_t{0}, std::int16_t{1}}) {
        const Composition whole = CountComposition(stretch, strand);
        CompositionCounter pieces(strand);
        const std::span<const std::uint8_t> all(stretch);
        for (std::size_t at = 0, n = 1; at < all.size(); at += n, n = n * 3 + 1) {
            pieces.Feed(all.subspan(at, std::min(n, all.size() - at)));
        }
        EXPECT_EQ(pieces.Result(), whole);
        EXPECT_EQ(whole.total, 10007);
    }
}

// The rule one byte at a time, as plainly as it reads: the yardstick of the
// block counter's compares.
Composition ByteByByte(std::span<const std::uint8_t> stretch, std::int16_t strand) {
    const bool both = strand == 1;
    std::int64_t total = 0, a = 0, t = 0, g = 0, c = 0, mass = 0;
    for (const std::uint8_t b : stretch) {
        ++total;
        if (b == 'a') {
            mass += both ? 685 : 347;
            ++a;
            t += both;
        } else if (b == 'g') {
            mass += both ? 672 : 348;
            ++g;
            c += both;
        } else if (b == 't') {
            mass += both ? 685 : 338;
            ++t;
            a += both;
        } else if (b == 'c') {
            mass += both ? 672 : 324;
            ++c;
            g += both;
        }
    }
    mass -= (both ? 36 : 18) * (total - 1);
    return {total, a, t, g, c, mass};
}

TEST(CompositionCounter, WideAndNarrowComparesAgreeWithTheByteByByteRule) {
    std::mt19937 random(3);
    const char letters[] = "acgtacgtACGTn\r\n\x1a";
    for (const bool wide : {true, false}) {
        CompositionCounter::AllowWideCompares(wide);
        for (std::size_t size :
             {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 4079u, 4080u, 4081u, 8160u, 8161u, 100000u}) {
            std::vector<std::uint8_t> bytes(size);
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(letters[random() % (sizeof letters - 1)]);
            for (const std::int16_t strand : std::vector<std::int16_t>{0, 1, 2}) {
                CompositionCounter counter(strand);
                // Fed in two uneven pieces.
                const std::size_t cut = size / 3;
                counter.Feed(std::span(bytes).first(cut));
                counter.Feed(std::span(bytes).subspan(cut));
                EXPECT_EQ(counter.Result(), ByteByByte(bytes, strand))
                    << size << " bytes, strand " << strand << (wide ? ", wide" : ", narrow");
            }
        }
    }
    CompositionCounter::AllowWideCompares(true);
}

TEST(CompositionCounter, ResultCanBeTakenMidwayAndFeedingGoesOn) {
    CompositionCounter counter(0);
    counter.Feed(Bytes("gaa"));
    EXPECT_EQ(counter.Result(), (Composition{3, 2, 0, 1, 0, 347 * 2 + 348 - 36}));
    counter.Feed(Bytes("ttc"));
    EXPECT_EQ(counter.Result(), (Composition{6, 2, 2, 1, 1, 1952}));
}

TEST(CompositionCounter, AMassPast2To31IsExact) {
    // 4 MiB of "a" as a double strand weighs 2,722,103,332 g/mol, more than
    // 32 signed bits hold: the figure is exact.
    const std::vector<std::uint8_t> block(std::size_t{1} << 20, 'a');
    CompositionCounter counter(1);
    for (int i = 0; i < 4; ++i) counter.Feed(block);
    const std::int64_t n = 4 << 20;
    const Composition result = counter.Result();
    EXPECT_EQ(result.total, n);
    EXPECT_EQ(result.adenine, n);
    EXPECT_EQ(result.thymine, n);
    EXPECT_EQ(result.mass, 685 * n - 36 * (n - 1));
    EXPECT_EQ(MassText(result.mass), "2722103332");
}

TEST(CompositionCounter, TotalAndCountsPast2To32AreExact) {
    // 2^32 + 2^20 bytes fed from one reused 1 MiB block: the total and the
    // cytosine count pass 2^32 (where a 32-bit counter would start again
    // from 0) and stay exact.
    const std::size_t kBlock = std::size_t{1} << 20;
    const std::vector<std::uint8_t> block(kBlock, 'c');
    CompositionCounter counter(0);
    for (int i = 0; i < 4097; ++i) counter.Feed(block);
    const std::int64_t n = (std::int64_t{1} << 32) + (1 << 20);
    const Composition result = counter.Result();
    EXPECT_EQ(result.total, n);
    EXPECT_EQ(result.cytosine, n);
    EXPECT_EQ(result.adenine, 0);
    EXPECT_EQ(result.mass, 324 * n - 18 * (n - 1));
}

TEST(MassText, WritesEveryMassWholeWithItsSign) {
    const Mass big = static_cast<Mass>(std::numeric_limits<std::int64_t>::max()) * 685;
    const struct {
        Mass mass;
        const char* text;
    } cases[] = {
        {0, "0"},
        {18, "18"},
        {-90, "-90"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {big, "6318009845245521427795"},  // (2^63 - 1) x 685: past 64 bits
        {-big, "-6318009845245521427795"},
    };
    for (const auto& c : cases) EXPECT_EQ(MassText(c.mass), c.text);
}

TEST(StrandHeading, NamesBothKindsAndNothingElse) {
    EXPECT_EQ(StrandHeading(0), "Counts for single strand DNA");
    EXPECT_EQ(StrandHeading(1), "Counts for double strand DNA");
    EXPECT_EQ(StrandHeading(2), "");
    EXPECT_EQ(StrandHeading(-1), "");
}

}  // namespace
}  // namespace kq
