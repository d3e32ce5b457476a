// The archive a user downloads: it unpacks into one folder holding the
// distribution, its SHA-256 line checks, it stays small, and its programs
// ask for no shared library beyond Debian's ncursesw and terminfo and the
// C and C++ runtimes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
// KQ_ARCHIVE and KQ_ARCHIVE_NAME are macros set by the build. The name serves twice: as the one
// folder inside the archive, and, with .tar.gz added, as the file name in the checksum line.
const fs::path kArchive = KQ_ARCHIVE;
const std::string kName = KQ_ARCHIVE_NAME;

// A shell command's standard output; its exit status in *status.
std::string Output(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // pclose gives the wait status rather than the bare exit code, so callers compare it only with
    // 0, which means a normal exit with code 0.
    const int rc = ::pclose(pipe);
    if (status)
        *status = rc;
    return out;
}

std::string Quoted(const fs::path& path) {
    // Single quotes keep blanks and $ in a path literal for the shell; the path itself must hold
    // no single quote.
    return "'" + path.string() + "'";
}

class Archive : public ::testing::Test {
  protected:
    // Each test unpacks the archive afresh into its own folder. A failed ASSERT here keeps the
    // test body from running on a missing or half-unpacked tree.
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(kArchive)) << kArchive;
        int status = 0;
        Output("tar -xzf " + Quoted(kArchive) + " -C " + Quoted(folder.Path()), &status);
        ASSERT_EQ(status, 0);
    }
    kq::testing::TestFolder folder;
    fs::path top() const { return folder.Path() / kName; }
};

TEST_F(Archive, UnpacksIntoOneFolderWithTheInstallerBesideTheTree) {
    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        entries.insert(entry.path().filename().string());
    // Comparing whole sets catches a stray entry as well as a missing one.
    EXPECT_EQ(entries, std::set<std::string>{kName});
    std::set<std::string> inside;
    for (const auto& entry : fs::directory_iterator(top()))
        inside.insert(entry.path().filename().string());
    EXPECT_EQ(inside, (std::set<std::string>{"install", "kqgen", "ruziv"}));
    std::vector<std::string> programs = {"install", "kqgen/program", "kqgen/kq", "kqgen/fasta2prt"};
#ifdef KQ_WITH_KQMENU
    programs.push_back("kqgen/kqmenu");
#endif
    for (const std::string& program : programs) {
        struct stat st {};
        ASSERT_EQ(::stat((top() / program).c_str(), &st), 0) << program;
        // All three execute bits must be set: 0755 & 0111 gives 0111 and passes, 0700 & 0111 gives
        // 0100 and fails.
        EXPECT_TRUE(S_ISREG(st.st_mode) && (st.st_mode & 0111) == 0111) << program;
    }
    for (const char* file :
         {"kqgen/readme.txt", "kqgen/info.txt", "kqgen/helpdos.hlp", "ruziv/database/rslist",
          "ruziv/database/lambda.prt", "ruziv/options/options", "ruziv/options/advopt",
          "ruziv/updates/log.upd"})
        EXPECT_TRUE(fs::is_regular_file(top() / file)) << file;
}

TEST_F(Archive, ItsShaLineChecks) {
    const fs::path line = kArchive.string() + ".sha256";
    // The first 64 characters are the SHA-256 in hex. The rest must be the bare file name with no
    // folder, so that the line checks wherever the two files are put together.
    EXPECT_EQ(kq::testing::ReadBytes(line).substr(64), "  " + kName + ".tar.gz\n");
    int status = 0;
    // The bare name is looked up in the current folder, hence the cd. The path of the checksum
    // file is resolved after it, so a relative KQ_ARCHIVE with a folder part would not be found.
    Output("cd " + Quoted(kArchive.parent_path()) + " && sha256sum -c --status " + Quoted(line),
           &status);
    EXPECT_EQ(status, 0);
}

