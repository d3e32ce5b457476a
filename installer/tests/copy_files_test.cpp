// The installer's own copies: bytes and permission bits kept, links copied
// as the files they name, and every failure a runtime error that leaves
// nothing half-written under the final name.

#include "installer/copy_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "child_process.h"
#include "dos/runtime_error.h"
#include "testing/file_bytes.h"
#include "testing/runtime_error_of.h"
#include "testing/temp_folder.h"

namespace kq::installer {
namespace {

namespace fs = std::filesystem;
using kq::testing::ReadBytes;
using kq::testing::RuntimeErrorOf;
using kq::testing::WriteBytes;

// Bare names of the direct entries. The set makes comparisons independent of the order in which
// the directory is read, which is unspecified.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Uses lstat, so a symbolic link is reported as a link and not as the file behind it; the link
// test depends on this.
mode_t Mode(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

class CopyFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(from);
        fs::create_directories(to);
    }
    kq::testing::TempFolder folder;
    fs::path from = folder.Path() / "from";
    fs::path to = folder.Path() / "to";
};

TEST_F(CopyFiles, CopiesRegularFilesWithTheirBytesAndPermissionBits) {
    std::string big(700 * 1024, '\0');
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats. A block shifted
    // by anything but a multiple of 256 bytes therefore fails the comparison, and so does a lost
    // block, by its length.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    WriteBytes(from / "program", big);
    ::chmod((from / "program").c_str(), 0751);
    // Ends in the DOS end-of-file mark 0x1A, which a copy in text mode might drop or stop at; here
    // it is plain data.
    WriteBytes(from / "readme.txt", "line\r\n\x1a");
    ::chmod((from / "readme.txt").c_str(), 0640);
    WriteBytes(from / "empty", "");
    fs::create_directories(from / "subfolder");
    WriteBytes(from / "subfolder/inner", "not copied");
    ::mkfifo((from / "pipe").c_str(), 0600);

    CopyFolderFiles(from.string(), to.string());

    // The subfolder and the named pipe are passed over without an error. Opening the pipe for a
    // blocking read would hang the test, as nothing writes to it.
    EXPECT_EQ(Names(to), (std::set<std::string>{"empty", "program", "readme.txt"}));
    EXPECT_EQ(ReadBytes(to / "program"), big);
    EXPECT_EQ(ReadBytes(to / "readme.txt"), "line\r\n\x1a");
    EXPECT_EQ(ReadBytes(to / "empty"), "");
    // The mask drops the file type bits, so a regular file's 0100751 compares as 0751.
    EXPECT_EQ(Mode(to / "program") & 07777, 0751u);
    EXPECT_EQ(Mode(to / "readme.txt") & 07777, 0640u);
}

TEST_F(CopyFiles, CopiesALinkAsTheFileItNames) {
    WriteBytes(folder / "elsewhere", "the real bytes");
    ::chmod((folder / "elsewhere").c_str(), 0755);
    // One link leads to a file and one to a folder. Only the first may appear in the destination,
    // since a link to a folder is passed over like a folder.
    fs::create_symlink(folder.Path() / "elsewhere", from / "program");
    fs::create_directory_symlink(folder.Path(), from / "folder-link");

    CopyFolderFiles(from.string(), to.string());

    EXPECT_EQ(Names(to), std::set<std::string>{"program"});
    EXPECT_TRUE(S_ISREG(Mode(to / "program")));
    EXPECT_EQ(Mode(to / "program") & 07777, 0755u);
    EXPECT_EQ(ReadBytes(to / "program"), "the real bytes");
}

TEST_F(CopyFiles, FailuresAreRuntimeErrors) {
    // The three failures differ in the path they report: the link itself, the missing source
    // folder, and the destination file that could not be created. The dangling link is removed
    // before the next call so that it cannot cause the later errors.
    fs::create_symlink(folder.Path() / "nothing", from / "dangling");
    EXPECT_EQ(RuntimeErrorOf([&] { CopyFolderFiles(from.string(), to.string()); }),
              "Runtime error 2: file not found: " + (from / "dangling").string());
    fs::remove(from / "dangling");
    EXPECT_EQ(RuntimeErrorOf([&] { CopyFolderFiles((folder / "none"), to.string()); }),
              "Runtime error 3: path not found: " + (folder / "none"));
    WriteBytes(from / "file", "x");
    EXPECT_EQ(RuntimeErrorOf([&] { CopyFolderFiles(from.string(), (folder / "none")); }),
              "Runtime error 3: path not found: " + (folder / "none/file"));
    EXPECT_TRUE(Names(to).empty());
}

// The expected result holds "a" alone, so the test also relies on "a" being copied before "b" ends
// the run.
TEST_F(CopyFiles, AnUnreadableFileEndsTheCopyAndLeavesNothingBehind) {
    WriteBytes(from / "a", "first");
    WriteBytes(from / "b", "secret");
    ::chmod((from / "b").c_str(), 0);
    // Root reads everything: the copy then runs as nobody.
    ::chmod(folder.Path().c_str(), 0777);
    ::chmod(to.c_str(), 0777);
    const int number = testing::ErrorNumberInChild([&] {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            // The group is changed first, because a process that has given up root may no longer
            // change it.
            if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                ::_exit(254);
        }
        CopyFolderFiles(from.string(), to.string());
    });
    if (number == testing::kNoUserToBecome)
        GTEST_SKIP() << "no user to give up root to";
    EXPECT_EQ(number, dos::kAccessDenied);
    EXPECT_EQ(Names(to), std::set<std::string>{"a"});
}

TEST_F(CopyFiles, AFullDiskEndsTheCopyAndLeavesNothingHalfWritten) {
    WriteBytes(from / "small", "fits");
    WriteBytes(from / "ted", std::string(64 * 1024, 'g'));
    // The file size limit stands in for a disk that fills up.
    const int number = testing::ErrorNumberInChild([&] {
        // Writing past the limit raises SIGXFSZ, which kills the process by default. Ignored, it
        // lets the write fail with an error that the copy can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 16 KiB lets the 4 bytes of "small" through but stops the 64 KiB of "ted" part of the
        // way, after its destination has been started.
        const rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CopyFolderFiles(from.string(), to.string());
    });
    EXPECT_EQ(number, dos::kDiskWriteError);
    EXPECT_EQ(Names(to), std::set<std::string>{"small"});

    const int in = ::open((from / "ted").c_str(), O_RDONLY);
    // Linux fails writes to /dev/full with "no space left", so the contents copy meets a full disk
    // without a child process. The expected message carries the destination name passed as the
    // last argument.
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    EXPECT_EQ(RuntimeErrorOf([&] { CopyContents(in, full, "ted", "/dev/full"); }),
              "Runtime error 101: disk write error: /dev/full");
    ::close(in);
    ::close(full);
}

}  // namespace
}  // namespace kq::installer
