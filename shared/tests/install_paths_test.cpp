// The installation root and its folder paths.

#include "shared/install_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/runtime_error.h"
#include "testing/file_bytes.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace kq {
namespace {

using kq::testing::ScopedEnv;
using kq::testing::TestFolder;
using kq::testing::WriteBytes;

TEST(InstallPaths, FolderPathsAreRootSlashNameUnchanged) {
    const InstallPaths p = MakeInstallPaths("/bio/ruziv");
    EXPECT_EQ(p.root, "/bio/ruziv");
    EXPECT_EQ(p.database, "/bio/ruziv/database");
    EXPECT_EQ(p.options, "/bio/ruziv/options");
    EXPECT_EQ(p.results, "/bio/ruziv/results");
    EXPECT_EQ(p.updates, "/bio/ruziv/updates");
    EXPECT_EQ(p.utils, "/bio/ruziv/utils");
    // The root is joined as it stands: a slash at its end is doubled, not merged, and the case of
    // letters is kept.
    EXPECT_EQ(MakeInstallPaths("/bio/ruziv/").results, "/bio/ruziv//results");
    EXPECT_EQ(MakeInstallPaths("Bio/Ruziv").results, "Bio/Ruziv/results");
    // An empty root still gets the slash, so the folders end up directly under the file system's
    // root.
    const InstallPaths empty = MakeInstallPaths("");
    EXPECT_EQ(empty.root, "");
    EXPECT_EQ(empty.database, "/database");
    EXPECT_EQ(empty.utils, "/utils");
}

TEST(InstallPaths, PathsAreCutAt79Characters) {
    const std::string root75(75, 'r');
    const InstallPaths p75 = MakeInstallPaths(root75);
    // 75 characters plus "/database" would be 84; the cut at 79 leaves room for four, "/dat".
    EXPECT_EQ(p75.database, root75 + "/dat");
    EXPECT_EQ(p75.options, root75 + "/opt");
    EXPECT_EQ(p75.utils, root75 + "/uti");
    const std::string root79(79, 'r');
    // A root of 79 characters leaves no room even for the slash, so the folder path equals the
    // root. A root of 90 is itself cut to 79 first.
    EXPECT_EQ(MakeInstallPaths(root79).results, root79);
    const InstallPaths p90 = MakeInstallPaths(std::string(90, 'r'));
    EXPECT_EQ(p90.root, root79);
    EXPECT_EQ(p90.database, root79);
    // The longest root that keeps "/database" whole: 70 + 9 = 79.
    const std::string root70(70, 'r');
    EXPECT_EQ(MakeInstallPaths(root70).database, root70 + "/database");
    EXPECT_EQ(MakeInstallPaths(root70).database.size(), 79u);
}

// Points the system drive at a "c" folder inside the temporary folder and clears KQD, so the tests
// do not depend on the machine's own settings. The "c" folder is not created here; each test makes
// it when it needs one.
class StartupFile : public ::testing::Test {
  protected:
    // Must stay the first member: members are built in order of declaration, and drive_ takes its
    // path from this one.
    TestFolder folder_;
    ScopedEnv drive_{"KQ_SYSTEM_DRIVE", (folder_.Path() / "c").string()};
    ScopedEnv kqd_{"KQD", std::nullopt};
};

TEST_F(StartupFile, KqdWinsOverTheStartupFile) {
    std::filesystem::create_directory("c");
    WriteBytes("c/autoexec.bat", "SET KQD=/from/file\r\n");
    // Replaces the cleared value of the fixture. The slash at its end is kept, which is why the
    // results path below has two.
    ScopedEnv kqd("KQD", "/from/env/");
    EXPECT_EQ(FindInstallRoot(), "/from/env/");
    EXPECT_EQ(LocateInstallation().results, "/from/env//results");
}

// "/opt/kq/ruziv" comes after another valid line, so the last one wins. The SET KQDX line after it
// shows that a longer variable name is not taken for KQD.
TEST_F(StartupFile, WithoutKqdTheLastSetKqdLineGivesTheRoot) {
    std::filesystem::create_directory("c");
    WriteBytes("c/autoexec.bat",
               "@ECHO OFF\r\nSET KQD=/first\r\nset kqd=/lower\r\n SET KQD=/indented\r\n"
               "SET KQD=/opt/kq/ruziv\r\nSET KQDX=/other\r\nPATH=C:\\DOS\r\n\x1a");
    EXPECT_EQ(FindInstallRoot(), "/opt/kq/ruziv");
    ScopedEnv empty("KQD", "");  // DOS has no empty variables: as unset
    EXPECT_EQ(FindInstallRoot(), "/opt/kq/ruziv");
}

TEST_F(StartupFile, NoLineNoFileOrNoDriveGivesTheEmptyRoot) {
    EXPECT_EQ(FindInstallRoot(), "");  // no "c" folder at all
    std::filesystem::create_directory("c");
    EXPECT_EQ(FindInstallRoot(), "");  // no start-up file
    // The file exists now but sets only KQ, a shorter name that must not match either.
    WriteBytes("c/autoexec.bat", "PATH=C:\\DOS\r\nSET KQ=/x\r\n");
    EXPECT_EQ(FindInstallRoot(), "");
    EXPECT_EQ(LocateInstallation().options, "/options");
}

TEST_F(StartupFile, StartupFileThatCannotBeReadFails) {
    // A directory under the file's name exists but cannot be read as a file. That has to raise
    // error 5, unlike a missing file, which quietly gives the empty root.
    std::filesystem::create_directories("c/autoexec.bat");
    try {
        FindInstallRoot();
        ADD_FAILURE() << "no runtime error";
    } catch (const kq::dos::RuntimeError& error) {
        EXPECT_EQ(error.Number(), 5);
    }
}

}  // namespace
}  // namespace kq