TEST(ArchivePacking, EveryEntryIsReadableByAllWhateverTheBuildsUmask) {
    // A tree made under umask 077: owner-only files and folders.
    kq::testing::TestFolder folder;
    const fs::path dist = folder.Path() / "dist";
    for (const char* sub : {"kqgen", "ruziv/database", "ruziv/options", "ruziv/updates"})
        fs::create_directories(dist / sub);
    kq::testing::WriteBytes(dist / "install", "#!/bin/sh\n");
    kq::testing::WriteBytes(dist / "kqgen/readme.txt", "text\r\n");
    ::chmod((dist / "install").c_str(), 0700);
    ::chmod((dist / "kqgen/readme.txt").c_str(), 0600);
    // chmod sets the modes outright, so the result doesn't depend on the umask the test runs
    // under.
    for (const char* sub : {"kqgen", "ruziv", "ruziv/database", "ruziv/options", "ruziv/updates"})
        ::chmod((dist / sub).c_str(), 0700);
    const fs::path archive = folder.Path() / "kq-test.tar.gz";
    int status = 0;
    Output("bash " + Quoted(KQ_MAKE_ARCHIVE) + " " + Quoted(dist) + " " + Quoted(archive), &status);
    ASSERT_EQ(status, 0);
    std::istringstream listing(Output("tar -tvzf " + Quoted(archive)));
    std::string line;
    int entries = 0;
    while (std::getline(listing, line)) {
        ++entries;
        // The listing starts with the type and three rwx triples: in "-rwxr-xr-x" characters 4 to
        // 6 are the group's and 7 to 9 the others'.
        const std::string mode = line.substr(0, 10);
        EXPECT_EQ(mode.substr(4, 1) + mode.substr(7, 1), "rr") << line;
        EXPECT_EQ(mode.substr(5, 1) + mode.substr(8, 1), "--") << line;
        // Folders need the execute bit to be entered and install needs it to run; readme.txt is
        // held only to the read and write checks.
        if (mode[0] == 'd' || line.find("/install") != std::string::npos) {
            EXPECT_EQ(mode.substr(3, 1) + mode.substr(6, 1) + mode.substr(9, 1), "xxx") << line;
        }
    }
    // The count also keeps an empty listing from passing, since the loop would then check nothing.
    EXPECT_EQ(entries, 7);  // install, readme.txt and five folders
}

#ifndef KQ_SANITIZED
// Left out when KQ_SANITIZED is defined: sanitizer instrumentation makes programs larger and can
// add runtime libraries of its own.
TEST_F(Archive, IsUnderFiveMebibytes) {
    EXPECT_LT(fs::file_size(kArchive), 5u * 1024 * 1024);
}

TEST_F(Archive, ProgramsNeedOnlyTheTerminalLibraryAndTheRuntimes) {
    // These are matched exactly against the first word of each ldd line, which is why the loader
    // stands with its full path.
    const std::set<std::string> allowed = {
        "linux-vdso.so.1", "libncursesw.so.6", "libtinfo.so.6", "libstdc++.so.6",
        "libm.so.6",       "libgcc_s.so.1",    "libc.so.6",     "/lib64/ld-linux-x86-64.so.2"};
    int programs = 0;
    for (const auto& entry : fs::recursive_directory_iterator(top())) {
        // Only files that begin with the ELF magic are examined. The literal is split because E is
        // a hex digit and would otherwise be read as part of the \x7f escape.
        if (!entry.is_regular_file() || kq::testing::ReadBytes(entry.path())
                                                .rfind("\x7f"
                                                       "ELF",
                                                       0) != 0)
            continue;
        ++programs;
        int status = 0;
        // With stderr merged in, an ldd complaint becomes a line that fails the check below.
        std::istringstream lines(Output("ldd " + Quoted(entry.path()) + " 2>&1", &status));
        EXPECT_EQ(status, 0) << entry.path();
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string library;
            words >> library;
            // An allowed name is not enough: "libtinfo.so.6 => not found" passes the first
            // condition and fails the second.
            EXPECT_TRUE(allowed.count(library) == 1 && line.find("not found") == std::string::npos)
                << entry.path().filename() << ": " << line;
        }
    }
    EXPECT_GE(programs, 4);  // install, program, kq, fasta2prt (and kqmenu when built)
}
#endif

}  // namespace
