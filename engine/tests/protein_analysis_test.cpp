// The protein analysis end to end: `program 1` in a temporary installation.
#include <gtest/gtest.h>

#include <string>

#include "engine/tests/engine_process.h"

namespace kq::engine {
namespace {

using testing::Installation;
using testing::Lines;

// Both screen comparisons below start with these two lines, so a change to the start-up text needs
// a change only here.
const std::string kStart = "Loading KQ V6.01.....\nDAdero V6.01\n";

// Screen lines up to the typed name, for one listed sequence file.
std::string Prompt(const std::string& listing, const std::string& typed) {
    // `listing` must bring its own line end, since the entry line is joined straight on after it.
    // The result is compared byte for byte, so the spelling and the column spacing both count.
    return "<Protein analysis option:>\n"
           "Enter name of \"*.prt\" file with protein sequence:\n"
           "       Name:          Size:\n" +
           listing + "Your entiry: " + typed + "\n";
}

// Googletest builds a new fixture object for each test, so each starts from its own installation
// with just these files added. The sequence is gaattc twice, 12 bytes, which puts the EcoRI hits
// at positions 1 and 7, counted from 1. Caps holds the same letters in capitals and has to find
// nothing, which pins down that the search tells upper case from lower.
struct EcoRiFixture : ::testing::Test {
    Installation kq;
    void SetUp() override {
        kq.Put("database/two.prt", "gaattcgaattc");
        kq.Put("database/rslist", Lines({"EcoRI", "Caps"}));
        // The second line must have no effect on the hits: the site is the first line alone.
        kq.Put("database/EcoRI.rs", Lines({"gaattc", "ignored"}));
        kq.Put("database/Caps.rs", Lines({"GAATTC"}));
    }
};

TEST_F(EcoRiFixture, ScreenAndDailyResultFile) {
    // The first typed line answers the name prompt, the empty one the closing prompt for <enter>.
    const auto run = kq.Run({"1"}, "two\n\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // The mass does not simply double with the length. One gaattc is 1952 and an empty sequence 18
    // in the tests further down, so two copies come to 2 * (1952 - 18) + 18 = 3886.
    EXPECT_EQ(run.out, kStart + Prompt("     two.prt    |     12 bp\n", "two") +
                           "Calculating molar masses and counting bases\n"
                           "__________\n"
                           "..........\n"
                           "-----\n"
                           "Counts for single strand DNA\n"
                           "Molar mass: 3886 g/mol\n"
                           "Total number of nucleotides: 12\n"
                           "Base count:\n"
                           "     Adenine: 4\n"
                           "     Thymine: 4\n"
                           "     Guanine: 2\n"
                           "     Cytosine: 2\n"
                           "-------------------------\n"
                           "Searching for restriction site \"EcoRI\"\n"
                           "       EcoRI: 1 position\n"
                           "       EcoRI: 7 position\n"
                           "Searching for restriction site \"Caps\"\n"
                           "   <NO RESULTS>\n"
                           "Processed. Press <enter> to return to main menu\n"
                           "\n");
    // Unlike the screen, the daily file names the sequence, leaves out the bar and the searching
    // lines, and closes the block with a rule.
    EXPECT_EQ(kq.Daily(),
              Lines({"-------------------------", "Protein: two", "",
                     "Counts for single strand DNA", "Molar mass: 3886 g/mol",
                     "Total number of nucleotides: 12", "Base count:", "     Adenine: 4",
                     "     Thymine: 4", "     Guanine: 2", "     Cytosine: 2", "-----",
                     "Results for \"EcoRI\" restriction site:", "       EcoRI: 1 position",
                     "       EcoRI: 7 position", "Results for \"Caps\" restriction site:",
                     "   <NO RESULTS>", "-------------------------"}));
    // This test sets no print options, and the run must then create neither the printer's file nor
    // a print file named after a port name of 0.
    EXPECT_FALSE(kq.Exists("lpt1.out"));
    EXPECT_FALSE(kq.Exists("database/0"));

    // A second run the same day appends its block.
    const std::string first = kq.Daily();
    ASSERT_EQ(kq.Run({"1"}, "two\n\n").exitCode, 0);
    // Comparing with the same text twice also requires that the block holds nothing that differs
    // between runs, such as a time of day.
    EXPECT_EQ(kq.Daily(), first + first);
}

TEST_F(EcoRiFixture, NamedPrintFileGetsTheBlockBeforeEverySite) {
    kq.Put("options/options", Lines({"0", "0", "0", "1", "0", "print.txt", "2"}));
    ASSERT_EQ(kq.Run({"1"}, "two\n\n").exitCode, 0);
    // The printed form differs from the daily one: the mass has no unit. The whole block comes
    // again before the second site, so it is built once here and used twice.
    const std::string block =
        Lines({"", "Counts for single strand DNA", "Molar mass: 3886",
               "Total number of nucleotides: 12", "Base count:", "     Adenine: 4",
               "     Thymine: 4", "     Guanine: 2", "     Cytosine: 2", "-----"});
    // The print file also has its own ending: the line for no results is not indented and no
    // closing rule follows.
    EXPECT_EQ(kq.Get("database/print.txt"),
              Lines({"-------------------------", "Protein: two"}) + block +
                  Lines({"Results for \"EcoRI\" restriction site:", "       EcoRI: 1 position",
                         "       EcoRI: 7 position"}) +
                  block + Lines({"Results for \"Caps\" restriction site:", "<NO RESULTS>"}));
    EXPECT_FALSE(kq.Exists("lpt1.out"));
}

TEST_F(EcoRiFixture, PrinterWithoutCountGetsOnlyHeadingAndHits) {
    kq.Put("options/options", Lines({"0", "0", "0", "1", "1", "0", "3"}));
    kq.Put("options/advopt", Lines({"0", "0", "1", "0", "0"}));
    const auto run = kq.Run({"1"}, "two\n\n");
    ASSERT_EQ(run.exitCode, 0);
    // The printer gets no "Results for" headings here, while the daily file of the same run still
    // has them.
    EXPECT_EQ(kq.Get("lpt1.out"),
              Lines({"-------------------------", "Protein: two", "       EcoRI: 1 position",
                     "       EcoRI: 7 position", "<NO RESULTS>"}));
    EXPECT_EQ(kq.Daily(),
              Lines({"-------------------------", "Protein: two",
                     "Results for \"EcoRI\" restriction site:", "       EcoRI: 1 position",
                     "       EcoRI: 7 position", "Results for \"Caps\" restriction site:",
                     "   <NO RESULTS>", "-------------------------"}));
    // No count line, no bar and no composition block on the screen.
    EXPECT_EQ(run.out, kStart + Prompt("     two.prt    |     12 bp\n", "two") +
                           "Searching for restriction site \"EcoRI\"\n"
                           "       EcoRI: 1 position\n"
                           "       EcoRI: 7 position\n"
                           "Searching for restriction site \"Caps\"\n"
                           "   <NO RESULTS>\n"
                           "Processed. Press <enter> to return to main menu\n"
                           "\n");
}

// The list holds 70 good names, 35 of each kind in turn, then a missing one and a good one.
// Because the two sites give different text, sections that were swapped, lost or repeated between
// passes would show in the daily file.
TEST_F(EcoRiFixture, ListsLongerThanOnePassKeepTheirOrderUpToAMissingSite) {
    std::vector<std::string> names;
    std::string expected;
    for (int i = 0; i < 70; ++i) {
        names.push_back(i % 2 == 0 ? "EcoRI" : "Caps");
        expected +=
            i % 2 == 0
                ? Lines({"Results for \"EcoRI\" restriction site:", "       EcoRI: 1 position",
                         "       EcoRI: 7 position"})
                : Lines({"Results for \"Caps\" restriction site:", "   <NO RESULTS>"});
    }
    names.push_back("Gone");
    // This last name has a site file, yet nothing of it is expected: the run stops at the missing
    // site before it.
    names.push_back("EcoRI");
    // The heading of the missing site is already written when the run fails, so it stands without
    // hits or a no-results line below it.
    expected += Lines({"Results for \"Gone\" restriction site:"});
    kq.Put("database/rslist", Lines(names));
    kq.Put("options/advopt", Lines({"0", "0", "1", "0", "0"}));
    const auto run = kq.Run({"1"}, "two\n\n");
    // A missing site file ends the whole run with code 2, and the daily file keeps what was
    // written up to then, without the closing rule.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(kq.Daily(), Lines({"-------------------------", "Protein: two"}) + expected);
    // The screen ends with the searching line of the missing site.
    const std::string last = "Searching for restriction site \"Gone\"\n";
    // Without this check a shorter output would make the subtraction below wrap round, and substr
    // would throw instead of reporting a failed test.
    ASSERT_GE(run.out.size(), last.size());
    EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last);
}

TEST_F(EcoRiFixture, PortNameZeroIsAFileCalledZero) {
    kq.Put("options/options", Lines({"0", "0", "0", "1", "0", "0", "3"}));
    ASSERT_EQ(kq.Run({"1"}, "two\n\n").exitCode, 0);
    // The 43 bytes are the first three lines with CR LF ends: 25 + 2 for the rule, 12 + 2 for the
    // name and 2 for the empty line.
    EXPECT_EQ(kq.Get("database/0").substr(0, 43),
              Lines({"-------------------------", "Protein: two", ""}));
}

TEST_F(EcoRiFixture, PrintingOffByChannelOrSelection) {
    // PrintToLpt1 2: nothing is printed anywhere; selection 1: amino acids only.
    for (const auto& options : {Lines({"0", "0", "0", "1", "2", "print.txt", "2"}),
                                Lines({"0", "0", "0", "1", "0", "print.txt", "1"}),
                                Lines({"0", "0", "0", "0", "0", "print.txt", "3"})}) {
        // The third set has selection 3 but printing switched off on its fourth line, which must
        // win. All three runs share one installation, so the checks also cover what an earlier run
        // left behind.
        kq.Put("options/options", options);
        ASSERT_EQ(kq.Run({"1"}, "two\n\n").exitCode, 0);
        EXPECT_FALSE(kq.Exists("database/print.txt"));
        EXPECT_FALSE(kq.Exists("lpt1.out"));
    }
}

// The first case sets the fourth line to 1 and still expects a single strand, so a reader that is
// one line off fails. A value of 2 gives an empty heading but the figures of a single strand.
TEST(ProteinAnalysis, StrandKindComesFromTheFifthAdvancedLine) {
    struct Case {
        std::vector<std::string> advopt;
        std::string heading, mass, adenine;
    };
    // For gaattc a double strand doubles the mass, 2 * 1952 = 3904. Each base also counts its
    // partner on the other strand: 2 a and 2 t give 4 of each, 1 g and 1 c give 2 of each. The
    // total stays at 6.
    for (const Case& c :
         {Case{{"0", "0", "0", "1", "0"}, "Counts for single strand DNA", "1952", "2"},
          Case{{"0", "0", "0", "0", "1"}, "Counts for double strand DNA", "3904", "4"},
          Case{{"0", "0", "0", "0", "2"}, "", "1952", "2"}}) {
        // A new installation for each case keeps the daily file to one block, since runs on the
        // same day append.
        Installation kq;
        kq.Put("database/g.prt", "gaattc");
        // With an empty list no site section is written, so the closing rule follows the counts
        // directly.
        kq.Put("database/rslist", "");
        kq.Put("options/advopt", Lines(c.advopt));
        ASSERT_EQ(kq.Run({"1"}, "g\n\n").exitCode, 0);
        EXPECT_EQ(kq.Daily(),
                  Lines({"-------------------------", "Protein: g", "", c.heading,
                         "Molar mass: " + c.mass + " g/mol", "Total number of nucleotides: 6",
                         "Base count:", "     Adenine: " + c.adenine, "     Thymine: " + c.adenine,
                         "     Guanine: " + std::string(c.adenine == "4" ? "2" : "1"),
                         "     Cytosine: " + std::string(c.adenine == "4" ? "2" : "1"), "-----",
                         "-------------------------"}));
    }
}

// An empty line in the list is a site with an empty name, read from the file ".rs". The
// 15-character name is longer than the 12-character column that names are right-aligned in, and
// must be shown whole.
TEST(ProteinAnalysis, EmptySequenceEmptySiteAndLongName) {
    Installation kq;
    kq.Put("database/e.prt", "");
    // The last line of the list has no line end and is still searched.
    kq.Put("database/rslist", Lines({""}) + "AVeryLongName15");
    kq.Put("database/.rs", "");
    kq.Put("database/AVeryLongName15.rs", "a");
    const auto run = kq.Run({"1"}, "e\n\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("__________\n\n-----\n"), std::string::npos)
        << "an empty file draws no cells";
    // With no nucleotides the mass is still 18, and even the empty site has no position to report.
    EXPECT_EQ(kq.Daily(),
              Lines({"-------------------------", "Protein: e", "", "Counts for single strand DNA",
                     "Molar mass: 18 g/mol", "Total number of nucleotides: 0", "Base count:",
                     "     Adenine: 0", "     Thymine: 0", "     Guanine: 0", "     Cytosine: 0",
                     "-----", "Results for \"\" restriction site:", "   <NO RESULTS>",
                     "Results for \"AVeryLongName15\" restriction site:", "   <NO RESULTS>",
                     "-------------------------"}));

    // The empty site on a sequence of three bytes: every position.
    kq.Put("database/e.prt", "acg");
    // This run appends to the same daily file, so the test looks for its section instead of
    // comparing the whole. Three bytes give positions 1 to 3 and none after the last byte.
    ASSERT_EQ(kq.Run({"1"}, "e\n\n").exitCode, 0);
    EXPECT_NE(
        kq.Daily().find(Lines({"Results for \"\" restriction site:", "            : 1 position",
                               "            : 2 position", "            : 3 position",
                               "Results for \"AVeryLongName15\" restriction site:",
                               "AVeryLongName15: 1 position", "-------------------------"})),
        std::string::npos);
}

TEST(ProteinAnalysis, CountAndSiteAcrossTheFirstMebibyteAndHitsBeyondSixteenBits) {
    Installation kq;
    // gaattc starts 3 bytes before the end of the first 1 MiB block.
    std::string sequence(std::size_t{1} << 20, 'c');
    // Only 3 bytes are left from this position, so replace drops those 3 and puts in 6. The string
    // grows to 1048579 bytes, and gaattc starts at position 1048574, counted from 1.
    sequence.replace(sequence.size() - 3, 6, "gaattc");
    // "aa" once inside gaattc, then 65535 times in a run of 65536 a's.
    sequence += std::string(65536, 'a');
    kq.Put("database/big.prt", sequence);
    // EcoRI tests a hit that straddles the block end, AA a hit count that no longer fits in 16
    // bits.
    kq.Put("database/rslist", Lines({"EcoRI", "AA"}));
    kq.Put("database/EcoRI.rs", "gaattc");
    kq.Put("database/AA.rs", "aa");
    const auto run = kq.Run({"1"}, "big\n\n");
    ASSERT_EQ(run.exitCode, 0);
    // Two blocks of the count: still exactly ten cells.
    EXPECT_NE(run.out.find("__________\n..........\n-----\n"), std::string::npos);
    EXPECT_NE(
        run.out.find("Total number of nucleotides: " + std::to_string(sequence.size()) + "\n"),
        std::string::npos);
    const std::string daily = kq.Daily();
    // The "aa" inside gaattc is at 1048574 + 1 = 1048575. The run of a's starts after the 1048579
    // bytes before it, at 1048580; the c between them prevents any further hit.
    EXPECT_NE(daily.find(Lines(
                  {"Results for \"EcoRI\" restriction site:", "       EcoRI: 1048574 position",
                   "Results for \"AA\" restriction site:", "          AA: 1048575 position",
                   "          AA: 1048580 position"})),
              std::string::npos);
    // 65536 hits: a 16-bit count would be 0 again, yet results were found.
    EXPECT_NE(daily.find("          AA: " + std::to_string(sequence.size() - 1) + " position\r\n" +
                         "-------------------------\r\n"),
              std::string::npos);
    EXPECT_EQ(daily.find("<NO RESULTS>"), std::string::npos);
}

}  // namespace
}  // namespace kq::engine
