// kq map from the outside: the picture of lambda at 80 columns, a circular
// plasmid read from standard input, the enzyme choices and the output that
// does not depend on the threads.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kq/tests/kq_process.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace kq::cli {
namespace {

using testing::RunKq;

// KQ_SOURCE_DIR has to expand to a string literal, because the compiler joins it to the rest of
// the path.
const std::string kLambda = KQ_SOURCE_DIR "/distribution/sources/lambda.fasta";

// Ends every line with a newline, the last one too, so an exact comparison also checks how kq
// finishes its output. An empty string in the list stands for a blank line.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(KqMap, LambdaAtEightyColumns) {
    // Made before the run, because RunKq writes process-stdin, process-stdout and process-stderr
    // into the current folder.
    kq::testing::TestFolder folder;
    const auto run = RunKq({"map", "-e", "EcoRI,BamHI,HindIII", "--width", "80", kLambda});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A cut is named by the last base before it: BamHI 5505 ends fragment 1, and fragment 2 runs
    // from 5506 to 21226, which is 15721 bases. A linear molecule has one fragment more than cuts,
    // and its two outer ends show "-" for the enzyme. Between the brackets are 78 columns of about
    // 622 bases each, so HindIII 27479 and BamHI 27972 fall into the same column and are drawn as
    // one "#".
    EXPECT_EQ(
        run.out,
        Lines({
            "gi|9626243|ref|NC_001416.1|: 48502 bp, linear, 16 cuts",
            "                                                               EcoRI 44972",
            "                                                           HindIII 44141 |",
            "                                                          BamHI 41732  | |",
            "                                                     EcoRI 39168    |  | |",
            "                                                 HindIII 37459 |    |  | |",
            "                                                HindIII 36895| |    |  | |",
            "                                              BamHI 34499   || |    |  | |",
            "                                          EcoRI 31747   |   || |    |  | |",
            "                                   BamHI 27972      |   |   || |    |  | |",
            "                                 HindIII 27479      |   |   || |    |  | |",
            "                                EcoRI 26104  |      |   |   || |    |  | |",
            "                             HindIII 25157|  |      |   |   || |    |  | |",
            "                          HindIII 23130  ||  |      |   |   || |    |  | |",
            "                          BamHI 22346 |  ||  |      |   |   || |    |  | |",
            "BamHI 5505               EcoRI 21226| |  ||  |      |   |   || |    |  | |",
            "[--------|-------------------------||-|--||--#------|---|---||-|----|--|-|-----]",
            " |       |       |       |       |       |       |       |       |       |    |",
            " 1       5000    10000   15000   20000   25000   30000   35000   40000    48502",
            "",
            "Fragments: 17",
            " #   start     end  length  left     right",
            " 1       1    5505    5505  -        BamHI",
            " 2    5506   21226   15721  BamHI    EcoRI",
            " 3   21227   22346    1120  EcoRI    BamHI",
            " 4   22347   23130     784  BamHI    HindIII",
            " 5   23131   25157    2027  HindIII  HindIII",
            " 6   25158   26104     947  HindIII  EcoRI",
            " 7   26105   27479    1375  EcoRI    HindIII",
            " 8   27480   27972     493  HindIII  BamHI",
            " 9   27973   31747    3775  BamHI    EcoRI",
            "10   31748   34499    2752  EcoRI    BamHI",
            "11   34500   36895    2396  BamHI    HindIII",
            "12   36896   37459     564  HindIII  HindIII",
            "13   37460   39168    1709  HindIII  EcoRI",
            "14   39169   41732    2564  EcoRI    BamHI",
            "15   41733   44141    2409  BamHI    HindIII",
            "16   44142   44972     831  HindIII  EcoRI",
            "17   44973   48502    3530  EcoRI    -",
        }));
    EXPECT_EQ(run.err, "");
}

TEST(KqMap, CircularPlasmidFromStandardInput) {
    // EcoRI's site gaattc lies across the origin: "gaa" ends the record and
    // "ttc" begins it; the header says the molecule is circular.
    kq::testing::TestFolder folder;
    // The line break falls inside the EcoRI site as well: "g" is base 89, at the end of the first
    // sequence line, and "aa" are bases 90 and 91 on the next. The site is found only if the lines
    // are joined and the end is read on into the start.
    const std::string plasmid =
        ">p1 topology=circular\n"
        "ttcgaggatccaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaggatccaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaag"
        "\n"
        "aa\n";
    // No file is named, so kq reads the record from standard input.
    const auto run = RunKq({"map", "-e", "EcoRI,BamHI", "--width", "40"}, plasmid);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // On a circle the fragments are as many as the cuts. The last one runs over the origin, so its
    // start is greater than its end: bases 90 to 91 and 1 to 6 make 8, and 40 + 43 + 8 gives the
    // full 91. EcoRI, which cuts once, is drawn as "*", and BamHI, which cuts twice, as "|".
    EXPECT_EQ(run.out, Lines({
                           "p1: 91 bp, circular, 3 cuts",
                           "   BamHI 6          BamHI 46    EcoRI 89",
                           "o--|----------------|-----------------*o",
                           " |' | ' |  ' | ' | ' | ' | ' | ' |  ' |",
                           " 1  10  20   30  40  50  60  70  80  91",
                           "`--------------------------------------'",
                           "",
                           "Fragments: 3",
                           "#   start     end  length  left   right",
                           "1       7      46      40  BamHI  BamHI",
                           "2      47      89      43  BamHI  EcoRI",
                           "3      90       6       8  EcoRI  BamHI",
                       }));
}

