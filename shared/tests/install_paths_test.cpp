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

// Each folder is the root, a slash and the name, with nothing normalised. A trailing slash in the
// root is therefore doubled, a relative root stays relative, and an empty root gives paths that
// start at "/".
TEST(InstallPaths, FolderPathsAreRootSlashNameUnchanged) {
    const InstallPaths p = MakeInstallPaths("/bio/ruziv");
    EXPECT_EQ(p.root, "/bio/ruziv");
    EXPECT_EQ(p.database, "/bio/ruziv/database");
    EXPECT_EQ(p.options, "/bio/ruziv/options");
    EXPECT_EQ(p.results, "/bio/ruziv/results");
    EXPECT_EQ(p.updates, "/bio/ruziv/updates");
    EXPECT_EQ(p.utils, "/bio/ruziv/utils");
    EXPECT_EQ(MakeInstallPaths("/bio/ruziv/").results, "/bio/ruziv//results");
    EXPECT_EQ(MakeInstallPaths("Bio/Ruziv").results, "Bio/Ruziv/results");
    const InstallPaths empty = MakeInstallPaths("");
    EXPECT_EQ(empty.root, "");
    EXPECT_EQ(empty.database, "/database");
    EXPECT_EQ(empty.utils, "/utils");
}

TEST(InstallPaths, RootsOfAnyLengthAreNeverCut) {
    // Cut at 79 characters, a path would name another place ("/ruz" for
    // "/ruziv", "/dat" for "/database").
    for (const std::size_t length : {70u, 75u, 79u, 90u, 300u, 4000u}) {
        // The leading slash counts towards the length, hence one letter less.
        const std::string root = "/" + std::string(length - 1, 'r');
        const InstallPaths p = MakeInstallPaths(root);
        EXPECT_EQ(p.root, root);
        EXPECT_EQ(p.database, root + "/database");
        EXPECT_EQ(p.options, root + "/options");
        EXPECT_EQ(p.results, root + "/results");
        EXPECT_EQ(p.updates, root + "/updates");
        EXPECT_EQ(p.utils, root + "/utils");
    }
}

// Gives each test its own folder, with the system drive pointed at "c" inside it. The order of the
// members matters: drive_ is built from the path of folder_, and destruction in reverse order
// restores the variables before the folder goes. The tests use relative paths, so they rely on
// folder_ being the current directory.
class StartupFile : public ::testing::Test {
  protected:
    TestFolder folder_;
    ScopedEnv drive_{"KQ_SYSTEM_DRIVE", (folder_.Path() / "c").string()};
    // Unset, so that a KQD in the environment of the person running the tests cannot hide the
    // start-up file.
    ScopedEnv kqd_{"KQD", std::nullopt};
};

TEST_F(StartupFile, KqdWinsOverTheStartupFile) {
    // The fixture only names the drive; a test that needs the folder creates it, which leaves the
    // missing drive testable.
    std::filesystem::create_directory("c");
    WriteBytes("c/autoexec.bat", "SET KQD=/from/file\r\n");
    ScopedEnv kqd("KQD", "/from/env/");
    EXPECT_EQ(FindInstallRoot(), "/from/env/");
    EXPECT_EQ(LocateInstallation().results, "/from/env//results");
}

TEST_F(StartupFile, WithoutKqdTheLastSetKqdLineGivesTheRoot) {
    std::filesystem::create_directory("c");
    // Only lines that begin exactly with "SET KQD=" count, and the last of them wins. The
    // lowercase line, the indented one and the one for KQDX are passed over, and "/opt/kq/ruziv"
    // replaces "/first".
    WriteBytes("c/autoexec.bat",
               "@ECHO OFF\r\nSET KQD=/first\r\nset kqd=/lower\r\n SET KQD=/indented\r\n"
               "SET KQD=/opt/kq/ruziv\r\nSET KQDX=/other\r\nPATH=C:\\DOS\r\n\x1a");
    EXPECT_EQ(FindInstallRoot(), "/opt/kq/ruziv");
    ScopedEnv empty("KQD", "");  // DOS has no empty variables: as unset
    EXPECT_EQ(FindInstallRoot(), "/opt/kq/ruziv");
}

TEST_F(StartupFile, ALongRootInTheStartupFileIsTakenWhole) {
    std::filesystem::create_directory("c");
    // 5 + 400 + 6 = 411 characters, well past the 255 at which site names are cut.
    const std::string root = "/opt/" + std::string(400, 'k') + "/ruziv";
    WriteBytes("c/autoexec.bat", "SET KQD=" + root + "\r\n");
    EXPECT_EQ(FindInstallRoot(), root);
}

TEST_F(StartupFile, NoLineNoFileOrNoDriveGivesTheEmptyRoot) {
    EXPECT_EQ(FindInstallRoot(), "");  // no "c" folder at all
    std::filesystem::create_directory("c");
    EXPECT_EQ(FindInstallRoot(), "");  // no start-up file
    // "SET KQ=" is a near miss: a shorter variable name must not be taken for KQD.
    WriteBytes("c/autoexec.bat", "PATH=C:\\DOS\r\nSET KQ=/x\r\n");
    EXPECT_EQ(FindInstallRoot(), "");
    EXPECT_EQ(LocateInstallation().options, "/options");
}

TEST_F(StartupFile, StartupFileThatCannotBeReadFails) {
    // Makes a folder with the name of the start-up file. It exists but cannot be read as a file,
    // which has to raise an error, while a missing file quietly gives the empty root.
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
