// kq sites, kq digest and kq enzymes run as a user runs them: exact output
// for a small fixture, the command-line errors, the pipeline's blocks
// against the restriction library's whole-record scan, and the same bytes
// for every thread count.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kq_process.h"
#include "restriction/cuts.h"
#include "restriction/digest.h"
#include "restriction/enzyme_table.h"
#include "restriction/site_scanner.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace kq::cli {
namespace {

using testing::RunKq;

// p1 is circular by its header: EcoRI across the origin, BamHI, FokI on
// both strands. p2 is linear, with an N inside one EcoRI site.
constexpr const char* kFixture =
    ">p1 some plasmid circular\n"
    "ATTCccGGATCCccGGATGccccccCATCCaaaGA\n"
    ">p2 topology=linear\n"
    "acgtGAATTCnnGAATTCGAnTTC\n";

// A command line, without its input file, and the exact standard output it must give.
struct Expect {
    std::vector<std::string> args;
    std::string out;
};

class FixtureOutput : public ::testing::TestWithParam<Expect> {};

TEST_P(FixtureOutput, IsExactly) {
    kq::testing::TestFolder folder;
    kq::testing::WriteBytes("f.fa", kFixture);
    std::vector<std::string> args = GetParam().args;
    // The file name goes last on each command line. kq enzymes gets it too, as one more word
    // beside its name patterns, and its rows must come out unchanged by it.
    args.push_back("f.fa");
    const auto run = RunKq(args);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, GetParam().out);
}

// p1 has 35 bases. Its EcoRI site starts at base 34, runs over the origin and ends at base 4; the
// bottom cut, 33 + 5 = 38, wraps to 3. BED rows do not wrap: the same site is 33 to 39, and the
// single BamHI fragment is 7 to 42. FokI cuts beyond its site, at 19 + 9 = 28 on top and 19 + 13 =
// 32 below, so the overhang is bases 29 to 32, CCAA. With --max-cuts 1, p2 drops out, since EcoRI
// cuts it twice.
INSTANTIATE_TEST_SUITE_P(
    Restriction, FixtureOutput,
    ::testing::Values(
        Expect{{"sites", "-e", "ecori,BamHI,FokI", "--format", "tsv"},
               "record\tenzyme\tsite\tstart\tend\tstrand\tcut_top\tcut_bottom\n"
               "p1\tBamHI\tGGATCC\t7\t12\t+\t7\t11\n"
               "p1\tFokI\tGGATG\t15\t19\t+\t28\t32\n"
               "p1\tFokI\tGGATG\t26\t30\t-\t12\t16\n"
               "p1\tEcoRI\tGAATTC\t34\t4\t+\t34\t3\n"
               "p2\tEcoRI\tGAATTC\t5\t10\t+\t5\t9\n"
               "p2\tEcoRI\tGAATTC\t13\t18\t+\t13\t17\n"},
        Expect{{"sites", "-e", "EcoRI", "--format", "bed"},
               "p1\t33\t39\tEcoRI\t.\t+\n"
               "p2\t4\t10\tEcoRI\t.\t+\n"
               "p2\t12\t18\tEcoRI\t.\t+\n"},
        // A typed site: N in it takes the sequence's n; R does not.
        // Typed sites, not palindromic: GAATTC is GANTTC on strand + and its
        // reverse complement GAANTC on strand -. N takes the n; R does not.
        Expect{{"sites", "-s", "GANTTC,GARTTC", "--format", "tsv", "--circular"},
               "record\tenzyme\tsite\tstart\tend\tstrand\tcut_top\tcut_bottom\n"
               "p1\tGANTTC\tGANTTC\t34\t4\t+\t.\t.\n"
               "p1\tGANTTC\tGANTTC\t34\t4\t-\t.\t.\n"
               "p1\tGARTTC\tGARTTC\t34\t4\t+\t.\t.\n"
               "p1\tGARTTC\tGARTTC\t34\t4\t-\t.\t.\n"
               "p2\tGANTTC\tGANTTC\t5\t10\t+\t.\t.\n"
               "p2\tGANTTC\tGANTTC\t5\t10\t-\t.\t.\n"
               "p2\tGARTTC\tGARTTC\t5\t10\t+\t.\t.\n"
               "p2\tGARTTC\tGARTTC\t5\t10\t-\t.\t.\n"
               "p2\tGANTTC\tGANTTC\t13\t18\t+\t.\t.\n"
               "p2\tGANTTC\tGANTTC\t13\t18\t-\t.\t.\n"
               "p2\tGARTTC\tGARTTC\t13\t18\t+\t.\t.\n"
               "p2\tGARTTC\tGARTTC\t13\t18\t-\t.\t.\n"
               "p2\tGANTTC\tGANTTC\t19\t24\t+\t.\t.\n"},
        Expect{{"sites", "-e", "EcoRI", "--max-cuts", "1", "--format", "tsv"},
               "record\tenzyme\tsite\tstart\tend\tstrand\tcut_top\tcut_bottom\n"
               "p1\tEcoRI\tGAATTC\t34\t4\t+\t34\t3\n"},
        Expect{{"sites", "-e", "BamHI"},
               "record        enzyme      site               start         end  strand  cut_top     cut_bottom\n"
               "p1            BamHI       GGATCC                 7          12  +       7           11\n"},
        Expect{{"digest", "-e", "EcoRI,BamHI", "--format", "tsv"},
               "record\tstart\tend\tlength\tleft\tright\tleft_overhang\tright_overhang\n"
               "p1\t8\t34\t27\tBamHI\tEcoRI\t5'GATC\t5'AATT\n"
               "p1\t35\t7\t8\tEcoRI\tBamHI\t5'AATT\t5'GATC\n"
               "p2\t1\t5\t5\t.\tEcoRI\t.\t5'AATT\n"
               "p2\t6\t13\t8\tEcoRI\tEcoRI\t5'AATT\t5'AATT\n"
               "p2\t14\t24\t11\tEcoRI\t.\t5'AATT\t.\n"},
        // FokI's overhangs lie outside its site; by length, longest first.
        Expect{{"digest", "-e", "FokI", "--by-length", "--format", "tsv"},
               "record\tstart\tend\tlength\tleft\tright\tleft_overhang\tright_overhang\n"
               "p1\t29\t12\t19\tFokI\tFokI\t5'CCAA\t5'CCGG\n"
               "p1\t13\t28\t16\tFokI\tFokI\t5'CCGG\t5'CCAA\n"
               "p2\t1\t24\t24\t.\t.\t.\t.\n"},
        Expect{{"digest", "-e", "BamHI", "--format", "bed"},
               "p1\t7\t42\tBamHI-BamHI\t.\t.\n"
               "p2\t0\t24\t.-.\t.\t.\n"},
        Expect{{"enzymes", "EcoRI", "BAE?", "--format", "tsv"},
               "name\tsite\tlength\tcut_top\tcut_bottom\tend\toverhang\tsuppliers\n"
               "BaeI\tACNNNNGTAYC\t11\t-10,23\t-15,18\t3'\t5\tN\n"
               "EcoRI\tGAATTC\t6\t1\t5\t5'\t4\tBCIJKMNOQRSVXY\n"},
        Expect{{"enzymes", "--supplier", "E", "--format", "json", "D*"},
               "[\n{\"name\":\"DpnI\",\"site\":\"GATC\",\"length\":4,\"cut_top\":\"2\","
               "\"cut_bottom\":\"2\",\"end\":\"blunt\",\"overhang\":0,\"suppliers\":\"BEKMNOQRSX\"}\n]\n"}));