// EcoRI and BamHI cut lambda five times each and HindIII six times, so the limit of one drops them
// whole: their cuts leave the picture, the count in the heading and the fragment table. Only XhoI
// stays, and its two fragments, 33498 and 15004, add up to 48502.
TEST(KqMap, OnlyTheUniqueCutters) {
    kq::testing::TestFolder folder;
    const auto run = RunKq(
        {"map", "-e", "EcoRI,BamHI,HindIII,XhoI", "--max-cuts", "1", "--width", "40", kLambda});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Lines({
                           "gi|9626243|ref|NC_001416.1|: 48502 bp, linear, 1 cut",
                           "                           XhoI 33498",
                           "[--------------------------*-----------]",
                           " |  '   |   '   |   '   |   '   |   ' |",
                           " 1      10000   20000   30000     48502",
                           "",
                           "Fragments: 2",
                           "#   start     end  length  left   right",
                           "1       1   33498   33498  -      XhoI",
                           "2   33499   48502   15004  XhoI   -",
                       }));
}

TEST(KqMap, TheCutsLimitsCountSitesAsKqSitesDoes) {
    // One BaeI site, which cuts on both sides of it: two cuts, one site.
    kq::testing::TestFolder folder;
    // The 11 bases in the middle are the site, and the 30 on each side leave room for both cuts:
    // 30 + 11 + 30 = 71.
    const std::string record =
        ">r\n" + std::string(30, 'a') + "acaaaagtacc" + std::string(30, 'a') + "\n";
    const auto run = RunKq({"map", "-e", "BaeI", "--max-cuts", "1", "--width", "40"}, record);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "r: 71 bp, linear, 2 cuts");
    // The opposite limit on the same record. If cuts were counted instead of sites, the run above
    // would show 0 cuts and this one 2.
    const auto none = RunKq({"map", "-e", "BaeI", "--min-cuts", "2", "--width", "40"}, record);
    EXPECT_EQ(none.out.substr(0, none.out.find('\n')), "r: 71 bp, linear, 0 cuts");
}

// A wrong command line ends with exit code 2, the exact message on standard error and nothing on
// standard output. Width 39 is one below the lowest allowed, and "EcoR1" has the digit one in
// place of the letter I.
TEST(KqMap, WrongCommandLines) {
    kq::testing::TestFolder folder;
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases{
        {{"map", "-e", "EcoRI", "--width", "39", kLambda},
         "kq map: --width takes a whole number from 40 to 100000, not '39'\n"
         "Try 'kq map --help'.\n"},
        {{"map", "-e", "EcoR1", kLambda},
         "kq map: unknown enzyme 'EcoR1' (did you mean EcoRI, EcoRV, Eco31I?)\n"
         "Try 'kq map --help'.\n"},
        {{"map", kLambda},
         "kq map: no enzymes chosen: use -e, -s, --enzyme-file, --commercial, --supplier or "
         "--all\nTry 'kq map --help'.\n"},
        {{"map", "-s", "GAAXTC", kLambda},
         "kq map: not a recognition site: 'GAAXTC' (letters A C G T R Y S W K M B D H V N)\n"
         "Try 'kq map --help'.\n"},
    };
    for (const Case& c : cases) {
        const auto run = RunKq(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args[2];
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

TEST(KqMap, TheSameMapForAnyThreadsAndBlocks) {
    // Two records of several megabytes each, so that sites fall across the
    // pipeline's blocks; the second circular by its header.
    kq::testing::TestFolder folder;
    // A fixed seed and a plain remainder give the same bases with any standard library; the
    // results of std::uniform_int_distribution may differ between them.
    std::mt19937 random(11);
    std::string fasta;
    for (const char* header : {">first", ">second circular"}) {
        fasta += std::string(header) + "\n";
        // 60000 lines of 70 bases make the 4200000 bp looked for below.
        for (int line = 0; line < 60000; ++line) {
            for (int i = 0; i < 70; ++i) fasta += "acgt"[random() % 4];
            fasta += "\n";
        }
    }
    kq::testing::WriteBytes("two.fa", fasta);
    // The sites differ in how often they occur by chance: GANTC about once in 256 bases, the
    // six-base sites once in 4096, NotI once in 65536.
    const std::vector<std::string> common{
        "map", "-q", "-e", "EcoRI,BamHI,NotI,BglII", "-s", "GANTC", "--width", "120", "two.fa"};
    // Works on a copy of the common arguments, so the -j of one run does not reach the next.
    auto with = [&](const char* threads) {
        std::vector<std::string> args = common;
        args.insert(args.end(), {"-j", threads});
        return RunKq(args);
    };
    const auto one = with("1");
    ASSERT_EQ(one.exitCode, 0) << one.err;
    // Equal outputs alone could both be wrong, so this first checks that the second record was
    // read to its full length and taken as circular.
    EXPECT_NE(one.out.find("second: 4200000 bp, circular"), std::string::npos);
    EXPECT_EQ(with("8").out, one.out);
}

}  // namespace
}  // namespace kq::cli
