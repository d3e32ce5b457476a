/*
 * Checks the path helpers on fixed strings and the folder listing on real files in a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "render_rows.h"
#include "testing/temp_folder.h"
#include "tv/dialogs/file_names.h"

namespace tv {
namespace {

// Joined paths come out normalised: "." and doubled slashes vanish, and ".." climbs but stops at
// the root, so "/a" with "../../.." gives "/". An absolute name replaces the folder.
TEST(FileNames, JoinAndParent) {
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"/a/b", "c.res", "/a/b/c.res"}, {"/", "c.res", "/c.res"}, {"/a/b", "../c", "/a/c"},
        {"/a", "../../..", "/"},         {"/a/b", "/x/y", "/x/y"}, {"/a/b", "", "/a/b"},
        {"/a/b/", "./c//d", "/a/b/c/d"},
    };
    for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.path) << c.name;
    EXPECT_EQ(ParentFolder("/a/b"), "/a");
    EXPECT_EQ(ParentFolder("/a"), "/");
    // The root is its own parent, so repeated climbing ends there.
    EXPECT_EQ(ParentFolder("/"), "/");
    EXPECT_EQ(BaseName("/a/b.res"), "b.res");
}

// The pattern's extension is added only if the last part of the typed name has no dot:
// "sub.d/run1" gains ".res", while "run1." stays as typed. An extension holding a wildcard, as in
// "*.r?s", adds nothing, and the pattern's own folder is ignored.
TEST(FileNames, ExtensionCompletion) {
    struct Case {
        const char* typed;
        const char* pattern;
        const char* path;
    } cases[] = {
        {"run1", "*.res", "/r/run1.res"},
        {"run1.txt", "*.res", "/r/run1.txt"},
        {"run1.", "*.res", "/r/run1."},
        {"run1", "*", "/r/run1"},
        {"run1", "*.*", "/r/run1"},
        {"sub.d/run1", "*.res", "/r/sub.d/run1.res"},
        {"/abs/x", "dir/*.prt", "/abs/x.prt"},
        {"x", "*.r?s", "/r/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompleteFileName("/r", c.typed, c.pattern), c.path) << c.typed;
    EXPECT_TRUE(HasWildcard("*.prt"));
    EXPECT_TRUE(HasWildcard("a?"));
    EXPECT_FALSE(HasWildcard("a.prt"));
}

TEST(FileNames, SplitWildcard) {
    std::string folder, pattern;
    SplitWildcard("/cur", "*.res", folder, pattern);
    EXPECT_EQ(folder, "/cur");
    EXPECT_EQ(pattern, "*.res");
    SplitWildcard("/cur", "db/*.prt", folder, pattern);
    EXPECT_EQ(folder, "/cur/db");
    EXPECT_EQ(pattern, "*.prt");
    // With nothing after the last slash, the pattern falls back to "*".
    SplitWildcard("/cur", "/x/", folder, pattern);
    EXPECT_EQ(folder, "/x");
    EXPECT_EQ(pattern, "*");
}

TEST(FileNames, ListFolderFilesThenFolders) {
    kq::testing::TempFolder temp;
    const std::filesystem::path dir = temp.Path().string();
    std::filesystem::create_directories(dir / "sub");
    // A folder matching the pattern must still be listed among the folders.
    std::filesystem::create_directories(dir / "dir.res");
    for (const char* n : {"b.res", "a.res", ".h.res", "c.txt", "x.RES"})
        std::ofstream(dir / n) << "x";
    auto list = ListFolder(dir.string(), "*.res");
    // The pattern filters files only, case-sensitively, so "x.RES" drops out but "sub" stays.
    // Folders report size 0.
    std::vector<TFileListEntry> want = {{".h.res", false, 1}, {"a.res", false, 1},
                                        {"b.res", false, 1},  {"..", true, 0},
                                        {"dir.res", true, 0}, {"sub", true, 0}};
    EXPECT_EQ(list, want);
    // A missing folder still offers "..", a way back up.
    auto none = ListFolder((dir / "missing").string(), "*.res");
    EXPECT_EQ(none, (std::vector<TFileListEntry>{{"..", true}}));
}

}  // namespace
}  // namespace tv
