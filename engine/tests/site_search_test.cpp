/*
 * Checks SiteSearch, which finds where short byte strings occur in a sequence, against
 * hand-written positions and against a plain comparison at each start. Positions are 1-based, and
 * the expected lists are ascending. Search() builds a new SiteSearch, feeds it the whole sequence
 * and collects one list per site, so the tests differ mainly in their sites, sequences and block
 * sizes. The large random test also steps through the SIMD levels, a setting that outlives a
 * single search, and therefore has to set the level again at its end. HitList, which stores
 * positions, gets a round trip of its own.
 */
#include "engine/site_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "shared/simd_level.h"

namespace kq::engine {
namespace {

using Positions = std::vector<std::uint64_t>;

// The result has one list per entry of `sites`, in the same order, so a site given twice gets two
// lists. The block size goes to the constructor while the sequence arrives in a single Feed, which
// leaves the cutting into blocks to SiteSearch.
std::vector<Positions> Search(const std::string& sequence, const std::vector<std::string>& sites,
                              std::size_t blockSize) {
    SiteSearch search(sites, blockSize);
    search.Feed({reinterpret_cast<const std::uint8_t*>(sequence.data()), sequence.size()});
    std::vector<Positions> found(sites.size());
    for (std::size_t s = 0; s < sites.size(); ++s) {
        search.ForEachHit(s, [&](std::uint64_t p) { found[s].push_back(p); });
        // The separately reported count must match the number of positions handed out, whichever
        // test is calling.
        EXPECT_EQ(search.HitCount(s), found[s].size());
    }
    return found;
}

// Every start position p where the bytes from p on equal the site.
Positions Naive(const std::string& sequence, const std::string& site) {
    Positions found;
    // The loop stops before sequence.size(), so an empty site matches at the four letters of
    // "acgt" but not at a fifth position behind them. The + 1 turns the index into a 1-based
    // position.
    for (std::size_t i = 0; i < sequence.size(); ++i)
        if (i + site.size() <= sequence.size() && sequence.compare(i, site.size(), site) == 0)
            found.push_back(i + 1);
    return found;
}

struct Case {
    const char* what;
    std::string sequence;
    std::string site;
    Positions expected;
};

TEST(SiteSearch, Cases) {
    // In the long case the 40 letters fill positions 2 to 41, so a site of 20 can start at 2 and
    // last at 41 - 20 + 1 = 22.
    const std::vector<Case> cases = {
        {"two EcoRI sites", "gaattcgaattc", "gaattc", {1, 7}},
        {"capitals never match lowercase", "gaattcgaattc", "GAATTC", {}},
        {"overlaps", "aaaa", "aa", {1, 2, 3}},
        {"one letter", "acga", "a", {1, 4}},
        {"empty site at every position", "acgt", "", {1, 2, 3, 4}},
        {"empty site, empty sequence", "", "", {}},
        {"site longer than the sequence", "gaat", "gaattc", {}},
        {"window at the very end", "ccgaattc", "gaattc", {3}},
        {"line break breaks a site", "gaa\r\nttc", "gaattc", {}},
        {"a site holding the line break", "gaa\r\nttc\r\n", "a\r\nt", {3}},
        {"other bytes next to bases", "xgaattcx", "gaattc", {2}},
        {"a site of other bytes overlapping", "NNNN", "NN", {1, 2, 3}},
        {"long site", "t" + std::string(40, 'a') + "t", std::string(20, 'a'),
         Positions{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
    };
    for (const Case& c : cases) {
        // Blocks of 1 to 5 bytes are shorter than "gaattc", so a match has to be carried over one
        // or more boundaries. Blocks of 64 and more hold any of these sequences whole.
        for (std::size_t block : {1u, 2u, 3u, 5u, 64u, 1u << 20}) {
            const auto found = Search(c.sequence, {c.site}, block);
            EXPECT_EQ(found[0], c.expected) << c.what << ", blocks of " << block;
        }
    }
}

TEST(SiteSearch, AcrossABlockBoundary) {
    // The site starts 3 bytes before the end of the first 8-byte block.
    const auto found = Search("tttttgaattcttttt", {"gaattc", "ttcttt"}, 8);
    // The second site shares "ttc" with the first and starts at position 9, the first byte of the
    // second block.
    EXPECT_EQ(found[0], (Positions{6}));
    EXPECT_EQ(found[1], (Positions{9}));
}

TEST(SiteSearch, SiteSetsOfEveryKindAgreeWithEveryStartPosition) {
    // A fixed seed gives the same sequences and sites in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bases;
    std::string mixed;
    // The - 1 below keeps the literal's closing zero byte out of the draw: 16 of the 19 choices
    // are bases.
    const char letters[] = "acgtacgtacgtacgtN\r\n";
    for (int i = 0; i < 20000; ++i) {
        bases.push_back("acgt"[random() % 4]);
        mixed.push_back(letters[random() % (sizeof letters - 1)]);
    }
    const std::vector<std::string> sixCutters = {"gaattc", "ggatcc", "aagctt", "ctcgag", "cccggg",
                                                 "ggtacc", "gagctc", "ctgcag", "gtcgac", "tctaga",
                                                 "gcatgc", "catatg", "ccatgg", "agatct", "gatatc",
                                                 "gggccc", "atcgat", "gctagc", "actagt", "acgcgt"};
    std::vector<std::string> manySites;
    for (int i = 0; i < 40; ++i) {
        std::string site;
        for (int j = 0; j < 4; ++j) site.push_back("acgt"[random() % 4]);
        manySites.push_back(site);
    }
    const std::vector<std::vector<std::string>> siteSets = {
        sixCutters,
        {"gaattc", "acgt", "tacgtacgtacg", "gcggccgc", "ac",
         "gaattc"},  // several key lengths, a duplicate
        manySites,   // too many for the filter
        {"gaattc", "ggatcc", "acgt", "a", "", "acgtacgtac", "ac", "cgN\r", "N", "\r\n", "ACGT",
         "gggggggggggggggggggg", std::string(300, 'a')},
    };
    for (const SimdLevel level : {SimdLevel::Scalar, SimdLevel::Ssse3, SimdLevel::Avx2}) {
        LimitSimdLevel(level);
        for (const std::string* sequence : {&bases, &mixed}) {
            for (std::size_t set = 0; set < siteSets.size(); ++set) {
                for (std::size_t block : {7u, 4096u, 1u << 20}) {
                    const auto found = Search(*sequence, siteSets[set], block);
                    // A site is expected to match by its first 255 bytes. The cut changes only the
                    // site of 300 letters.
                    for (std::size_t s = 0; s < siteSets[set].size(); ++s)
                        EXPECT_EQ(found[s], Naive(*sequence, siteSets[set][s].substr(0, 255)))
                            << "level " << static_cast<int>(level) << ", set " << set << ", site "
                            << s << ", blocks of " << block;
                }
            }
        }
    }
    // The limit belongs to no search object, so without this call later tests would inherit
    // whatever the loop set last.
    LimitSimdLevel(SimdLevel::Avx2);
}

TEST(SiteSearch, HitsBeyondTheMemoryBudgetComeBackFromTheSpillFile) {
    const std::string sequence(200000, 'a');
    SiteSearch search({"a", "aa"}, 4096);
    search.Feed({reinterpret_cast<const std::uint8_t*>(sequence.data()), sequence.size()});
    EXPECT_EQ(search.HitCount(0), 200000u);
    EXPECT_EQ(search.HitCount(1), 199999u);
    std::uint64_t expect = 1;
    bool inOrder = true;
    // Once a position is wrong, && skips the increment and `expect` stops there. It reaches 200000
    // only after 199999 positions in order, starting from 1.
    search.ForEachHit(1, [&](std::uint64_t p) { inOrder = inOrder && p == expect++; });
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(expect, 200000u);
}

TEST(HitList, LargeGapsRoundTrip) {
    HitList hits;
    // The gaps range from 1 through 128 and 19870 to one of more than 32 bits, then return to 1,
    // so a small gap after a huge one is covered too.
    const Positions positions = {
        1, 2, 130, 20000, std::uint64_t{1} << 33, (std::uint64_t{1} << 33) + 1};
    for (std::uint64_t p : positions) hits.Add(p);
    Positions back;
    hits.ForEach([&](std::uint64_t p) { back.push_back(p); });
    EXPECT_EQ(back, positions);
}

}  // namespace
}  // namespace kq::engine
