// fasta2prt: the conversion rule on every kind of line, independence of the
// block cuts, and the program's files, reports and exit codes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fasta2prt/fasta_converter.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"
#include "tool_test_support.h"

namespace kq::tools {
namespace {

using kq::testing::ReadBytes;
using kq::testing::TestFolder;
using kq::testing::WriteBytes;
using testing::RunTool;

struct Converted {
    std::string sequence;
    std::vector<ForeignRun> runs;
};

Converted ConvertInPieces(std::string_view fasta, std::size_t cut1, std::size_t cut2) {
    Converted c;
    FastaConverter converter([&](const ForeignRun& run) { c.runs.push_back(run); });
    const auto bytes = [&](std::size_t from, std::size_t to) {
        return std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(fasta.data()) + from, to - from);
    };
    converter.Feed(bytes(0, cut1), c.sequence);
    converter.Feed(bytes(cut1, cut2), c.sequence);
    converter.Feed(bytes(cut2, fasta.size()), c.sequence);
    converter.Finish();
    EXPECT_EQ(converter.Length(), static_cast<std::int64_t>(c.sequence.size()));
    return c;
}

struct Case {
    const char* what;
    std::string fasta;
    std::string sequence;
    std::vector<ForeignRun> runs;
};

TEST(FastaConverter, RuleForEveryKindOfLine) {
    const Case cases[] = {
        {"header and two lines", ">lambda\nGGGCGG\nacgt\n", "gggcggacgt", {}},
        {"CR LF and blank lines", ">h\r\nAC GT\r\n\r\n\tTT\r\n", "acgttt", {}},
        {"lone CR line ends", ">h\rAC\rGT\r", "acgt", {}},
        {"comment line", ";old style\nACGT", "acgt", {}},
        {"records are joined", ">one\nAAA\n>two\nCCC\n", "aaaccc", {}},
        {"no header, no last line end", "ACGT", "acgt", {}},
        {"header only", ">only a header", "", {}},
        {"empty", "", "", {}},
        {"ambiguity codes kept and reported", ">h\nACRYT\n", "acryt", {{3, 3, 'r'}, {4, 4, 'y'}}},
        {"a run across lines is reported once", ">h\nANNN\nNNT\n", "annnnnt", {{2, 6, 'n'}}},
        {"other bytes",
         "a-c*\n12\n",
         "a-c*12",
         {{2, 2, '-'}, {4, 4, '*'}, {5, 5, '1'}, {6, 6, '2'}}},
        {"a header sign inside a line is a byte", "ac>gt\n", "ac>gt", {{3, 3, '>'}}},
        {"end-of-file mark", "acgt\x1a\n", "acgt\x1a", {{5, 5, 26}}},
        {"runs of different letters", "nnxx", "nnxx", {{1, 2, 'n'}, {3, 4, 'x'}}},
    };
    for (const Case& c : cases) {
        // Every way of cutting the input into three blocks gives one result.
        for (std::size_t a = 0; a <= c.fasta.size(); ++a) {
            for (std::size_t b = a; b <= c.fasta.size(); ++b) {
                const Converted got = ConvertInPieces(c.fasta, a, b);
                ASSERT_EQ(got.sequence, c.sequence) << c.what << " cut " << a << "," << b;
                ASSERT_EQ(got.runs, c.runs) << c.what << " cut " << a << "," << b;
            }
        }
    }
}

TEST(FastaConverter, RunsAreDescribedByPosition) {
    EXPECT_EQ(DescribeRun({12, 12, 'n'}), "position 12: n");
    EXPECT_EQ(DescribeRun({100, 199, 'n'}), "positions 100-199: n");
    EXPECT_EQ(DescribeRun({7, 7, 26}), "position 7: byte 26");
    EXPECT_EQ(DescribeRun({7, 7, 200}), "position 7: byte 200");
}

TEST(Fasta2prt, ConvertsAFileAndReportsForeignLetters) {
    TestFolder folder;
    WriteBytes("in.fasta", ">x\r\nGAATTC\r\nNNAC\r\n");
    const auto run = RunTool(std::string(KQ_FASTA2PRT) + " in.fasta out.prt");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadBytes("out.prt"), "gaattcnnac");
    EXPECT_EQ(run.errors,
              "fasta2prt: in.fasta: positions 7-8: n\n"
              "fasta2prt: in.fasta: 2 of 10 positions are not a, c, g or t\n");
}

TEST(Fasta2prt, CleanInputSaysNothingAndPipesWork) {
    TestFolder folder;
    WriteBytes("in.fasta", ">x\nACGT\n");
    const auto run = RunTool(std::string("cat in.fasta | ") + KQ_FASTA2PRT + " - - > out.prt");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(ReadBytes("out.prt"), "acgt");
}

TEST(Fasta2prt, FailuresHaveNonZeroExitCodes) {
    TestFolder folder;
    std::filesystem::create_directory("folder");
    WriteBytes("in.fasta", ">x\nACGT\n");
    struct {
        std::string args;
        int exitCode;
        std::string errors;
    } const cases[] = {
        {"missing.fasta out.prt", 2, "Runtime error 2: file not found: missing.fasta\n"},
        {"folder out.prt", 5, "Runtime error 5: access denied: folder\n"},
        {"in.fasta no/such/out.prt", 3, "Runtime error 3: path not found: no/such/out.prt\n"},
        {"in.fasta /dev/full", 101, "Runtime error 101: disk write error: /dev/full\n"},
        {"in.fasta in.fasta", 1, "fasta2prt: in.fasta: the output would overwrite the input\n"},
        {"in.fasta", 1,
         "fasta2prt: usage: fasta2prt INPUT OUTPUT   (\"-\" is standard input or output)\n"},
    };
    for (const auto& c : cases) {
        const auto run = RunTool(std::string(KQ_FASTA2PRT) + " " + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_EQ(run.errors, c.errors) << c.args;
    }
    EXPECT_EQ(ReadBytes("in.fasta"), ">x\nACGT\n");
    EXPECT_FALSE(std::filesystem::exists("out.prt"));
}

}  // namespace
}  // namespace kq::tools
