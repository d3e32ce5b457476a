/*
 * Checks the text that the report writers produce for totals built by hand, with no translator
 * involved. CatTotals supplies one small set of counts, each writer sends it to its own in-memory
 * sink, and the collected text is compared byte for byte with a literal. The named print file,
 * daily and counts variants must match one shared block; the LPT1 and screen variants are held to
 * their own openings. Further tests push unusual values through the screen writer and check
 * ResidueCountLabel and BridgeCount directly.
 */
#include "engine/amino_acid_report.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/protein_tables.h"

namespace kq::engine {
namespace {

// The totals of the file cgatacacaatt: alanine, methionine, cysteine, stop.
AminoAcidTotals CatTotals() {
    // The fields set here rely on the rest starting at zero. Indexes into residueCount are table
    // entries counted from 1, so 1, 5, 13 and 21 are alanine, cysteine, methionine and the stop
    // entry.
    AminoAcidTotals totals;
    totals.counts.residueCount[1] = 1;
    totals.counts.residueCount[5] = 1;
    totals.counts.residueCount[13] = 1;
    totals.counts.residueCount[21] = 1;
    totals.counts.tripletCount = 4;
    // 89 for alanine, 149 for methionine and 121 for cysteine; the stop entry adds nothing.
    totals.counts.proteinMass = 359;
    totals.bridgeCount = BridgeCount(totals.counts);
    return totals;
}

// Residue lines follow the table and not the sequence: cysteine (entry 5) comes before methionine
// (entry 13), although methionine is translated first.
constexpr std::string_view kCatBlock =
    "-------------------------\r\n"
    "Amino acids counter results for protein \"cat\":\r\n"
    "-----\r\n"
    "Number of amino acids residues: 4\r\n"
    "Molar mass of protein: 359 g/mol\r\n"
    "----- Amino acids count: -----\r\n"
    " Alanine = 1\r\n"
    " Cysteine = 1\r\n"
    " Methionine = 1\r\n"
    " <Stop codon> = 1\r\n"
    "- Advanced: -\r\n"
    "Number of disulfide bridges: 1\r\n"
    "-------------------------\r\n";

TEST(AminoAcidReport, FileAndPrintVariants) {
    const AminoAcidTotals totals = CatTotals();
    // These sinks keep their default line end, which has to be CR LF for the block to match; the
    // screen tests pass "\n" instead.
    StringSink named, daily, counts, lpt1;
    WriteNamedPrintFileReport(named, "cat", totals);
    WriteDailyReport(daily, "cat", totals);
    WriteCountsFileReport(counts, "cat", totals);
    WriteLpt1Report(lpt1, "cat", totals);
    EXPECT_EQ(named.Text(), kCatBlock);
    EXPECT_EQ(daily.Text(), kCatBlock);
    EXPECT_EQ(counts.Text(), kCatBlock);
    // LPT1 has just printed the 25 hyphens: its report starts at line 2.
    EXPECT_EQ(lpt1.Text(),
              kCatBlock.substr(std::string_view("-------------------------\r\n").size()));
}

TEST(AminoAcidReport, ScreenVariantHasItsOwnHead) {
    StringSink screen("\n");
    WriteScreenReport(screen, CatTotals());
    EXPECT_EQ(screen.Text(),
              "-----\n"
              "Amino acids counter results:\n"
              "-------------------------\n"
              "Number of amino acids residues: 4\n"
              "Molar mass of protein: 359 g/mol\n"
              "----- Amino acids count: -----\n"
              " Alanine = 1\n"
              " Cysteine = 1\n"
              " Methionine = 1\n"
              " <Stop codon> = 1\n"
              "- Advanced: -\n"
              "Number of disulfide bridges: 1\n"
              "-------------------------\n");
}

TEST(AminoAcidReport, EmptySequenceHasNoResidueLines) {
    StringSink sink;
    WriteDailyReport(sink, "", AminoAcidTotals{});
    EXPECT_EQ(sink.Text(),
              "-------------------------\r\n"
              "Amino acids counter results for protein \"\":\r\n"
              "-----\r\n"
              "Number of amino acids residues: 0\r\n"
              "Molar mass of protein: 0 g/mol\r\n"
              "----- Amino acids count: -----\r\n"
              "- Advanced: -\r\n"
              "Number of disulfide bridges: 0\r\n"
              "-------------------------\r\n");
}

TEST(AminoAcidReport, EveryLabelInTableOrderAndOnlyCountsAboveZero) {
    AminoAcidTotals totals;
    // Ten times the index gives each entry a value of its own, so a label paired with the wrong
    // count shows up in the text.
    for (std::size_t i = 1; i <= 21; ++i) totals.counts.residueCount[i] = static_cast<int>(i * 10);
    totals.counts.residueCount[2] = 0;
    totals.counts.residueCount[3] = -5;  // a count not above 0 gets no line
    totals.counts.tripletCount = -7;
    // The smallest 32-bit value, written as a subtraction because 2147483648 by itself does not
    // fit an int.
    totals.counts.proteinMass = -2147483647 - 1;
    // The writer must print the stored field and not work it out again: entries 13 and 5 hold 130
    // and 50, which would give 90 bridges, yet -3 is expected.
    totals.bridgeCount = -3;
    StringSink sink("\n");
    WriteScreenReport(sink, totals);
    EXPECT_EQ(sink.Text(),
              "-----\n"
              "Amino acids counter results:\n"
              "-------------------------\n"
              "Number of amino acids residues: -7\n"
              "Molar mass of protein: -2147483648 g/mol\n"
              "----- Amino acids count: -----\n"
              " Alanine = 10\n"
              " Aspartic acid = 40\n"
              " Cysteine = 50\n"
              " Glutamic acid = 60\n"
              " Glutamine = 70\n"
              " Glycine = 80\n"
              " Histidine = 90\n"
              " Isoleucine = 100\n"
              " Leucine = 110\n"
              " Lysine = 120\n"
              " Methionine = 130\n"
              " Phenylalanine = 140\n"
              " Proline = 150\n"
              " Serine = 160\n"
              " Threonine = 170\n"
              " Tryptophan = 180\n"
              " Tyrosine = 190\n"
              " Valine = 200\n"
              " <Stop codon> = 210\n"
              "- Advanced: -\n"
              "Number of disulfide bridges: -3\n"
              "-------------------------\n");
    // Entries 2 and 3 were left out of the report above, so their labels are checked here; an
    // index outside 1 to 21 yields an empty label.
    EXPECT_EQ(ResidueCountLabel(2), " Arginine = ");
    EXPECT_EQ(ResidueCountLabel(3), " Asparagine = ");
    EXPECT_EQ(ResidueCountLabel(0), "");
    EXPECT_EQ(ResidueCountLabel(22), "");
}

TEST(AminoAcidReport, BridgesAreMethioninePlusCysteineHalved) {
    struct Case {
        std::int64_t methionine;
        std::int64_t cysteine;
        std::int64_t bridges;
    };
    // Halves are dropped: 5 + 4 gives 4. In the last row the plain sum overflows a signed 64-bit
    // integer although its half, INT64_MAX, still fits, so BridgeCount cannot simply add and then
    // divide.
    const Case kCases[] = {
        {0, 0, 0},
        {1, 0, 0},
        {1, 1, 1},
        {0, 3, 1},
        {2, 0, 1},
        {5, 4, 4},
        {65534, 0, 32767},
        // Exact beyond 16 and 32 bits, up to the largest counts there are.
        {131072, 0, 65536},
        {131072, 4, 65538},
        {65536, 0, 32768},
        {4294967296, 2, 2147483649},
        {INT64_MAX, INT64_MAX, INT64_MAX},
    };
    for (const Case& c : kCases) {
        TranslationCounts counts;
        counts.residueCount[kq::kMethionineEntry] = c.methionine;
        counts.residueCount[kq::kCysteineEntry] = c.cysteine;
        counts.residueCount[1] = 1000;  // other residues do not count
        EXPECT_EQ(BridgeCount(counts), c.bridges) << c.methionine << "+" << c.cysteine;
    }
}

}  // namespace
}  // namespace kq::engine
