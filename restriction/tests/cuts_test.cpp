/*
 * Checks the two steps from a site hit to the pieces of a record: CutsOfHit turns a hit and an
 * enzyme's offsets into cut positions, and DigestRecord turns cuts into fragments. Hits and cuts
 * are written by hand, so no scanner runs here. The hit cases share one parameterized test; the
 * digest tests build their cuts with At and compare start and length pairs from Pieces.
 */
#include "restriction/cuts.h"

#include <gtest/gtest.h>

#include "restriction/digest.h"
#include "restriction/enzyme_table.h"

namespace kq::restriction {
namespace {

struct CutCase {
    const char* enzyme;
    SiteHit hit;
    std::uint64_t length;
    bool circular;
    std::vector<Cut> cuts;
};

class HitCutCases : public ::testing::TestWithParam<CutCase> {};

TEST_P(HitCutCases, CutWhereTheEnzymeCuts) {
    const CutCase& c = GetParam();
    const Enzyme& e = *FindEnzyme(c.enzyme);
    const HitCuts got = CutsOfHit(e, e.site.size(), c.hit, c.length, c.circular);
    // Only the first `count` entries hold cuts, so the comparison stops there; an empty expected
    // list means count 0.
    EXPECT_EQ(std::vector<Cut>(got.cuts.begin(), got.cuts.begin() + got.count), c.cuts);
}

constexpr Strand F = Strand::Forward;
constexpr Strand R = Strand::Reverse;

// On strand + a cut is start plus offset: 9 + 1 and 9 + 5 give {10, 14}. On strand - the offsets
// are taken back from the site's right end and swap strands: FokI at 20 ends at 25, so 14 and 18
// give {25 - 18, 25 - 14}. At start 2 that gives -11 and -7, dropped when linear, 89 and 93 on the
// circle.
INSTANTIATE_TEST_SUITE_P(
    Cuts, HitCutCases,
    ::testing::Values(
        CutCase{"EcoRI", {9, 0, F}, 100, false, {{10, 14}}},
        // FokI GGATG(9/13); on strand - (CATCC at 20) the cuts lie before it.
        CutCase{"FokI", {0, 0, F}, 100, false, {{14, 18}}},
        CutCase{"FokI", {20, 0, R}, 100, false, {{7, 11}}},
        CutCase{"FokI", {2, 0, R}, 100, false, {}},
        CutCase{"FokI", {2, 0, R}, 100, true, {{89, 93}}},
        // BaeI cuts on both sides; near the start only the right cut counts
        // in a linear record, both round the origin in a circular one.
        CutCase{"BaeI", {30, 0, F}, 100, false, {{20, 15}, {53, 48}}},
        CutCase{"BaeI", {5, 0, F}, 100, false, {{28, 23}}},
        CutCase{"BaeI", {5, 0, F}, 100, true, {{95, 90}, {28, 23}}},
        CutCase{"BaeI", {30, 0, R}, 100, false, {{23, 18}, {56, 51}}},
        // A cut at the record's very end counts only on a circle (at L).
        CutCase{"EcoRV", {97, 0, F}, 100, true, {{100, 100}}},
        CutCase{"EcoRV", {97, 0, F}, 100, false, {}},
        CutCase{"EcoRI", {97, 0, F}, 100, true, {{98, 2}}},
        CutCase{"Aba13301I", {10, 0, F}, 100, false, {}}));

std::vector<std::pair<std::uint64_t, std::uint64_t>> Pieces(const Digest& d) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
    for (const Fragment& f : d.fragments) out.emplace_back(f.start, f.length);
    return out;
}

DigestCut At(std::int64_t top, std::uint32_t enzyme = 0) {
    return DigestCut{{top, top}, enzyme, ""};
}

// Cuts may come unsorted. On a circle the last fragment runs on through the origin: from 60 to 100
// and on to 20 is 60 long. A cut at 100 there acts as one at 0. Length order puts the longest
// first and equal lengths by start.
TEST(Digest, LinearAndCircularFragments) {
    using P = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    EXPECT_EQ(Pieces(DigestRecord(100, false, {At(60), At(20)})), (P{{0, 20}, {20, 40}, {60, 40}}));
    EXPECT_EQ(Pieces(DigestRecord(100, true, {At(60), At(20)})), (P{{20, 40}, {60, 60}}));
    EXPECT_EQ(Pieces(DigestRecord(100, true, {At(30)})), (P{{30, 100}}));
    EXPECT_EQ(Pieces(DigestRecord(100, false, {})), (P{{0, 100}}));
    EXPECT_EQ(Pieces(DigestRecord(100, true, {})), (P{{0, 100}}));
    EXPECT_EQ(Pieces(DigestRecord(100, true, {At(40), At(100)})), (P{{0, 40}, {40, 60}}));
    EXPECT_EQ(Pieces(DigestRecord(100, false, {At(20), At(70), At(90)}, FragmentOrder::Length)),
              (P{{20, 50}, {0, 20}, {70, 20}, {90, 10}}));
}

// The lowest enzyme index keeps the cut at 10; the other goes to alsoAt once, though it was given
// twice. A fragment's left and right index the merged cuts, and -1 marks the record's end.
TEST(Digest, OneCutPerPositionWithTheOtherEnzymesKept) {
    const Digest d = DigestRecord(50, false, {At(10, 2), At(10, 0), At(10, 2), At(30, 1)});
    ASSERT_EQ(d.cuts.size(), 2u);
    EXPECT_EQ(d.cuts[0].enzyme, 0u);
    EXPECT_EQ(d.alsoAt[0], std::vector<std::uint32_t>{2});
    EXPECT_EQ(d.fragments[1].left, 0);
    EXPECT_EQ(d.fragments[1].right, 1);
    EXPECT_EQ(d.fragments[2].right, -1);
}

}  // namespace
}  // namespace kq::restriction
