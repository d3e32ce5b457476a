// The directory search: "*.ext" wildcards, every kind of entry, byte order.

#include "dos/directory_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace kq::dos {
namespace {

using testing::TestFolder;
using testing::WriteBytes;

TEST(Wildcard, ExtensionMatchesExactlyAndCaseCounts) {
    // A star may stand for nothing, so ".prt" matches, and a question mark stands for exactly one
    // character. "*.*" takes "noext" too, though it has no dot.
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } const cases[] = {
        {"lambda.prt", "*.prt", true},   {"LAMBDA.PRT", "*.prt", false},
        {"lambda.prt~", "*.prt", false}, {"a.b.prt", "*.prt", true},
        {".prt", "*.prt", true},         {"prt", "*.prt", false},
        {"lambda.prtx", "*.prt", false}, {"EcoRI.rs", "*.rs", true},
        {"anything", "*", true},         {"anything", "*.*", true},
        {"noext", "*.*", true},          {"a.res", "?.res", true},
        {"ab.res", "?.res", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    }
}

TEST(FindEntries, EveryMatchingEntrySortedByByteOrderFoldersSizeZero) {
    // TestFolder makes its folder the current one, so bare names land there and the pattern needs
    // no folder part.
    TestFolder folder;
    WriteBytes("lambda.prt", std::string(48502, 'a'));
    WriteBytes("B.prt", "gaattc\r\n");
    WriteBytes(".hidden.prt", "");
    WriteBytes("notes.txt", "x");
    WriteBytes("a.prt.bak", "x");
    std::filesystem::create_directory("dir.prt");
    const std::vector<DirEntry> found = FindEntries("*.prt");
    std::vector<std::string> names;
    for (const DirEntry& e : found) names.push_back(e.name);
    // Byte order puts "." (0x2E) before "B" (0x42) and capitals before small letters; a.prt.bak is
    // left out because the extension has to end the name.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden.prt", "B.prt", "dir.prt", "lambda.prt"}));
    // ASSERT rather than EXPECT: with a shorter list the indexing below would run past its end.
    ASSERT_EQ(found.size(), 4u);
    // Six letters plus CR and LF.
    EXPECT_EQ(found[1].size, 8);
    EXPECT_FALSE(found[1].isFolder);
    EXPECT_EQ(found[2].size, 0);
    EXPECT_TRUE(found[2].isFolder);
    EXPECT_EQ(found[3].size, 48502);
}

TEST(FindEntries, FolderPartSearchesThatFolderAndAMissingOneFindsNothing) {
    TestFolder folder;
    std::filesystem::create_directory("database");
    WriteBytes("database/EcoRI.rs", "gaattc\r\n");
    WriteBytes("top.rs", "x");
    const std::vector<DirEntry> found = FindEntries("database/*.rs");
    ASSERT_EQ(found.size(), 1u);
    // The name comes back without its folder part, and top.rs from the current folder stays out.
    EXPECT_EQ(found[0].name, "EcoRI.rs");
    EXPECT_TRUE(FindEntries("missing/*.rs").empty());
    // "*" never lists "." or "..".
    for (const DirEntry& e : FindEntries("*")) {
        EXPECT_NE(e.name, ".");
        EXPECT_NE(e.name, "..");
    }
}

}  // namespace
}  // namespace kq::dos
