// The environment: the system drive folder, the start-up file, the command
// line and the date.

#include "dos/environment.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "dos/date.h"
#include "dos/folders.h"
#include "dos/text_file.h"
#include "testing/file_bytes.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace kq::dos {
namespace {

using testing::ScopedEnv;
using testing::TestFolder;

TEST(SystemDrive, KqSystemDriveThenXdgConfigHomeThenHome) {
    // The last choice of the three stays set throughout, so the first two checks also show that it
    // is passed over.
    ScopedEnv home("HOME", "/home/user");
    {
        // The trailing slash is dropped, so the start-up file's path has a single slash before its
        // name.
        ScopedEnv drive("KQ_SYSTEM_DRIVE", "/tmp/c/");
        ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(SystemDrive(), "/tmp/c");
        EXPECT_EQ(StartupFilePath(), "/tmp/c/autoexec.bat");
    }
    ScopedEnv drive("KQ_SYSTEM_DRIVE", std::nullopt);
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
        // The configuration folder gets "kq" appended, while KQ_SYSTEM_DRIVE is taken as the
        // folder itself.
        EXPECT_EQ(SystemDrive(), "/cfg/kq");
    }
    ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(SystemDrive(), "/home/user/.config/kq");
    EXPECT_EQ(StartupFilePath(), "/home/user/.config/kq/autoexec.bat");
}

TEST(CommandLine, ArgumentsByIndexAndEmptyWhenAbsent) {
    char program[] = "program";
    char one[] = "1";
    char* argv[] = {program, one, nullptr};
    // The count of 2 makes 0 and 1 the valid indexes; 2 and -1 give an empty string, and the null
    // pointer that ends argv is not turned into text.
    SetCommandLine(2, argv);
    EXPECT_EQ(ParamStr(0), "program");
    EXPECT_EQ(ParamStr(1), "1");
    EXPECT_EQ(ParamStr(2), "");
    EXPECT_EQ(ParamStr(-1), "");
}

TEST(Environment, UnsetIsNotEmpty) {
    ScopedEnv set("KQ_TEST_VARIABLE", "");
    // The optional keeps a variable set to nothing apart from one that is not set.
    EXPECT_EQ(GetEnv("KQ_TEST_VARIABLE"), std::optional<std::string>(""));
    ScopedEnv unset("KQ_TEST_VARIABLE", std::nullopt);
    EXPECT_EQ(GetEnv("KQ_TEST_VARIABLE"), std::nullopt);
}

TEST(Environment, OsReleaseIsTheKernelRelease) {
    // The about box's DOS version: the release the kernel reports.
    std::string release = kq::testing::ReadBytes("/proc/sys/kernel/osrelease");
    if (release.empty())
        GTEST_SKIP() << "no /proc";
    // The /proc file ends its text with a newline, which OsRelease() does not return.
    if (release.back() == '\n')
        release.pop_back();
    EXPECT_EQ(OsRelease(), release);
}

TEST(Date, KqDateOverridesTheClockWhenWellFormed) {
    {
        ScopedEnv date("KQ_DATE", "2004-03-05");
        const Date d = Today();
        EXPECT_EQ(d.day, 5);
        EXPECT_EQ(d.month, 3);
        EXPECT_EQ(d.year, 2004);
    }
    // In turn: a month above 12, numbers without their leading zeros, another order and separator,
    // and a day of 0. Each one falls back to the clock without an error.
    for (const char* bad : {"2004-13-05", "2004-3-5", "05.03.2004", "2004-03-00"}) {
        ScopedEnv date("KQ_DATE", bad);
        const Date d = Today();  // the clock's date
        // The clock's date differs from run to run, so only its bounds can be checked.
        EXPECT_GE(d.year, 2000) << bad;
        EXPECT_GE(d.month, 1);
        EXPECT_LE(d.month, 12);
    }
}

TEST(Folders, OpenMakeAndTell) {
    TestFolder folder;
    const Folder root = Folder::Open(folder.Path().string());
    MakeDir(root, "results");
    EXPECT_TRUE(FolderExists(root, "results"));
    // A folder does not count as a file, though the name exists.
    EXPECT_FALSE(FileExists(root, "results"));
    const Folder results = Folder::Open(root, "results");
    EXPECT_EQ(results.Path(), folder.Path().string() + "/results");
    // Path() joins the names as they were given, while FullPath() is the resolved absolute path;
    // the "//" case below shows the difference.
    EXPECT_EQ(results.FullPath(), (folder.Path() / "results").string());
    EXPECT_EQ(results.PathOf("a.res"), folder.Path().string() + "/results/a.res");
    // An absolute name is kept and the folder ignored.
    EXPECT_EQ(results.PathOf("/abs"), "/abs");
    // "//" works as "/"; the path is kept as given.
    const Folder twice = Folder::Open(folder.Path().string() + "//results");
    EXPECT_EQ(twice.Path(), folder.Path().string() + "//results");
    EXPECT_EQ(twice.FullPath(), (folder.Path() / "results").string());
    // A file opened from a folder value is the one in that folder.
    TextFile::Create(results, "a.res").Close();
    EXPECT_TRUE(FileExists(results, "a.res"));
    EXPECT_FALSE(FileExists(root, "a.res"));
    // Current() is the process's folder, never opened.
    EXPECT_EQ(Folder::Current().Fd(), AT_FDCWD);
    EXPECT_EQ(Folder::Current().PathOf("x"), "x");
}

}  // namespace
}  // namespace kq::dos
