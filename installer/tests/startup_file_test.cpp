// The start-up file: the existing-installation test and the appended line.

#include "installer/startup_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include "child_process.h"
#include "testing/file_bytes.h"
#include "testing/runtime_error_of.h"
#include "testing/temp_folder.h"

namespace kq::installer {
namespace {

namespace fs = std::filesystem;
using kq::testing::ReadBytes;
using kq::testing::WriteBytes;

TEST(StartupFile, AnInstallationIsALineBeginningWithSetKqd) {
    struct Case {
        const char* bytes;
        bool installed;
    };
    // The match is case-sensitive and starts in the first column. CR, LF or both end a line, so
    // the last case has its match on a second line, while "SET KQ" and "D=" on two lines do not
    // join up.
    const Case cases[] = {
        {"", false},
        {"SET KQD=/opt/bio/ruziv\r\n", true},
        {"@ECHO OFF\r\nPATH=/bin\r\nSET KQD=x", true},
        {"SET KQDATA=1\r\n", true},  // the seven characters are all that count
        {"SET KQD\n", true},
        {"set kqd=/opt/bio/ruziv\r\n", false},
        {" SET KQD=/opt/bio/ruziv\r\n", false},
        {"SET KQ\r\nD=\r\n", false},
        {"REM SET KQD=x\r\n", false},
        {"PATH\x1aSET KQD=x\r\n", false},  // after the end-of-file mark
        {"SET KQE=1\rSET KQD=2\r", true},
    };
    kq::testing::TempFolder folder;
    for (const Case& c : cases) {
        WriteBytes(folder / "autoexec.bat", c.bytes);
        EXPECT_EQ(HasInstallationLine(folder / "autoexec.bat"), c.installed) << c.bytes;
    }
    // A missing file, or a missing folder above it, means no installation and is no error; a
    // folder in the file's place is error 5.
    EXPECT_FALSE(HasInstallationLine(folder / "missing.bat"));
    EXPECT_FALSE(HasInstallationLine(folder / "no/such/folder/autoexec.bat"));
    fs::create_directory(folder / "folder.bat");
    EXPECT_EQ(
        kq::testing::RuntimeErrorNumberOf([&] { HasInstallationLine(folder / "folder.bat"); }), 5);
}

TEST(StartupFile, TheLineIsAppendedAfterWhatIsThere) {
    struct Case {
        const char* before;
        const char* after;
    };
    // A line end is added only if the last line lacks one, and an existing LF is not turned into
    // CRLF. Everything from the first end-of-file mark on is dropped: the last case keeps its
    // first 9 bytes, gets CRLF and then the new line. Text placed after the mark would not count
    // as part of the file.
    const Case cases[] = {
        {"", "SET KQD=/bio/ruziv\r\n"},
        {"PATH=/bin\r\n", "PATH=/bin\r\nSET KQD=/bio/ruziv\r\n"},
        {"PATH=/bin", "PATH=/bin\r\nSET KQD=/bio/ruziv\r\n"},
        {"PATH=/bin\n", "PATH=/bin\nSET KQD=/bio/ruziv\r\n"},
        {"PATH=/bin\r\n\x1a", "PATH=/bin\r\nSET KQD=/bio/ruziv\r\n"},
        {"PATH=/bin\x1a\x1a junk", "PATH=/bin\r\nSET KQD=/bio/ruziv\r\n"},
    };
    kq::testing::TempFolder folder;
    for (const Case& c : cases) {
        WriteBytes(folder / "autoexec.bat", c.before);
        // InstallationLine appends "/ruziv" to the folder, and AppendStartupLine supplies the file
        // name and the closing CRLF.
        AppendStartupLine(folder.Path().string(), InstallationLine("/bio"));
        EXPECT_EQ(ReadBytes(folder / "autoexec.bat"), c.after) << c.before;
    }
}

TEST(StartupFile, AMissingFileIsCreatedWithItsFolders) {
    kq::testing::TempFolder folder;
    const fs::path before = fs::current_path();
    const fs::path drive = folder.Path() / "home/.config/kq";
    // "/ruziv" is added without looking at the end of the folder, hence the double slash.
    AppendStartupLine(drive.string(), InstallationLine("bio/"));
    EXPECT_EQ(ReadBytes(drive / "autoexec.bat"), "SET KQD=bio//ruziv\r\n");
    // The file is written from the folder's value: the current folder stays.
    EXPECT_EQ(fs::current_path(), before);
}

TEST(StartupFile, AFileThatCannotBeWrittenStaysAsItWas) {
    kq::testing::TempFolder folder;
    fs::create_directory(folder / "autoexec.bat");
    EXPECT_EQ(kq::testing::RuntimeErrorNumberOf(
                  [&] { AppendStartupLine(folder.Path().string(), "SET KQD=x"); }),
              5);
    EXPECT_TRUE(fs::is_directory(folder / "autoexec.bat"));
    fs::remove(folder / "autoexec.bat");
    // The mark at the end would be the first byte to go, so its survival shows that the file was
    // not cut before the write was refused.
    WriteBytes(folder / "autoexec.bat", "PATH=/bin\x1a");
    ::chmod((folder / "autoexec.bat").c_str(), 0444);
    ::chmod(folder.Path().c_str(), 0777);
    // Root may write to a read-only file, so the attempt is made as another user, in a child
    // because the test process needs its own rights afterwards. The folder is open to everyone,
    // which leaves the file's mode as the only thing that can refuse.
    const int number = testing::ErrorNumberInChild([&] {
        testing::GiveUpRoot();
        AppendStartupLine(folder.Path().string(), "SET KQD=x");
    });
    if (number == testing::kNoUserToBecome)
        GTEST_SKIP() << "no user to give up root to";
    EXPECT_EQ(number, 5);
    EXPECT_EQ(ReadBytes(folder / "autoexec.bat"), "PATH=/bin\x1a");
}

TEST(StartupFile, AWriteThatStopsHalfWayLeavesTheFileAsItWas) {
    // The file size limit stands in for a disk that fills up in the middle
    // of the line: part of it would be written, the rest refused.
    struct Case {
        std::optional<std::string> before;  // none: no start-up file yet
        rlim_t limit;
    };
    // Each limit lies between the old size and the finished one. The appended line is 20 bytes, so
    // the first file would grow from 11 kept bytes to 31 and is stopped at 16; the second has room
    // for just one byte more than its 9. The old contents always fit, so they can be put back
    // under the same limit.
    const Case cases[] = {
        {std::string("PATH=/bin\r\n\x1a"), 16},
        {std::string("PATH=/bin"), 10},
        {std::string("PATH=/bin\r\n"), 14},
        {std::nullopt, 4},
    };
    for (const Case& c : cases) {
        kq::testing::TempFolder folder;
        const fs::path file = folder / "autoexec.bat";
        if (c.before)
            WriteBytes(file, *c.before);
        // The limit and the ignored signal would last for the rest of the process, so they are set
        // in a child.
        const int number = testing::ErrorNumberInChild([&] {
            // By default this signal ends the process at the limit; ignored, it lets the write
            // fail with an error that the code can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.limit, c.limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            AppendStartupLine(folder.Path().string(), InstallationLine("/bio"));
        });
        const std::string shown = c.before.value_or("(none)");
        // 101 is the number reported for the failed write; a start-up file that did not exist
        // before must be gone again as well.
        EXPECT_EQ(number, 101) << shown;
        if (c.before)
            EXPECT_EQ(ReadBytes(file), *c.before) << shown;
        else
            EXPECT_FALSE(fs::exists(file));
    }
}

}  // namespace
}  // namespace kq::installer
