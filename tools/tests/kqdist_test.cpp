// kqdist: the enzyme table, the info text and the files it writes.

#include <gtest/gtest.h>

#include <string>

#include "kqdist/enzymes.h"
#include "kqdist/info_text.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"
#include "tool_test_support.h"

namespace kq::tools {
namespace {

using kq::testing::ReadBytes;
using kq::testing::TestFolder;
using kq::testing::WriteBytes;
using testing::RunTool;

// The input mixes CRLF and LF endings with a comment line and a blank one. Exact comparison of the
// sites means a carriage return left on a line would fail the test.
TEST(Enzymes, TableLinesGiveNameAndSite) {
    const EnzymeTable t = ParseEnzymes("# name\tsite\r\nEcoRI\tgaattc\r\n\r\nNotI\tgcggccgc\n");
    ASSERT_EQ(t.error, "");
    ASSERT_EQ(t.enzymes.size(), 2u);
    EXPECT_EQ(t.enzymes[0].name, "EcoRI");
    EXPECT_EQ(t.enzymes[0].site, "gaattc");
    EXPECT_EQ(t.enzymes[1].site, "gcggccgc");
}

// Messages count lines from 1, and an empty name is reported as a bad name rather than as a
// missing field.
TEST(Enzymes, FaultyTablesAreRefusedWhole) {
    struct {
        const char* text;
        const char* error;
    } const cases[] = {
        {"EcoRI gaattc\n", "line 1: no tab between name and site"},
        {"EcoRI\tgaattc\nBad/Name\tacgt\n", "line 2: bad name \"Bad/Name\""},
        {"EcoRI\tGAATTC\n", "line 1: site of EcoRI is not a, c, g, t"},
        {"EcoRI\tgaattc\nEcoRI\tgaattc\n", "line 2: EcoRI given twice"},
        {"\tacgt\n", "line 1: bad name \"\""},
    };
    for (const auto& c : cases) {
        const EnzymeTable t = ParseEnzymes(c.text);
        EXPECT_EQ(t.error, c.error) << c.text;
        // The second and fourth cases open with a valid EcoRI line, so a later fault must also
        // discard entries already accepted.
        EXPECT_TRUE(t.enzymes.empty());
    }
}

TEST(InfoText, ResidueAndCodonTablesFromTheEngineTables) {
    // Each base is swapped for its complement without reversing the order: t to A, a to U, c to G
    // turns tac into AUG.
    EXPECT_EQ(MessengerCodon("tac"), "AUG");
    EXPECT_EQ(MessengerCodon("cga"), "GCU");
    const auto lines = InfoLines();
    // Matches whole lines, so the column spacing in the expected strings is part of the check.
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("  No  Code  Abbr.  Name           Mass (g/mol)"));
    EXPECT_TRUE(has("   1  A     ala    alanine                  89"));
    EXPECT_TRUE(has("  21  |     ---    <stop codon>              0"));
    EXPECT_TRUE(has("  tac      AUG         M     methionine"));
    EXPECT_TRUE(has("  att      UAA         |     <stop codon>"));
    EXPECT_TRUE(has("  methionine     met   tac"));
    // Line length is counted in bytes, and 78 itself is still allowed.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 78u) << line;
}

TEST(Kqdist, WritesDefaultOptionsSitesAndCrLfText) {
    TestFolder folder;
    std::filesystem::create_directories("options");
    std::filesystem::create_directories("database");
    WriteBytes("enzymes.tsv", "# name\tsite\nEcoRI\tgaattc\nBamHI\tggatcc\nNotI\tgcggccgc\n");
    WriteBytes("readme.src", "Line one\nLine two\n\nlast");
    const std::string tool = KQ_KQDIST;
    EXPECT_EQ(RunTool(tool + " options options").exitCode, 0);
    EXPECT_EQ(ReadBytes("options/options"), "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n");
    EXPECT_EQ(ReadBytes("options/advopt"), "0\r\n0\r\n0\r\n0\r\n0\r\n");
    // Only two enzymes are named, yet NotI.rs is expected as well: site files cover unselected
    // table entries, while rslist holds just the names given.
    EXPECT_EQ(RunTool(tool + " sites enzymes.tsv database EcoRI BamHI").exitCode, 0);
    EXPECT_EQ(ReadBytes("database/EcoRI.rs"), "gaattc\r\n");
    EXPECT_EQ(ReadBytes("database/NotI.rs"), "gcggccgc\r\n");
    EXPECT_EQ(ReadBytes("database/rslist"), "EcoRI\r\nBamHI\r\n");
    EXPECT_EQ(RunTool(tool + " text readme.src readme.txt").exitCode, 0);
    // The source's last line has no newline, but the output ends it with CRLF; the blank line
    // survives.
    EXPECT_EQ(ReadBytes("readme.txt"), "Line one\r\nLine two\r\n\r\nlast\r\n");
    const auto unknown = RunTool(tool + " sites enzymes.tsv database SpeI");
    EXPECT_EQ(unknown.exitCode, 1);
    // RunTool rewrites stderr.txt on each call, so this text comes from the SpeI run alone.
    EXPECT_EQ(unknown.errors, "kqdist: SpeI is not in enzymes.tsv\n");
    // The folder "missing" is never created here, and the resulting failure has its own exit code,
    // distinct from the 1 for an unknown enzyme.
    EXPECT_EQ(RunTool(tool + " info missing/info.txt").exitCode, 3);
}

}  // namespace
}  // namespace kq::tools
