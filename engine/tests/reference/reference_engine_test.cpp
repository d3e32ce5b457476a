// The model's own checks: the figures and lines that the engine's behaviour
// fixes, on small installations, compared as whole texts.

#include "reference_engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kq::reference {
namespace {

// Day file name handed to the model as dailyName and used again as the lookup key in the checks,
// so the input and the expectations cannot drift apart.
constexpr const char* kDaily = "22-12-26.res";

// Builds a small installation whose only sequence file is seq.prt, matching the typed name. The
// third advopt number set to 1 selects the site search in place of the composition counts, and the
// fifth picks the strand heading: 0 single, 1 double.
RunInput Installation(std::string argument, std::string sequence, std::string options = "",
                      std::string advopt = "0\r\n0\r\n0\r\n0\r\n0\r\n") {
    RunInput in;
    in.argument = std::move(argument);
    in.typedName = "seq";
    in.dailyName = kDaily;
    in.tree.database = Folder{{"seq.prt", std::move(sequence)}, {"rslist", ""}};
    // An empty options argument stands for the seven default lines, so a test that needs an
    // options file with no bytes has to set the tree itself.
    in.tree.options =
        Folder{{"options", options.empty() ? "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n" : options},
               {"advopt", advopt}};
    // The folder has to exist, even with nothing in it: an absent results folder ends the run with
    // error 3, as the failure test at the end shows.
    in.tree.results = Folder{};
    return in;
}

// Both lines together show that the results folder was usable, since a run without it stops after
// the first one.
const std::string kHead =
    "Loading KQ V6.01.....\n"
    "DAdero V6.01\n";

// The caller supplies the size listing already laid out: the name right-aligned in 12 columns,
// four spaces, a bar, then the size in 7 columns. The echoed name is fixed as seq, so this fits
// only runs that keep the typed name set by Installation.
std::string Prompt(const std::string& listing) {
    return "Enter name of \"*.prt\" file with protein sequence:\n"
           "       Name:          Size:\n" +
           listing + "Your entiry: seq\n";
}

// The year is reduced to its remainder by 100 and is not padded either, so 2004 gives 4 while 2010
// gives 10.
TEST(ReferenceDailyName, DayMonthYearWithoutLeadingZeros) {
    EXPECT_EQ(DailyName(5, 3, 2004), "5-3-4.res");
    EXPECT_EQ(DailyName(31, 12, 1999), "31-12-99.res");
    EXPECT_EQ(DailyName(10, 10, 2010), "10-10-10.res");
}

// The argument is matched as text and not as a number, which is why "01" does not start the same
// analysis as "1".
TEST(ReferenceStartUp, OtherArgumentsEndAfterTheBanner) {
    for (const char* argument : {"4", "01", ""}) {
        RunOutcome out = RunEngine(Installation(argument, "gattaca"));
        EXPECT_EQ(out.screen, kHead) << argument;
        EXPECT_EQ(out.exitCode, 0);
        // The day's file is created before the argument is acted on, so even a run that does
        // nothing leaves an empty one. Using at() also makes the test fail when the file is
        // absent.
        EXPECT_EQ(out.tree.results->at(kDaily), "");
    }
}

TEST(ReferenceStartUp, NumberLinesFollowTheReadingRule) {
    // A null heading means that the run fails and just the exit code is checked. An empty heading
    // is a real expectation: a blank line where the strand title would stand.
    struct Case {
        const char* advopt;
        int exitCode;
        const char* heading;
    };
    // The fifth number decides the outcome. A space ends a number, so "1 yes" reads as 1, while
    // "1x" is refused with error 106. Lines missing at the end count as 0. If the blank line were
    // not skipped, the fifth line would be 0 and the heading would say single strand.
    const Case cases[] = {
        {"0\r\n0\r\n0\r\n1\r\n0\r\n", 0, "Counts for single strand DNA"},
        {"0\r\n0\r\n0\r\n0\r\n1\r\n", 0, "Counts for double strand DNA"},
        {"0\r\n0\r\n0\r\n0\r\n1 yes\r\n", 0, "Counts for double strand DNA"},
        {"0\r\n0\r\n0\r\n", 0, "Counts for single strand DNA"},
        {"0\n\n0\n0\n0\n1\n", 0, "Counts for double strand DNA"},  // blank lines are skipped
        {"0\r\n0\r\n0\r\n0\r\n2\r\n", 0, ""},
        {"0\r\n0\r\n0\r\n0\r\n65537\r\n", 0, ""},  // held as 32767, never as 1
        {"0\r\n0\r\n0\r\n0\r\n+1\r\n", 0, "Counts for double strand DNA"},
        {"0\r\n0\r\n0\r\n0\r\n1x\r\n", 106, nullptr},
    };
    for (const Case& c : cases) {
        RunOutcome out = RunEngine(Installation("1", "gaattc", "", c.advopt));
        EXPECT_EQ(out.exitCode, c.exitCode) << c.advopt;
        if (c.heading != nullptr) {
            EXPECT_NE(out.screen.find(std::string("-----\n") + c.heading + "\n"), std::string::npos)
                << c.advopt;
        }
    }
}

TEST(ReferenceProtein, CompositionBlockAndProgressBar) {
    RunInput in = Installation("1", "gaattc");
    // A seven-digit size fills its column exactly, and the second file shows that the listing runs
    // in name order. The file rslist is not listed, as it lacks the .prt ending.
    in.tree.database->emplace("a.prt", std::string(1234567, 'a'));
    RunOutcome out = RunEngine(in);
    // The mass is the sum of the base weights less 18 for each bond between neighbours: 2042 - 5 *
    // 18 = 1952. Six bases still draw the full ten dots. The last empty line is the echo of the
    // closing <enter>.
    EXPECT_EQ(out.screen, kHead + "<Protein analysis option:>\n" +
                              Prompt("       a.prt    |1234567 bp\n"
                                     "     seq.prt    |      6 bp\n") +
                              "Calculating molar masses and counting bases\n"
                              "__________\n"
                              "..........\n"
                              "-----\n"
                              "Counts for single strand DNA\n"
                              "Molar mass: 1952 g/mol\n"
                              "Total number of nucleotides: 6\n"
                              "Base count:\n"
                              "     Adenine: 2\n"
                              "     Thymine: 2\n"
                              "     Guanine: 1\n"
                              "     Cytosine: 1\n"
                              "-------------------------\n"
                              "Processed. Press <enter> to return to main menu\n"
                              "\n");
    // The day's file ends its lines with CR LF where the screen has LF, and it leaves out the
    // prompts and the progress bar.
    EXPECT_EQ(out.tree.results->at(kDaily),
              "-------------------------\r\n"
              "Protein: seq\r\n"
              "\r\n"
              "Counts for single strand DNA\r\n"
              "Molar mass: 1952 g/mol\r\n"
              "Total number of nucleotides: 6\r\n"
              "Base count:\r\n"
              "     Adenine: 2\r\n"
              "     Thymine: 2\r\n"
              "     Guanine: 1\r\n"
              "     Cytosine: 1\r\n"
              "-----\r\n"
              "-------------------------\r\n");
}

TEST(ReferenceProtein, DailyFileIsAppendedAfterAWholeLine) {
    struct Case {
        const char* before;
        const char* kept;
    };
    // Trailing 0x1A end marks are removed first, and only then is a missing line end added. In the
    // other order "old\r\n" followed by a mark would gain an extra blank line.
    const Case cases[] = {
        {"old\r\n", "old\r\n"},
        {"old", "old\r\n"},
        {"old\r\n\x1a", "old\r\n"},
        {"old\x1a\x1a", "old\r\n"},
    };
    for (const Case& c : cases) {
        // An empty sequence and an empty site list in search mode keep the run's own text down to
        // its frame, so the comparison is about the join with the old content.
        RunInput in = Installation("1", "", "", "0\r\n0\r\n1\r\n0\r\n0\r\n");
        (*in.tree.results)[kDaily] = c.before;
        EXPECT_EQ(RunEngine(in).tree.results->at(kDaily),
                  std::string(c.kept) +
                      "-------------------------\r\nProtein: seq\r\n"
                      "-------------------------\r\n")
            << c.before;
    }
}

TEST(ReferenceProtein, MassesOfShortStretches) {
    struct Case {
        const char* sequence;
        const char* advopt;
        const char* mass;
    };
    // The bond term uses the byte length, whatever the bytes are. With CR LF the length is 8, so
    // 2042 - 7 * 18 = 1916. Capitals weigh nothing, leaving 0 - 5 * 18 = -90. Double strand
    // doubles both parts: 4084 - 5 * 36 = 3904, and for an empty file 0 - (-1) * 36 = 36. The
    // fourth and sixth rows check the bar instead: no dots for an empty file, ten for a single
    // base.
    const Case cases[] = {
        {"gaattc", "0\r\n0\r\n0\r\n0\r\n1\r\n", "Molar mass: 3904 g/mol\n"},
        {"gaattc\r\n", "0\r\n0\r\n0\r\n0\r\n0\r\n", "Molar mass: 1916 g/mol\n"},
        {"GAATTC", "0\r\n0\r\n0\r\n0\r\n0\r\n", "Molar mass: -90 g/mol\n"},
        {"", "0\r\n0\r\n0\r\n0\r\n0\r\n", "__________\n\n-----\n"},
        {"", "0\r\n0\r\n0\r\n0\r\n1\r\n", "Molar mass: 36 g/mol\n"},
        {"a", "0\r\n0\r\n0\r\n0\r\n1\r\n", "__________\n..........\n"},
    };
    for (const Case& c : cases) {
        RunOutcome out = RunEngine(Installation("1", c.sequence, "", c.advopt));
        EXPECT_NE(out.screen.find(c.mass), std::string::npos) << c.sequence << "\n" << out.screen;
    }
}

TEST(ReferenceSiteSearch, HitsNoResultsAndPrintChannel) {
    // The sixth options line names the print target and the seventh is 2, so the printed text goes
    // to a file of that name in the database folder. The name prn is treated like any other here,
    // hence the check that the printer stays untouched.
    RunInput in = Installation("1", "gaattcgaattc", "0\r\n0\r\n0\r\n1\r\n0\r\nprn\r\n2\r\n",
                               "0\r\n0\r\n1\r\n0\r\n0\r\n");
    (*in.tree.database)["rslist"] = "EcoRI\r\nBIG\r\nEcoRI";
    (*in.tree.database)["EcoRI.rs"] = "gaattc\r\nignored\r\n";
    (*in.tree.database)["BIG.rs"] = "GAATTC";
    // The list names EcoRI twice, the second time without a line end, and both entries are
    // searched. Only the first line of a .rs file is the pattern. BIG finds nothing because letter
    // case counts.
    RunOutcome out = RunEngine(in);
    EXPECT_EQ(out.exitCode, 0);
    const std::string perSite =
        "Searching for restriction site \"EcoRI\"\n"
        "       EcoRI: 1 position\n"
        "       EcoRI: 7 position\n";
    EXPECT_NE(out.screen.find(perSite +
                              "Searching for restriction site \"BIG\"\n"
                              "   <NO RESULTS>\n" +
                              perSite + "Processed."),
              std::string::npos)
        << out.screen;
    EXPECT_EQ(out.tree.database->at("prn"),
              "-------------------------\r\n"
              "Protein: seq\r\n"
              "       EcoRI: 1 position\r\n"
              "       EcoRI: 7 position\r\n"
              "<NO RESULTS>\r\n"
              "       EcoRI: 1 position\r\n"
              "       EcoRI: 7 position\r\n");
    EXPECT_FALSE(out.printer.has_value());
}

// Positions start at 1 and the window moves on by one base after a hit, so "aa" in "aaaa" is found
// at 1, 2 and 3. The empty pattern matches at the four bases but not after the last one. Names
// longer than the 12 columns are printed whole.
TEST(ReferenceSiteSearch, EmptySiteMatchesEveryPositionAndOverlapsCount) {
    RunInput in = Installation("1", "aaaa", "", "0\r\n0\r\n1\r\n0\r\n0\r\n");
    (*in.tree.database)["rslist"] = "e\nAA2LONGNAMEXXXX\n";
    (*in.tree.database)["e.rs"] = "";
    (*in.tree.database)["AA2LONGNAMEXXXX.rs"] = "aa";
    RunOutcome out = RunEngine(in);
    EXPECT_NE(
        out.tree.results->at(kDaily).find("Results for \"e\" restriction site:\r\n"
                                          "           e: 1 position\r\n"
                                          "           e: 2 position\r\n"
                                          "           e: 3 position\r\n"
                                          "           e: 4 position\r\n"
                                          "Results for \"AA2LONGNAMEXXXX\" restriction site:\r\n"
                                          "AA2LONGNAMEXXXX: 1 position\r\n"
                                          "AA2LONGNAMEXXXX: 2 position\r\n"
                                          "AA2LONGNAMEXXXX: 3 position\r\n"
                                          "-------------------------\r\n"),
        std::string::npos)
        << out.tree.results->at(kDaily);
}

// Site files are opened one at a time as the search reaches them, so the hits for cg and the
// announcement of none are already on screen when the run fails. The error gives the bare file
// name without its folder.
TEST(ReferenceSiteSearch, MissingSiteFileFailsAfterEarlierSites) {
    RunInput in = Installation("1", "acgt", "", "0\r\n0\r\n1\r\n0\r\n0\r\n");
    (*in.tree.database)["rslist"] = "cg\r\nnone\r\n";
    (*in.tree.database)["cg.rs"] = "cg";
    RunOutcome out = RunEngine(in);
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_EQ(out.error, "Runtime error 2: file not found: none.rs");
    EXPECT_NE(out.screen.find("          cg: 2 position\n"
                              "Searching for restriction site \"none\"\n"),
              std::string::npos);
}

// The triplets cga, tac, aca and att read as alanine, methionine, cysteine and stop. The stop
// counts among the 4 residues but adds no mass: 89 + 149 + 121 = 359, with nothing taken off for
// bonds.
TEST(ReferenceAminoAcids, CountReportOnScreenDailyAndCountsFile) {
    RunInput in = Installation("2", "cgatacacaatt", "1\r\n1\r\n0\r\n1\r\n1\r\n0\r\n1\r\n",
                               "0\r\n1\r\n0\r\n0\r\n0\r\n");
    RunOutcome out = RunEngine(in);
    const std::string block =
        "-------------------------\r\n"
        "Amino acids counter results for protein \"seq\":\r\n"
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
    EXPECT_EQ(out.screen, kHead +
                              "<Amino acids analysis option:>\n"
                              "Enter name of file for amino acids analysis\n" +
                              Prompt("     seq.prt    |     12 bp\n") +
                              "AMC|\n"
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
                              "-------------------------\n"
                              "Press <enter> to return to main menu\n"
                              "\n");
    EXPECT_EQ(out.tree.results->at(kDaily), block);
    EXPECT_EQ(out.tree.results->at("seq.res"), block);
    // The first 27 characters of the block are its dashed line with CR LF. They are cut because
    // this print-out has one such line between the residues and the report, not two.
    EXPECT_EQ(*out.printer,
              "-------------------------\r\n"
              "Amino acids analysis for seq protein\r\n"
              "ala\r\nmet\r\ncys\r\n---\r\n"
              "-------------------------\r\n" +
                  block.substr(27));
}

TEST(ReferenceAminoAcids, UnmatchedTripletsAndShortTails) {
    // The ten bases split into CGA, cga, tac and a lone g. CGA matches no table entry because of
    // its case, so it prints nothing and adds no mass (89 + 149 = 238), yet it still counts as a
    // residue: 10 / 3 = 3. The leftover g is dropped.
    RunInput in = Installation("2", "CGAcgatacg", "0\r\n0\r\n2\r\n1\r\n0\r\nout\r\n3\r\n");
    RunOutcome out = RunEngine(in);
    EXPECT_NE(out.screen.find("10 bp\nYour entiry: seq\nalanine\nmethionine\n\n-----\n"),
              std::string::npos)
        << out.screen;
    // One-letter codes are printed without a line end, so the dashed line follows directly after
    // AM. The single methionine makes no pair, hence 0 bridges.
    EXPECT_EQ(out.tree.database->at("out"),
              "-------------------------\r\n"
              "Amino acids analysis for \"seq\" protein\r\n"
              "AM-------------------------\r\n"
              "-------------------------\r\n"
              "Amino acids counter results for protein \"seq\":\r\n"
              "-----\r\n"
              "Number of amino acids residues: 3\r\n"
              "Molar mass of protein: 238 g/mol\r\n"
              "----- Amino acids count: -----\r\n"
              " Alanine = 1\r\n"
              " Methionine = 1\r\n"
              "- Advanced: -\r\n"
              "Number of disulfide bridges: 0\r\n"
              "-------------------------\r\n");
}

TEST(ReferenceSourceCheck, MistakesAndVerdicts) {
    RunOutcome clean = RunEngine(Installation("3", "gattaca"));
    EXPECT_NE(clean.screen.find("Processing.....\nCheck succeded:\n NO MISTAKES\nPress <enter>"),
              std::string::npos);
    // A sequence without mistakes leaves no .mis file behind.
    EXPECT_EQ(clean.tree.results->count("seq.mis"), 0u);

    // The capital T and the CR both count, as only small base letters pass. The CR is shown as
    // itself, so the screen has CR LF on that line and the .mis file, whose own line end is CR LF,
    // has CR CR LF.
    RunOutcome dirty = RunEngine(Installation("3", "gaTtc\r"));
    EXPECT_NE(dirty.screen.find("Processing.....\n"
                                "MISTAKE: in 3 position\n"
                                "   MISTAKE:      T\n"
                                "MISTAKE: in 6 position\n"
                                "   MISTAKE:      \r\n"
                                "Check succeded:\n"
                                "  NUMBER OF MISTAKES: 2\n"),
              std::string::npos);
    EXPECT_EQ(dirty.tree.results->at("seq.mis"),
              "MISTAKE: in 3 position\r\n"
              "   MISTAKE:      T\r\n"
              "MISTAKE: in 6 position\r\n"
              "   MISTAKE:      \r\r\n"
              "  NUMBER OF MISTAKES: 2\r\n");
}

TEST(ReferenceFigures, CountsPast16And31BitsAreExact) {
    // A double-strand mass past 2^31 (3.2 million "a"), a site found 65,536
    // times, 35,000 bridges and 40,000 mistakes: none of them wraps.
    const std::int64_t n = 3'200'000;
    RunOutcome heavy =
        RunEngine(Installation("1", std::string(n, 'a'), "", "0\r\n0\r\n0\r\n0\r\n1\r\n"));
    // The 64-bit n keeps this arithmetic exact: 685 * 3,200,000 = 2,192,000,000 is already past
    // the signed 32-bit range before 115,199,964 is taken off.
    EXPECT_NE(heavy.tree.results->at(kDaily).find(
                  "Molar mass: " + std::to_string(685 * n - 36 * (n - 1)) +
                  " g/mol\r\nTotal number of nucleotides: 3200000\r\n"),
              std::string::npos);

    // A 16-bit counter would be back at 0 after 65,536 hits, and the site would then look like one
    // with no results. That is why the absence of that line is checked too.
    RunInput sites = Installation("1", std::string(65'536, 'a'), "", "0\r\n0\r\n1\r\n0\r\n0\r\n");
    (*sites.tree.database)["rslist"] = "A\r\n";
    (*sites.tree.database)["A.rs"] = "a";
    const std::string daily = RunEngine(sites).tree.results->at(kDaily);
    EXPECT_NE(daily.find("           A: 65536 position\r\n-------------------------\r\n"),
              std::string::npos);
    EXPECT_EQ(daily.find("<NO RESULTS>"), std::string::npos);

    std::string methionines;
    // The 70,000 residues pair up two by two into 35,000 bridges, which is above 32,767, the
    // signed 16-bit limit.
    for (int i = 0; i < 70'000; ++i) methionines += "tac";
    RunOutcome bridges = RunEngine(Installation("2", methionines, "", "1\r\n0\r\n0\r\n0\r\n0\r\n"));
    EXPECT_NE(bridges.tree.results->at(kDaily).find("Number of disulfide bridges: 35000\r\n"),
              std::string::npos);

    RunOutcome mistakes = RunEngine(Installation("3", std::string(40'000, 'n')));
    EXPECT_NE(mistakes.screen.find("Check succeded:\n  NUMBER OF MISTAKES: 40000\n"),
              std::string::npos);
}

TEST(ReferenceFailures, MissingFoldersAndFiles) {
    RunInput noOptions = Installation("1", "a");
    noOptions.tree.options.reset();
    EXPECT_EQ(RunEngine(noOptions).exitCode, 3);

    RunInput noResults = Installation("1", "a");
    noResults.tree.results.reset();
    // The run stops between the two opening lines, which fixes the order: the first line is shown,
    // the day's file is opened, then the second line follows.
    RunOutcome out = RunEngine(noResults);
    EXPECT_EQ(out.exitCode, 3);
    EXPECT_EQ(out.screen, "Loading KQ V6.01.....\n");

    // The blank sixth line is taken as an empty target name and is not skipped as it would be
    // before a number, so the error message ends with nothing after the colon.
    RunInput noPortName = Installation("1", "a", "0\r\n0\r\n0\r\n1\r\n0\r\n\r\n2\r\n");
    EXPECT_EQ(RunEngine(noPortName).error, "Runtime error 2: file not found: ");

    RunInput noSequence = Installation("3", "a");
    // The ending .prt is added to the typed name, and the existing seq.prt is not used in its
    // place.
    noSequence.typedName = "other";
    EXPECT_EQ(RunEngine(noSequence).error, "Runtime error 2: file not found: other.prt");
}

}  // namespace
}  // namespace kq::reference
