/*
 * Holds the built-in enzyme table and the site-letter helpers to known values. One test walks the
 * whole table for rules that every entry must keep, and a parameterized one compares chosen
 * enzymes field by field. The rest cover look-ups by enzyme and supplier, including names that are
 * not found, and the reverse complement and normalizing of sites.
 */
#include "restriction/enzyme_table.h"

#include <gtest/gtest.h>

#include <set>

#include "restriction/iupac.h"

namespace kq::restriction {
namespace {

// The exact counts make a changed table fail here until they are updated with it. Sites must be
// stored already normalized, and every one-letter supplier code must lead to a supplier.
TEST(EnzymeTable, HoldsRebaseAsBiopythonShipsIt) {
    EXPECT_EQ(AllEnzymes().size(), 1065u);
    EXPECT_EQ(Suppliers().size(), 15u);
    EXPECT_EQ(CommercialEnzymes().size(), 623u);
    std::set<std::string> names;
    for (const Enzyme& e : AllEnzymes()) {
        EXPECT_EQ(NormalizedSite(e.site), e.site) << e.name;
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        for (const char code : e.suppliers) EXPECT_NE(FindSupplier(std::string(1, code)), nullptr);
    }
}

// Cuts are offsets from the site's first base, top strand then bottom. An enzyme with one cut must
// leave the second pair at its default value.
struct Known {
    const char* name;
    const char* site;
    int cutCount;
    CutPair first, second;
    bool palindromic;
    EndType end;
};

class KnownEnzymes : public ::testing::TestWithParam<Known> {};

TEST_P(KnownEnzymes, HaveTheirSiteAndCuts) {
    const Known& k = GetParam();
    const Enzyme* e = FindEnzyme(k.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->site, k.site);
    EXPECT_EQ(e->cutCount, k.cutCount);
    EXPECT_EQ(e->cuts[0], k.first);
    EXPECT_EQ(e->cuts[1], k.second);
    EXPECT_EQ(e->palindromic, k.palindromic);
    EXPECT_EQ(EndTypeOf(e->cuts[0]), k.end);
}

// The end type follows from the pair: top before bottom is FivePrime (1, 5), equal is Blunt (3,
// 3), top after bottom is ThreePrime (5, 1). Negative offsets lie before the site, as in {-10,
// -15}. With no cut the default pair reads as Blunt, so cutCount must be looked at first. The
// spellings "ecorv" and "BAEI" show that look-up ignores case.
INSTANTIATE_TEST_SUITE_P(
    Table, KnownEnzymes,
    ::testing::Values(Known{"EcoRI", "GAATTC", 1, {1, 5}, {}, true, EndType::FivePrime},
                      Known{"ecorv", "GATATC", 1, {3, 3}, {}, true, EndType::Blunt},
                      Known{"PstI", "CTGCAG", 1, {5, 1}, {}, true, EndType::ThreePrime},
                      Known{"FokI", "GGATG", 1, {14, 18}, {}, false, EndType::FivePrime},
                      Known{"AcuI", "CTGAAG", 1, {22, 20}, {}, false, EndType::ThreePrime},
                      Known{"BglI", "GCCNNNNNGGC", 1, {7, 4}, {}, true, EndType::ThreePrime},
                      Known{"BAEI", "ACNNNNGTAYC", 2, {-10, -15}, {23, 18}, false,
                            EndType::ThreePrime},
                      Known{"Aba13301I", "GCAAAC", 0, {}, {}, false, EndType::Blunt}));

// An exact look-up never falls back to a near name; suggestions are a separate call, giving three
// names here unless a limit is passed.
TEST(EnzymeTable, UnknownNamesGetTheNearestOnes) {
    EXPECT_EQ(FindEnzyme("EcoR1"), nullptr);
    const auto near = NearestEnzymeNames("EcoR1");
    ASSERT_EQ(near.size(), 3u);
    EXPECT_EQ(near[0], "EcoRI");
    EXPECT_EQ(NearestEnzymeNames("bamh1", 1), std::vector<std::string>{"BamHI"});
}

// A supplier is found by code or by full name in either case, and both ways give the same object.
TEST(EnzymeTable, SetsBySupplier) {
    const Supplier* neb = FindSupplier("n");
    ASSERT_NE(neb, nullptr);
    EXPECT_EQ(neb->name, "New England Biolabs");
    EXPECT_EQ(FindSupplier("new england biolabs"), neb);
    EXPECT_EQ(FindSupplier("Z"), nullptr);
    const auto enzymes = EnzymesOfSupplier('E');  // Agilent: DpnI only
    ASSERT_EQ(enzymes.size(), 1u);
    EXPECT_EQ(enzymes[0]->name, "DpnI");
}

// S, W and N are their own complements, while R pairs with Y, K with M, B with V and D with H. So
// RCCGGY reads the same on both strands. Normalizing raises case and gives nullopt for a gap or U.
TEST(Iupac, ReverseComplementAndPalindromes) {
    EXPECT_EQ(ReverseComplement("ACGTRYKMBVDHSWN"), "NWSDHBVKMRYACGT");
    EXPECT_TRUE(IsPalindromic("gaattc"));
    EXPECT_TRUE(IsPalindromic("GCNNNNNNNGC"));
    EXPECT_TRUE(IsPalindromic("RCCGGY"));
    EXPECT_FALSE(IsPalindromic("GGATG"));
    EXPECT_EQ(NormalizedSite("ganTc"), "GANTC");
    EXPECT_EQ(NormalizedSite("GA-TC"), std::nullopt);
    EXPECT_EQ(NormalizedSite("GAUTC"), std::nullopt);
}

}  // namespace
}  // namespace kq::restriction
