/*
 * Checks the codon and residue tables against the standard genetic code and against lists written
 * out in the tests. Each triplet is turned into its messenger codon by Complement, and
 * StandardCodeOneLetter looks up the expected letter, so the first test has a source independent
 * of the tables. The other tests pin the order, the texts and masses, and the lookups by triplet
 * and by style. Entry numbers count from 1 while the arrays count from 0, hence the repeated minus
 * one; 0 means no entry.
 */
#include "shared/protein_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kq {
namespace {

// The template-strand triplet is the complement of the messenger codon; the
// standard genetic code over messenger codons, in messenger order UCAG.
char Complement(char base) {
    // Upper case marks messenger bases and lower case template ones. The default branch serves
    // 'g', but also takes any other letter.
    switch (base) {
        case 'a':
            return 'U';
        case 't':
            return 'A';
        case 'c':
            return 'G';
        default:
            return 'C';
    }
}

std::string StandardCodeOneLetter(const std::string& messenger) {
    // Messenger codons in the order U, C, A, G for each position.
    static const std::string kBases = "UCAG";
    static const std::string kCode =
        "FFLLSSSSYY||CC|W"
        "LLLLPPPPHHQQRRRR"
        "IIIMTTTTNNKKSSRR"
        "VVVVAAAADDEEGGGG";
    // The codon is read as a three-digit number in base 4 with U=0, C=1, A=2, G=3. Triplet "tac"
    // becomes "AUG", so 2*16 + 0*4 + 3 = 35, which is 'M' in the third row of kCode.
    const std::size_t index =
        kBases.find(messenger[0]) * 16 + kBases.find(messenger[1]) * 4 + kBases.find(messenger[2]);
    // A stop codon gives "|", the same one-letter text the residue table holds for entry 21, so
    // stops need no separate case.
    return kCode.substr(index, 1);
}

TEST(ProteinTables, EveryTripletGivesTheStandardCodeOfItsComplement) {
    std::set<std::string> seen;
    for (const Codon& codon : CodonTable) {
        const std::string triplet(codon.triplet);
        // This must end the test on failure, since the code below reads three bases by position.
        ASSERT_EQ(triplet.size(), 3u);
        EXPECT_TRUE(seen.insert(triplet).second) << triplet << " twice";
        std::string messenger;
        for (char base : triplet) messenger += Complement(base);
        EXPECT_EQ(ResidueTable[static_cast<std::size_t>(codon.entry - 1)].oneLetter,
                  StandardCodeOneLetter(messenger))
            << triplet;
        EXPECT_EQ(EntryOfTriplet(triplet), codon.entry) << triplet;
    }
    // Without repeats, 64 entries are as many as 4*4*4 triplets can give.
    EXPECT_EQ(seen.size(), 64u);
}

TEST(ProteinTables, EntriesInTableOrderWithTheirTriplets) {
    // Entry by entry, the triplets in the order the table lists them.
    const char* const kExpected[21] = {
        "cga cgg cgt cgc",
        "gca gcg gct gcc tct tcc",
        "tta ttg",
        "cta ctg",
        "aca acg",
        "ctt ctc",
        "gtt gtc",
        "cca cct ccg ccc",
        "gta gtg",
        "taa tag tat",
        "gaa gag gat gac aat aac",
        "ttt ttc",
        "tac",
        "aaa aag",
        "gga ggg ggt ggc",
        "aga agc agt agg tca tcg",
        "tga tgg tgc tgt",
        "acc",
        "ata atg",
        "caa cag cat cac",
        "att atc act",
    };
    std::string lists[21];
    int previous = 1;
    for (const Codon& codon : CodonTable) {
        // Equal neighbours are allowed because an entry may own several triplets: the table starts
        // 1, 1, 1, 1, 2. A smaller number would mean an entry's triplets are split up.
        EXPECT_GE(codon.entry, previous) << "grouped by entry";
        previous = codon.entry;
        std::string& list = lists[codon.entry - 1];
        if (!list.empty())
            list += ' ';
        list += codon.triplet;
    }
    for (int i = 0; i < 21; ++i) EXPECT_EQ(lists[i], kExpected[i]) << "entry " << i + 1;
}

TEST(ProteinTables, ResiduesWithCodesNamesAndMasses) {
    const std::string kExpected =
        "A ala alanine 89|R arg arginine 174|N asn asparagine 132|D asp aspartic acid 133|"
        "C cys cysteine 121|E glu glutamic acid 147|Q gln glutamine 146|G gly glycine 75|"
        "H his histidine 155|I ile isoleucine 131|L leu leucine 131|K lys lysine 146|"
        "M met methionine 149|F phe phenylalanine 165|P pro proline 115|S ser serine 105|"
        "T thr threonine 119|W trp tryptophan 204|Y tyr tyrosine 181|V val valine 117|"
        "| --- <stop codon> 0|";
    // The whole table is joined into one string, so a changed order, name or mass shows up in a
    // single comparison. The last row starts with "|" because that is the stop's own letter,
    // following the separator of the valine row.
    std::string text;
    for (const Residue& r : ResidueTable) {
        text += std::string(r.oneLetter) + " " + std::string(r.threeLetter) + " " +
                std::string(r.wholeName) + " " + std::to_string(r.mass) + "|";
    }
    EXPECT_EQ(text, kExpected);
    EXPECT_EQ(ResidueTable[kCysteineEntry - 1].threeLetter, "cys");
    EXPECT_EQ(ResidueTable[kMethionineEntry - 1].threeLetter, "met");
    EXPECT_EQ(ResidueTable[kStopEntry - 1].threeLetter, "---");
}

TEST(ProteinTables, NamesByStyle) {
    struct Case {
        int entry;
        int style;
        std::string_view name;
    };
    // Styles 0, 1 and 2 pick the one-letter, three-letter and whole names. An entry outside 1 to
    // 21 or a style outside 0 to 2 gives an empty name.
    const Case kCases[] = {
        {1, 0, "A"},
        {1, 1, "ala"},
        {1, 2, "alanine"},
        {21, 0, "|"},
        {21, 1, "---"},
        {21, 2, "<stop codon>"},
        {14, 2, "phenylalanine"},
        {1, 3, ""},
        {1, -1, ""},
        {0, 0, ""},
        {22, 1, ""},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ResidueName(c.entry, c.style), c.name) << c.entry << "/" << c.style;
}

TEST(ProteinTables, TripletsThatAreNotThreeNucleotidesMatchNothing) {
    // Upper case is refused too: the lookup takes lower-case nucleotides only, and exactly three
    // of them.
    for (std::string_view t : {"CGA", "cg", "cgaa", "", "cgn", "c\r\n", "u a"})
        EXPECT_EQ(EntryOfTriplet(t), 0) << t;
    // The slot after the 64 triplets also holds 0, so an index of 64 reads as no entry.
    EXPECT_EQ(kEntryOfTriplet[64], 0);
}

}  // namespace
}  // namespace kq