// A command line that must fail, its exit code and a piece of text that standard error must hold.
// The code is 2 for a mistake in the arguments and 1 for an input file that is missing. args is
// run as it stands, so each case names its own input file.
struct Wrong {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
};

class CommandLineErrors : public ::testing::TestWithParam<Wrong> {};

TEST_P(CommandLineErrors, SayWhatIsWrong) {
    kq::testing::TestFolder folder;
    kq::testing::WriteBytes("f.fa", kFixture);
    const auto run = RunKq(GetParam().args);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_NE(run.err.find(GetParam().err), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Restriction, CommandLineErrors,
    ::testing::Values(
        Wrong{{"sites", "-e", "EcoR1", "f.fa"}, 2,
              "kq sites: unknown enzyme 'EcoR1' (did you mean EcoRI, EcoRV, Eco31I?)\n"},
        Wrong{{"sites", "-s", "GAXTC", "f.fa"}, 2, "not a recognition site: 'GAXTC'"},
        Wrong{{"sites", "f.fa"}, 2, "no enzymes chosen"},
        Wrong{{"sites", "--supplier", "Z", "f.fa"}, 2, "unknown supplier 'Z'"},
        Wrong{{"sites", "--enzyme-file", "missing.txt", "f.fa"}, 1, "missing.txt"},
        Wrong{{"digest", "-s", "GANTC", "f.fa"}, 2, "GANTC has no known cut"},
        Wrong{{"digest", "-e", "EcoRI", "missing.fa"}, 1, "missing.fa"}));

// names.txt has a comment, an empty line, a lower-case name and a name with spaces around it.
// Record a is circular by its header and has 16 bases: GAA at 14 to 16 joins TTC at 1 to 3, which
// gives the EcoRI row 13 to 19. Record b has the same two ends but is linear, so it must give no
// row.
TEST(SitesCommand, NamesFromAFileAndCircularHeaders) {
    kq::testing::TestFolder folder;
    kq::testing::WriteBytes("names.txt", "# my enzymes\n\necori\n  BamHI  \n");
    kq::testing::WriteBytes("f.fa", ">a [topology=circular]\nTTCaaGGATCCaaGAA\n>b\nTTCaaGAA\n");
    const auto run = RunKq({"sites", "--enzyme-file", "names.txt", "--format", "bed", "f.fa"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "a\t5\t11\tBamHI\t.\t+\na\t13\t19\tEcoRI\t.\t+\n");
}

// About one letter in 17 is n. The C++ standard fixes the numbers mt19937 gives for a seed, but
// not those of the library's distributions; with a plain % the same length and seed give the same
// sequence everywhere.
std::string RandomRecord(std::size_t length, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(length, 'a');
    for (char& c : s) c = "acgtacgtacgtacgtn"[rng() % 17];
    return s;
}

std::string Fasta(const std::string& id, const std::string& sequence) {
    std::string text = ">" + id + "\n";
    for (std::size_t i = 0; i < sequence.size(); i += 70) text += sequence.substr(i, 70) + "\n";
    return text;
}

// ExpectedSites numbers its sites in this order, and -e gets the same list. Each name must be in
// the enzyme table, because ExpectedSites dereferences the lookup without a check.
const std::vector<std::string> kMixed = {"EcoRI", "FokI", "BaeI", "AcuI", "BglI", "HinfI", "MspJI"};

// What kq sites must print for one record: the library's whole-record scan.
std::string ExpectedSites(const std::string& id, const std::string& sequence, bool circular) {
    // The two vectors run in parallel: the scanner reports a hit by its index in sites, and the
    // same index finds the enzyme.
    std::vector<restriction::Enzyme> enzymes;
    std::vector<std::string> sites;
    for (const auto& name : kMixed) {
        enzymes.push_back(*restriction::FindEnzyme(name));
        sites.push_back(enzymes.back().site);
    }
    const restriction::SiteScanner scanner(sites);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sequence.data());
    std::string out;
    const std::uint64_t length = sequence.size();
    for (const auto& hit : scanner.ScanRecord({bytes, sequence.size()}, circular)) {
        const auto& e = enzymes[hit.site];
        const auto cuts = restriction::CutsOfHit(e, e.site.size(), hit, length, circular);
        // An enzyme without a known cut prints one dot in each column. One that cuts on both sides
        // of its site, such as BaeI, prints two positions joined by a comma.
        std::string top = cuts.count ? "" : ".", bottom = cuts.count ? "" : ".";
        for (int i = 0; i < cuts.count; ++i) {
            top += (i ? "," : "") + std::to_string(cuts.cuts[static_cast<std::size_t>(i)].top);
            bottom += (i ? "," : "") + std::to_string(cuts.cuts[static_cast<std::size_t>(i)].bottom);
        }
        // hit.start counts from 0, so start plus site length is the last base counted from 1. On a
        // circular record it can pass the end: with 35 bases, a site of 6 at 33 gives 39, printed
        // as 4. An end equal to the length stays as it is.
        std::uint64_t end = hit.start + e.site.size();
        if (end > length)
            end -= length;
        out += id + "\t" + e.name + "\t" + e.site + "\t" + std::to_string(hit.start + 1) + "\t" +
               std::to_string(end) + "\t" + (hit.strand == restriction::Strand::Forward ? "+" : "-") +
               "\t" + top + "\t" + bottom + "\n";
    }
    return out;
}

// The first line where two long outputs differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t line = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
    return "got  " + a.substr(line, a.find('\n', line) - line) + "\nwant " +
           b.substr(line, b.find('\n', line) - line);
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ",") + n;
    return text;
}

