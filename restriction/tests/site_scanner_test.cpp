/*
 * Tests the site scanner in three ways: against hand-written hits, against the brute-force
 * PlainSearch on random records, and against itself when a record is cut into blocks. The random
 * and block tests run once with the vector filter allowed and once without, through the
 * BothFilters fixture. Comparisons are of whole hit lists, so order and duplicates count as well
 * as positions. The random generators have fixed seeds, which lets a failing case be run again.
 */
#include "restriction/site_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "plain_model.h"
#include "shared/simd_level.h"

namespace kq::restriction {
namespace {

using testing::PlainSearch;

}  // namespace

// Lets GoogleTest print hits readably. It stands outside the unnamed namespace because
// argument-dependent look-up searches the namespace of SiteHit and does not follow into an unnamed
// one.
void PrintTo(const SiteHit& hit, std::ostream* os) {
    *os << "{" << hit.start << ", " << hit.site << ", " << (hit.strand == Strand::Forward ? '+' : '-')
        << "}";
}

namespace {

constexpr Strand F = Strand::Forward;
constexpr Strand R = Strand::Reverse;

// The span points into `s` and owns nothing, so the string must outlive every use of it.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// `sequence` is a std::string so that a case can hold zero bytes, given an explicit length. `hits`
// must be listed in HitBefore order. `name` becomes part of the test's name, so it must be unique
// and made of letters, digits and underscores.
struct Case {
    const char* name;
    std::string sequence;
    std::vector<std::string> sites;
    bool circular;
    std::vector<SiteHit> hits;
};

class EdgeCases : public ::testing::TestWithParam<Case> {};

// The model is held to the same hand-written hits, which shows whether a failure lies in the
// scanner, the model or the expected list.
TEST_P(EdgeCases, WholeRecordGivesTheseHits) {
    const Case& c = GetParam();
    const SiteScanner scanner(c.sites);
    EXPECT_EQ(scanner.ScanRecord(Bytes(c.sequence), c.circular), c.hits);
    EXPECT_EQ(PlainSearch(c.sequence, c.sites, c.circular), c.hits) << "the model disagrees";
}

// On a circle a hit keeps the start before the origin: in ATTCcccccGA the site begins at 9 with GA
// and ends with ATTC from 0. Ambiguity codes count in sites only, so an R in the record matches
// nothing but N. In junk_bytes the N of GANTTC accepts the zero byte at 0; at 8 GAATTC fits GANTTC
// and its reverse complement GAANTC, hence hits on both strands.
INSTANTIATE_TEST_SUITE_P(
    Sites, EdgeCases,
    ::testing::Values(
        Case{"palindrome_once", "ccGAATTCcc", {"GAATTC"}, false, {{2, 0, F}}},
        Case{"lower_and_upper", "gaattcGAATTCGaAtTc", {"gaattc"}, false,
             {{0, 0, F}, {6, 0, F}, {12, 0, F}}},
        Case{"both_strands", "GGATGnnCATCC", {"GGATG"}, false, {{0, 0, F}, {7, 0, R}}},
        Case{"overlapping", "AAAAAA", {"AAAA"}, false,
             {{0, 0, F}, {1, 0, F}, {2, 0, F}}},
        // TTTT is AAAA's reverse complement: found on strand - only.
        Case{"overlapping_reverse", "TTTTT", {"AAAA"}, false, {{0, 0, R}, {1, 0, R}}},
        Case{"across_origin", "ATTCcccccGA", {"GAATTC"}, true, {{9, 0, F}}},
        Case{"across_origin_linear", "ATTCcccccGA", {"GAATTC"}, false, {}},
        Case{"across_origin_fokI", "TGaaaaGGA", {"GGATG"}, true, {{6, 0, F}}},
        Case{"fokI_across_origin_minus", "ATCCaaaaaC", {"GGATG"}, true, {{9, 0, R}}},
        Case{"longer_than_record", "GAAT", {"GAATTC"}, false, {}},
        Case{"longer_than_circle", "GAATTCG", {"GAATTCGAATTC"}, true, {}},
        Case{"site_as_long_as_circle", "ATTCGA", {"GAATTC"}, true, {{4, 0, F}}},
        Case{"n_in_sequence", "GAnTTC GANTTC", {"GAATTC", "GANTTC"}, false,
             {{0, 1, F}, {7, 1, F}}},
        Case{"n_not_matched_by_codes", "RAATTY", {"RAATTY"}, false, {}},
        Case{"ambiguity_codes", "AAATTTcGAATTC", {"RAATTY"}, false, {{0, 0, F}, {7, 0, F}}},
        Case{"every_code",
             "ACGTACGT",
             {"RYSWKMBDHVN"},
             false,
             {}},
        Case{"empty_record", "", {"GAATTC"}, true, {}},
        Case{"one_letter_site", "aCaG", {"C"}, true, {{1, 0, F}, {3, 0, R}}},
        Case{"degenerate_both_strands_same_place", "GAATTC", {"GAATTY"}, false,
             {{0, 0, F}, {0, 0, R}}},
        Case{"junk_bytes", std::string("GA\0TTC\xff\x80GAATTC", 14), {"GAATTC", "GANTTC"}, false,
             {{0, 1, F}, {8, 0, F}, {8, 1, F}, {8, 1, R}}}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// An empty site is an error, while an empty list of sites is valid, as the next test shows.
TEST(SiteScanner, RejectsWhatIsNoSite) {
    EXPECT_THROW(SiteScanner({"GAXTTC"}), std::invalid_argument);
    EXPECT_THROW(SiteScanner({""}), std::invalid_argument);
}

// The longest site has 11 letters, which gives 10. Without sites the result must be 0 and not an
// unsigned wrap-round.
TEST(SiteScanner, OverlapIsTheLongestSiteLessOne) {
    EXPECT_EQ(SiteScanner({"GAATTC", "GCNNNNNNNGC", "A"}).Overlap(), 10u);
    EXPECT_EQ(SiteScanner({}).Overlap(), 0u);
}

// Draws from the first `letters` characters of `alphabet` only, so a caller can leave out the
// trailing ones; `letters` must not exceed its length. The generator is passed by reference, so
// changing the order or number of draws changes all later data.
std::string RandomBases(std::mt19937& rng, std::size_t n, const char* alphabet, int letters) {
    std::uniform_int_distribution<int> pick(0, letters - 1);
    std::string s(n, 'a');
    for (char& c : s) c = alphabet[pick(rng)];
    return s;
}

// Site sets that take each form of the filter: short (one table), six-
// cutters, long ambiguous ones (four tables), more patterns than buckets.
std::vector<std::vector<std::string>> SiteSets(std::mt19937& rng) {
    // The site starting with CCTTGAC is longer than the 16 letters the tables cover, so its first
    // letters are settled only by the letter-by-letter comparison. W matches every a or t and
    // gives very dense hits.
    std::vector<std::vector<std::string>> sets = {
        {"GATC", "CC"},
        {"GAATTC", "GGATCC", "AAGCTT", "GGATG", "CTGAAG", "RAATTY"},
        {"GCNNNNNNNGC", "ACNNNNGTAYC", "GAANNNNNNNTTGG", "CCTTGACNNNNNNNNNNNNNNNNNNAAA", "W"},
    };
    std::vector<std::string> many;
    // Lengths run from 4 to 8. Every third site draws from all seven letters, the others from ACGT
    // alone. With 150 sites for 64 table buckets, patterns must share buckets.
    for (int i = 0; i < 150; ++i)
        many.push_back(RandomBases(rng, 4 + static_cast<std::size_t>(i % 5), "ACGTRYN", i % 3 ? 4 : 7));
    sets.push_back(many);
    return sets;
}

// Every test below runs with the vector filter (where the processor has
// it) and without.
class BothFilters : public ::testing::TestWithParam<bool> {
  protected:
    // The switch is static and affects only scanners built afterwards, so a test must build its
    // scanner in its own body. TearDown turns it on again for the tests that follow.
    void SetUp() override { SiteScanner::AllowVectorFilter(GetParam()); }
    void TearDown() override { SiteScanner::AllowVectorFilter(true); }
};

INSTANTIATE_TEST_SUITE_P(SiteScanner, BothFilters, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "vector" : "tables");
                         });

// Round 0 is the empty record; the later lengths lie between 992 and 2994. Even rounds draw from
// nine letters, including n, and odd rounds leave n out.
TEST_P(BothFilters, EqualsThePlainSearchOnRandomRecords) {
    std::mt19937 rng(15);
    for (const auto& sites : SiteSets(rng)) {
        const SiteScanner scanner(sites);
        for (int round = 0; round < 6; ++round) {
            const std::string sequence =
                RandomBases(rng, static_cast<std::size_t>(round * 997 % 3000 + round), "acgtACGTn",
                            round % 2 ? 8 : 9);
            for (const bool circular : {false, true})
                ASSERT_EQ(scanner.ScanRecord(Bytes(sequence), circular),
                          PlainSearch(sequence, sites, circular))
                    << "sites " << sites[0] << "..., length " << sequence.size()
                    << (circular ? " circular" : " linear");
        }
    }
}

// Blocks of `size` new bytes each, every block after the first led by the
// Overlap() bytes before it (all of them when there are fewer), as a
// pipeline cuts a record.
std::vector<SiteHit> ScanInBlocks(const SiteScanner& scanner, const std::string& sequence,
                                  std::size_t size, bool circular) {
    std::vector<SiteHit> hits;
    const std::size_t overlap = scanner.Overlap();
    // A named copy, because the span passed with the last block points into it.
    const std::string head = sequence.substr(0, std::min(overlap, sequence.size()));
    std::size_t begin = 0;  // first new byte
    // The body runs at least once, so an empty record still sends one block marked as last. `size`
    // must be at least 1 or `begin` would never move on.
    do {
        // With an overlap of 10 and blocks of 4, new bytes begin at 0, 4, 8, 12 and the blocks
        // start at 0, 0, 0, 2: until enough bytes have passed, a block carries all of them.
        const std::size_t from = begin >= overlap ? begin - overlap : 0;
        const std::size_t end = std::min(sequence.size(), begin + size);
        const bool last = end == sequence.size();
        scanner.ScanBlock(Bytes(sequence).subspan(from, end - from), from, last, hits,
                          circular && last ? std::optional(Bytes(head)) : std::nullopt);
        begin = end;
    } while (begin < sequence.size());
    return hits;
}

// Sizes from 1 up include blocks shorter than the overlap, where a site spans many blocks, and
// 301, more than the record holds. Equal lists mean that no hit is lost or given twice at a seam.
TEST_P(BothFilters, BlocksGiveTheWholeScanAtEverySplit) {
    std::mt19937 rng(7);
    const std::string sequence = RandomBases(rng, 300, "acgtGAATTCNR", 12);
    for (const auto& sites : SiteSets(rng)) {
        const SiteScanner scanner(sites);
        for (const bool circular : {false, true}) {
            const auto whole = scanner.ScanRecord(Bytes(sequence), circular);
            for (std::size_t size = 1; size <= sequence.size() + 1; ++size)
                ASSERT_EQ(ScanInBlocks(scanner, sequence, size, circular), whole)
                    << "blocks of " << size << (circular ? " circular" : " linear");
        }
    }
}

// The filter must be in use exactly when this run allows it and SimdAllows grants AVX2, so a
// silent fall back to the tables fails here.
TEST_P(BothFilters, SixCuttersTakeTheVectorFilterWhereThereIsOne) {
    const SiteScanner scanner({"GAATTC", "GGATCC", "AAGCTT", "GGATG", "CTGAAG", "RAATTY"});
    EXPECT_EQ(scanner.UsesVectorFilter(), GetParam() && SimdAllows(SimdLevel::Avx2));
    // Sites near a block's start, where the filter cannot look back.
    const std::string s = "GAATTCGGATCCcccccccccccccccccccccccccccccccccccccccccAAGCTT";
    // GAATTC at 0 counts for site 5 too, as R accepts G and Y accepts C; equal starts are ordered
    // by site.
    EXPECT_EQ(scanner.ScanRecord(Bytes(s), false),
              (std::vector<SiteHit>{{0, 0, F}, {0, 5, F}, {6, 1, F}, {53, 2, F}}));
}

TEST(SiteScanner, ScanKeepsToItsOwnRange) {
    const SiteScanner scanner({"GAATTC"});
    const std::string s = "GAATTCGAATTCGAATTC";
    std::vector<SiteHit> hits;
    // The bytes begin at record offset 3, so the site at 0 is cut off. Starts are reported in
    // record positions, 6 and 12, not 3 and 9. The range limits starts only: the site at 12 counts
    // although it ends beyond 13.
    scanner.Scan(Bytes(s).subspan(3), 3, 4, 13, hits);
    EXPECT_EQ(hits, (std::vector<SiteHit>{{6, 0, F}, {12, 0, F}}));
}

}  // namespace
}  // namespace kq::restriction
