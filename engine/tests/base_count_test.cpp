/*
 * These tests hold BaseCounter, which takes a sequence in pieces, to the results of
 * CountComposition, which takes it whole. Random bytes cover both settings of the wide compares,
 * many block lengths and three strand values; a short known sequence and an empty one pin the
 * absolute figures.
 */
#include "engine/base_count.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kq::engine {
namespace {

TEST(BaseCounter, AgreesWithTheByteByByteRule) {
    // The fixed seed makes each run use the same bytes.
    std::mt19937 random(3);
    const char letters[] = "acgtacgtACGTn\r\n\x1a";
    for (const bool wide : {true, false})
        for (std::size_t size :
             {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 4079u, 4080u, 4081u, 8160u, 8161u, 100000u}) {
            // The switch belongs to the class, not to one counter, so each round sets it before
            // building counters.
            BaseCounter::AllowWideCompares(wide);
            std::vector<std::uint8_t> bytes(size);
            // The - 1 keeps the string's closing zero byte out of the draw.
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(letters[random() % (sizeof letters - 1)]);
            for (const std::int16_t strand : std::vector<std::int16_t>{0, 1, 2}) {
                BaseCounter counter;
                // Fed in two uneven pieces.
                const std::size_t cut = size / 3;
                counter.Feed(std::span(bytes).first(cut));
                counter.Feed(std::span(bytes).subspan(cut));
                EXPECT_EQ(counter.Result(strand), CountComposition(bytes, strand))
                    << size << " bytes, strand " << strand;
            }
        }
}

TEST(BaseCounter, KnownFigures) {
    const std::string gaattc = "gaattc";
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(gaattc.data()), gaattc.size());
    BaseCounter counter;
    counter.Feed(bytes);
    EXPECT_EQ(counter.Result(0), (Composition{6, 2, 2, 1, 1, 1952}));
    // Strand 1 doubles each figure of strand 0, the last one included: 2 * 1952 = 3904. The same
    // holds for the empty counter, 18 and 36.
    EXPECT_EQ(counter.Result(1), (Composition{6, 4, 4, 2, 2, 3904}));
    EXPECT_EQ(BaseCounter().Result(0), (Composition{0, 0, 0, 0, 0, 18}));
    EXPECT_EQ(BaseCounter().Result(1), (Composition{0, 0, 0, 0, 0, 36}));
}

}  // namespace
}  // namespace kq::engine