// A record of three blocks and more, with sites (and cuts before and after
// them) across every block boundary: the pipeline's rows equal the
// whole-record scan, and the digest's fragments tile the record.
TEST(SitesCommand, BlocksOfALongRecordGiveTheWholeRecordScan) {
    kq::testing::TestFolder folder;
    const std::string sequence = RandomRecord(3'500'000, 11);
    kq::testing::WriteBytes("long.fa", Fasta("long", sequence));
    for (const bool circular : {false, true}) {
        std::vector<std::string> args = {"sites", "-e", Joined(kMixed), "--format", "tsv", "-j", "4",
                                         "long.fa"};
        if (circular)
            args.push_back("--circular");
        const auto run = RunKq(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string header = "record\tenzyme\tsite\tstart\tend\tstrand\tcut_top\tcut_bottom\n";
        const std::string want = header + ExpectedSites("long", sequence, circular);
        // EXPECT_EQ would print both texts, each megabytes long, on a mismatch. FirstDifference
        // runs only when the check fails.
        EXPECT_TRUE(run.out == want) << (circular ? "circular\n" : "linear\n")
                                     << FirstDifference(run.out, want);
    }
}

// Reads the rows of kq digest back and checks that they cover the record once: each fragment
// starts where the one before it ended, and the lengths add up to the record's length.
TEST(DigestCommand, FragmentsTileTheRecordWithTheirOverhangLetters) {
    kq::testing::TestFolder folder;
    const std::string sequence = RandomRecord(2'600'000, 12);
    kq::testing::WriteBytes("long.fa", Fasta("long", sequence));
    for (const bool circular : {false, true}) {
        std::vector<std::string> args = {"digest", "-e", "FokI,BaeI,EcoRI", "--format", "tsv", "-j", "3",
                                         "long.fa"};
        if (circular)
            args.push_back("--circular");
        const auto run = RunKq(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::uint64_t total = 0, next = 1, rows = 0;
        std::size_t at = run.out.find('\n') + 1;
        while (at < run.out.size()) {
            const std::size_t end = run.out.find('\n', at);
            std::vector<std::string> f;
            std::size_t from = at;
            // The search for a tab may run on into the next row or find nothing. Both give a
            // position not below end, which stops the loop and leaves the last field to the push
            // after it.
            for (std::size_t tab; (tab = run.out.find('\t', from)) < end; from = tab + 1)
                f.push_back(run.out.substr(from, tab - from));
            f.push_back(run.out.substr(from, end - from));
            ASSERT_EQ(f.size(), 8u);
            // A linear record's first fragment must start at base 1. On a circular record the
            // first row may start after any cut, so it is taken as it is and the later rows are
            // checked against next. rows counts in both cases.
            if (rows++ > 0 || !circular) {
                EXPECT_EQ(std::stoull(f[1]), next) << "fragments follow each other";
            }
            // The modulo steps over the origin: with 35 bases, an end of 34 gives 35 and an end of
            // 35 gives 1.
            next = std::stoull(f[2]) % sequence.size() + 1;
            total += std::stoull(f[3]);
            // The right end's overhang letters are the record's bases after the cut.
            if (f[7] != "." && f[7] != "blunt") {
                const std::string letters = f[7].substr(2);
                std::string bases;
                const std::uint64_t cut = std::stoull(f[2]);
                const bool fivePrime = f[7][0] == '5';
                for (std::size_t k = 0; k < letters.size(); ++k) {
                    // cut is the number of bases before the cut, so as an index from 0 it is the
                    // first base after it. A 5' overhang is read from there on; a 3' overhang is
                    // the bases just before the cut. In the fixture's p1 the EcoRI cut at 34 gives
                    // indices 34, 35, 36 and 37, which wrap to 34, 0, 1 and 2: AATT.
                    const std::uint64_t q = fivePrime ? cut + k : cut - letters.size() + k;
                    bases += static_cast<char>(std::toupper(sequence[q % sequence.size()]));
                }
                EXPECT_EQ(letters, bases) << "fragment ending at " << cut;
            }
            at = end + 1;
        }
        EXPECT_EQ(total, sequence.size());
        // A single uncut fragment would also add up to the whole length; this makes sure that
        // there were many cuts to check.
        EXPECT_GT(rows, 1000u);
    }
}

TEST(RestrictionCommands, SameBytesForEveryThreadCount) {
    kq::testing::TestFolder folder;
    std::string many;
    // Lengths run from 200 to 7193 bases, and every third record, from r0 on, is circular by its
    // header. The record's number is its seed, so the sequences differ but stay the same from run
    // to run.
    for (int i = 0; i < 1000; ++i)
        many += Fasta("r" + std::to_string(i) + (i % 3 ? "" : " circular"),
                      RandomRecord(200 + static_cast<std::size_t>(i) * 7, static_cast<unsigned>(i)));
    many += Fasta("long", RandomRecord(2'300'000, 5));
    kq::testing::WriteBytes("many.fa", many);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"sites", "-e", Joined(kMixed)},
          std::vector<std::string>{"sites", "--supplier", "N", "--min-cuts", "3"},
          std::vector<std::string>{"digest", "-e", "FokI,BaeI,HinfI", "--by-length"}}) {
        std::string first;
        for (const char* threads : {"1", "8"}) {
            std::vector<std::string> args = command;
            args.insert(args.end(), {"--format", "tsv", "-j", threads, "many.fa"});
            const auto run = RunKq(args);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            if (first.empty())
                first = run.out;
            else
                EXPECT_TRUE(run.out == first) << command[0] << " " << command[2];
        }
        // Two empty outputs would also be equal, so the output must have some size.
        EXPECT_GT(first.size(), 10000u);
    }
}

}  // namespace
}  // namespace kq::cli
