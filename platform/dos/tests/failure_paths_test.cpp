// Every kind of checked operation against real failures of the file system:
// a missing file, a missing folder, a folder where a file should be, no
// permission, a full disk (/dev/full) and a disk that fails to read
// (/proc/self/mem at offset 0 answers every read with EIO). Each row runs in
// a child process, so a row that changes the environment or the current
// folder leaves the others alone; the rows about permissions run as the
// unprivileged user "nobody" when the tests run as root, since root passes
// every permission check, and the rows about descriptors with no descriptor
// left to open.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

#include "dos/directory_search.h"
#include "dos/folders.h"
#include "dos/printer.h"
#include "dos/record_file.h"
#include "dos/runtime_error.h"
#include "dos/text_file.h"
#include "testing/file_bytes.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace kq::dos {
namespace {

using kq::testing::ScopedEnv;
using kq::testing::TestFolder;
using kq::testing::WriteBytes;

// The user id of "nobody" on Debian.
constexpr uid_t kNobody = 65534;

// The conditions a row's child sets up before its call: the test's own rights, the rights of
// "nobody" when the tests run as root, or a limit that leaves no descriptor to open.
enum class As { kSelf, kUnprivileged, kWithoutDescriptors };

// One line of the table: a call that meets one failure and the exact report expected from it. The
// kind and the situation serve only to name the row when it fails.
struct Row {
    const char* kind;       // the operation
    const char* situation;  // what is wrong
    As as;
    // A std::function, so that lambdas with and without captures fit in one array.
    std::function<void()> call;
    std::string report;  // "" when the call must not fail
};

// What a child reports when it could not become "nobody" (a container whose
// user namespace maps no such user) or limit its descriptors.
constexpr std::string_view kNotSetUp = "cannot set the row up";

// Runs `call` in a child process (as "nobody" when asked and running as
// root) and returns the report of the RuntimeError it threw, "" when it threw
// none, "other exception" for anything else.
std::string ReportInChild(const Row& row) {
    // An exception cannot cross from one process to another, so the child sends the report's text
    // through this pipe.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "fork failed";
    // Every way through the child ends in _exit: it must not return into the test framework, where
    // it would carry on with the remaining rows as a second test run.
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string out;
        bool dropped = true;
        // Without root there is nothing to drop, and the row runs with the user's own rights,
        // which the file modes already restrict.
        if (row.as == As::kUnprivileged && ::geteuid() == 0) {
            // The order matters: the groups and the group id must change while the process is
            // still root, because after setuid it may no longer change them. One failed step
            // leaves the row not set up.
            dropped =
                ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        }
        if (row.as == As::kWithoutDescriptors) {
            // A sanitizer's first check of a thrown error's type needs
            // descriptors of its own, so one error is thrown and caught
            // while there are some.
            try {
                Fail(kTooManyOpenFiles, "");
            } catch (const RuntimeError&) {
            }
            // Every descriptor below the lowest free one is in use: with the
            // limit there, the next open finds none left.
            const int lowestFree = ::dup(0);
            ::close(lowestFree);
            // The limit is one above the highest descriptor allowed. If dup gave 7, descriptors 0
            // to 6 are in use and a limit of 7 allows just those, so the next open fails with
            // EMFILE.
            const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
            // A failed dup gives -1; it is tested first, so that it is not applied as a huge
            // limit.
            dropped = lowestFree >= 0 && ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
        }
        if (!dropped) {
            // Sent like any other report, so the parent can tell a row that could not be prepared
            // from a call that failed.
            out = std::string(kNotSetUp);
        } else {
            try {
                // Runs after the rights or the limit have changed, so that the restriction covers
                // the whole call, including files it creates for itself.
                row.call();
            } catch (const RuntimeError& error) {
                out = error.Report();
            } catch (...) {
                // No row expects this text, so an exception of another type makes its row fail.
                out = "other exception";
            }
        }
        // For a call that did not fail the text is empty: nothing goes into the pipe, and the
        // parent sees only its end.
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // The parent has closed its own write end by now. Left open, it would keep the pipe alive, and
    // the loop would wait forever for an end that could not come.
    std::string report;
    char buffer[512];
    for (;;) {
        // The text may arrive in pieces. A result of 0 means the child has closed its end, an
        // interrupted read is tried again, and another error ends the loop with what has arrived.
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            report.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that crashed before writing would leave an empty report, which is what the rows that
    // must not fail expect. The exit status keeps the two apart.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child died";
    return report;
}

// Opening it succeeds, so the error in these rows comes from the read and not from the open.
constexpr std::string_view kUnreadable = "/proc/self/mem";

// Eof() may need to read ahead, so the error can come from it or from ReadLine(); the rows accept
// either.
void ReadAllLines(std::string_view name) {
    TextFile file = TextFile::OpenRead(name);
    while (!file.Eof()) file.ReadLine();
}

// Takes the file by value, so a row can pass a newly opened one directly. Whether the failure
// comes out in Write or only in Close, when buffered bytes go out, the report must be the same.
void WriteAndClose(TextFile file, std::size_t bytes) {
    file.Write(std::string(bytes, 'x'));
    file.Close();
}

void Print(std::string_view device) {
    // Set before the printer is constructed, so that whichever step opens the device finds the
    // name. The change stays in the row's child process.
    const ScopedEnv lpt1("KQ_LPT1", std::string(device));
    PrinterDevice printer;
    printer.WriteLine("Restriction sites");
    printer.Close();
}

// Builds one entry for each situation the table needs. The rows use relative names, which work
// because the test folder is the current folder and the forked children inherit it. The entries
// are shared: what one row changes on disk is there for the rows after it.
class FailurePaths : public ::testing::Test {
  protected:
    void SetUp() override {
        // "nobody" must reach the entries (and the test binary's own folder
        // is not touched).
        ::chmod(folder_.Path().c_str(), 0755);
        std::filesystem::create_directory("sub");
        // A file inside gives the link row something to find when it opens the folder through
        // "sublink".
        WriteBytes("sub/inside", "1\r\n");
        WriteBytes("file", "1\r\n");
        // Three links, to nothing, to a file and to a folder: opening a folder follows links, and
        // only the last of them leads to one.
        std::filesystem::create_symlink("nothing", "dangling");
        std::filesystem::create_symlink("file", "filelink");
        std::filesystem::create_directory_symlink("sub", "sublink");
        // Mode 0200 gives no read permission even to the owner, so the row works for an ordinary
        // user as well as for "nobody".
        WriteBytes("secret", "1\r\n");
        ::chmod("secret", 0200);
        // Mode 0222 lets everyone write and no one read. An opening rule that took "cannot read"
        // for "does not exist" could create the file anew here and lose its text.
        WriteBytes("writeonly", "kept\r\n");
        ::chmod("writeonly", 0222);
        WriteBytes("readonly", "1\r\n");
        ::chmod("readonly", 0444);
        // With mode 0 the folder can be neither listed nor entered.
        std::filesystem::create_directory("locked");
        ::chmod("locked", 0);
        // Mode 0555 lets the folder be listed and entered, but no entry can be added or removed.
        // The file inside is therefore written before the mode is set.
        std::filesystem::create_directory("shut");
        WriteBytes("shut/inside", "1\r\n");
        ::chmod("shut", 0555);
    }

    TestFolder folder_;
};

// The rows run one after another, each compared by its whole report: the number, the text and the
// name as the caller gave it. Numbers 2 and 3 tell a missing file from a missing folder on the way
// to it.
TEST_F(FailurePaths, EveryCheckedOperationFailsWithTheRuntimeNumber) {
    const std::string full = "/dev/full";
    const Row rows[] = {
        // --- open for reading ---
        {"open read", "missing file", As::kSelf, [] { TextFile::OpenRead("missing"); },
         "Runtime error 2: file not found: missing"},
        {"open read", "missing folder", As::kSelf, [] { TextFile::OpenRead("nofolder/x"); },
         "Runtime error 3: path not found: nofolder/x"},
        {"open read", "a file on the way", As::kSelf, [] { TextFile::OpenRead("file/x"); },
         "Runtime error 3: path not found: file/x"},
        {"open read", "folder", As::kSelf, [] { TextFile::OpenRead("sub"); },
         "Runtime error 5: access denied (a folder, not a regular file): sub"},
        {"open read", "no permission", As::kUnprivileged, [] { TextFile::OpenRead("secret"); },
         "Runtime error 5: access denied: secret"},
        {"open read", "no descriptor left", As::kWithoutDescriptors,
         [] { TextFile::OpenRead("file"); }, "Runtime error 4: too many open files: file"},
        // --- create ---
        {"create", "missing folder", As::kSelf, [] { TextFile::Create("nofolder/x"); },
         "Runtime error 3: path not found: nofolder/x"},
        {"create", "folder", As::kSelf, [] { TextFile::Create("sub"); },
         "Runtime error 5: access denied: sub"},
        {"create", "read-only file", As::kUnprivileged, [] { TextFile::Create("readonly"); },
         "Runtime error 5: access denied: readonly"},
        {"create", "read-only folder", As::kUnprivileged, [] { TextFile::Create("shut/new"); },
         "Runtime error 5: access denied: shut/new"},
        {"create", "disk full", As::kSelf, [full] { WriteAndClose(TextFile::Create(full), 10); },
         "Runtime error 101: disk write error: /dev/full"},
        {"create", "no descriptor left", As::kWithoutDescriptors, [] { TextFile::Create("new"); },
         "Runtime error 4: too many open files: new"},
        // --- append ---
        {"append", "missing file", As::kSelf, [] { TextFile::Append("missing"); },
         "Runtime error 2: file not found: missing"},
        {"append", "missing folder", As::kSelf, [] { TextFile::Append("nofolder/x"); },
         "Runtime error 3: path not found: nofolder/x"},
        {"append", "folder", As::kSelf, [] { TextFile::Append("sub"); },
         "Runtime error 5: access denied: sub"},
        {"append", "read-only file", As::kUnprivileged, [] { TextFile::Append("readonly"); },
         "Runtime error 5: access denied: readonly"},
        {"append", "disk full", As::kSelf, [full] { WriteAndClose(TextFile::Append(full), 10); },
         "Runtime error 101: disk write error: /dev/full"},
        // --- the daily result file's opening rule ---
        {"daily rule", "missing folder", As::kSelf,
         [] { TextFile::OpenOrCreateForAppend("nofolder/1-1-50.res"); },
         "Runtime error 3: path not found: nofolder/1-1-50.res"},
        {"daily rule", "folder", As::kSelf, [] { TextFile::OpenOrCreateForAppend("sub"); },
         "Runtime error 5: access denied: sub"},
        {"daily rule", "unreadable file", As::kUnprivileged,
         [] { TextFile::OpenOrCreateForAppend("writeonly"); },
         "Runtime error 5: access denied: writeonly"},
        {"daily rule", "read-only folder", As::kUnprivileged,
         [] { TextFile::OpenOrCreateForAppend("shut/1-1-50.res"); },
         "Runtime error 5: access denied: shut/1-1-50.res"},
        {"daily rule", "disk full", As::kSelf,
         [full] { WriteAndClose(TextFile::OpenOrCreateForAppend(full), 10); },
         "Runtime error 101: disk write error: /dev/full"},
        // --- reading a line, reading a number ---
        {"read line", "read error", As::kSelf, [] { ReadAllLines(kUnreadable); },
         "Runtime error 100: disk read error: /proc/self/mem"},
        {"read number", "read error", As::kSelf,
         [] { TextFile::OpenRead(kUnreadable).ReadInteger(); },
         "Runtime error 100: disk read error: /proc/self/mem"},
        {"read number", "a word", As::kSelf,
         [] {
             // The text begins with a digit but is not a number as a whole; it must be refused,
             // not read as 1.
             WriteBytes("options", "1x\r\n");
             TextFile::OpenRead("options").ReadInteger();
         },
         "Runtime error 106: invalid numeric format: options"},
        // --- writing, flushing, closing ---
        {"write", "disk full, a block", As::kSelf,
         [full] { TextFile::Create(full).Write(std::string(128 * 1024, 'x')); },
         "Runtime error 101: disk write error: /dev/full"},
        {"flush", "disk full", As::kSelf,
         [full] {
             // The line is short enough to wait in a buffer, so the failure must come out at
             // Flush() at the latest.
             TextFile file = TextFile::Create(full);
             file.WriteLine("SET KQD=/opt/kq/ruziv");
             file.Flush();
         },
         "Runtime error 101: disk write error: /dev/full"},
        {"close", "disk full", As::kSelf,
         [full] {
             // No Flush() comes first: Close() itself has to write out what is left and report
             // that this failed, instead of dropping the text silently.
             TextFile file = TextFile::Create(full);
             file.WriteLine("SET KQD=/opt/kq/ruziv");
             file.Close();
         },
         "Runtime error 101: disk write error: /dev/full"},
        // --- erasing ---
        {"erase", "missing file", As::kSelf, [] { EraseFile("missing"); },
         "Runtime error 2: file not found: missing"},
        {"erase", "missing folder", As::kSelf, [] { EraseFile("nofolder/temp"); },
         "Runtime error 3: path not found: nofolder/temp"},
        {"erase", "folder", As::kSelf, [] { EraseFile("sub"); },
         "Runtime error 5: access denied: sub"},
        {"erase", "read-only folder", As::kUnprivileged, [] { EraseFile("shut/inside"); },
         "Runtime error 5: access denied: shut/inside"},
        // --- folders ---
        // --- folder values ---
        {"open folder", "missing folder", As::kSelf, [] { Folder::Open("missing"); },
         "Runtime error 3: path not found: missing"},
        {"open folder", "missing on the way", As::kSelf, [] { Folder::Open("nofolder/options"); },
         "Runtime error 3: path not found: nofolder/options"},
        {"open folder", "a file", As::kSelf, [] { Folder::Open("file"); },
         "Runtime error 3: path not found: file"},
        {"open folder", "an empty name", As::kSelf, [] { Folder::Open(""); },
         "Runtime error 3: path not found"},
        {"open folder", "a link to nothing", As::kSelf, [] { Folder::Open("dangling"); },
         "Runtime error 3: path not found: dangling"},
        {"open folder", "a link to a file", As::kSelf, [] { Folder::Open("filelink"); },
         "Runtime error 3: path not found: filelink"},
        {"open folder", "a link to a folder (followed)", As::kSelf,
         [] {
             // A test expectation that failed in the child would not reach the parent. A wrong
             // result is therefore turned into a RuntimeError, whose report then differs from the
             // expected empty one.
             if (!FileExists(Folder::Open("sublink"), "inside"))
                 Fail(kFileNotFound, "inside");
         },
         ""},
        {"open folder", "no permission", As::kUnprivileged, [] { Folder::Open("locked"); },
         "Runtime error 5: access denied: locked"},
        {"open folder", "relative to a folder value", As::kSelf,
         [] { Folder::Open(Folder::Open("sub"), "missing"); },
         "Runtime error 3: path not found: missing"},
        {"file in a folder value", "missing file", As::kSelf,
         [] { TextFile::OpenRead(Folder::Open("sub"), "missing"); },
         "Runtime error 2: file not found: missing"},
        {"file in a folder value", "missing folder on the way", As::kSelf,
         [] { RecordFile::OpenRead(Folder::Open("sub"), "nofolder/a.prt"); },
         "Runtime error 3: path not found: nofolder/a.prt"},
        {"file in a folder value", "a folder", As::kSelf,
         [] { TextFile::Append(Folder::Open("."), "sub"); }, "Runtime error 5: access denied: sub"},
        {"file in a folder value", "removed folder", As::kSelf,
         [] {
             // The folder is opened before it is removed, so the value still refers to it although
             // its name is gone. Creating a file there fails with number 2, not 3, since the name
             // given has no folder part that could be missing.
             MakeDir("gone");
             const Folder gone = Folder::Open("gone");
             ::rmdir("gone");
             TextFile::Create(gone, "1-1-50.res");
         },
         "Runtime error 2: file not found: 1-1-50.res"},
        {"current folder", "removed", As::kSelf,
         [] {
             // The earlier row removed its "gone", so the name is free again; otherwise MakeDir
             // would fail with number 5. The removal goes through "../gone" because the child is
             // inside the folder by then. Only the child's current folder changes.
             MakeDir("gone");
             Folder::Open("gone").MakeCurrent();
             ::rmdir("../gone");
             CurrentDir();
         },
         "Runtime error 3: path not found: ."},
        {"create folder", "already there", As::kSelf, [] { MakeDir("sub"); },
         "Runtime error 5: access denied: sub"},
        {"create folder", "a file there", As::kSelf, [] { MakeDir("file"); },
         "Runtime error 5: access denied: file"},
        {"create folder", "missing parent", As::kSelf, [] { MakeDir("nofolder/sub"); },
         "Runtime error 3: path not found: nofolder/sub"},
        {"create folder", "read-only parent", As::kUnprivileged, [] { MakeDir("shut/sub"); },
         "Runtime error 5: access denied: shut/sub"},
        // --- the directory search finds nothing where it cannot look ---
        {"directory search", "missing folder", As::kSelf,
         [] {
             // A search that cannot look gives an empty list and does not throw. The error number
             // here only serves to make the row fail.
             if (!FindEntries("nofolder/*.prt").empty())
                 Fail(kDiskReadError, "found entries");
         },
         ""},
        {"directory search", "a file as folder", As::kSelf,
         [] {
             if (!FindEntries("file/*").empty())
                 Fail(kDiskReadError, "found entries");
         },
         ""},
        {"directory search", "no permission", As::kUnprivileged,
         [] {
             // Here the folder exists but may not be listed, and the result is the same empty
             // list.
             if (!FindEntries("locked/*").empty())
                 Fail(kDiskReadError, "found entries");
         },
         ""},
        // --- files of 1-byte records ---
        {"record open", "missing file", As::kSelf, [] { RecordFile::OpenRead("missing.prt"); },
         "Runtime error 2: file not found: missing.prt"},
        {"record open", "missing folder", As::kSelf, [] { RecordFile::OpenRead("nofolder/a.prt"); },
         "Runtime error 3: path not found: nofolder/a.prt"},
        {"record open", "folder", As::kSelf, [] { RecordFile::OpenRead("sub"); },
         "Runtime error 5: access denied (a folder, not a regular file): sub"},
        {"record open", "no permission", As::kUnprivileged, [] { RecordFile::OpenRead("secret"); },
         "Runtime error 5: access denied: secret"},
        {"record open", "no descriptor left", As::kWithoutDescriptors,
         [] { RecordFile::OpenRead("file"); }, "Runtime error 4: too many open files: file"},
        {"record read", "read error", As::kSelf,
         [] { RecordFile::OpenRead(kUnreadable).ReadBlock(); },
         "Runtime error 100: disk read error: /proc/self/mem"},
        {"record read", "read error, one record", As::kSelf,
         [] { RecordFile::OpenRead(kUnreadable).ReadByte(); },
         "Runtime error 100: disk read error: /proc/self/mem"},
        {"record read", "past the end", As::kSelf,
         [] {
             // The file holds "1\r\n", three records numbered 0 to 2. Seeking to 3, just past the
             // last, is allowed, and the read there fails. A negative record is already refused by
             // the seek.
             RecordFile file = RecordFile::OpenRead("file");
             file.Seek(3);
             file.ReadByte();
         },
         "Runtime error 100: disk read error: file"},
        {"record seek", "negative record", As::kSelf, [] { RecordFile::OpenRead("file").Seek(-1); },
         "Runtime error 100: disk read error: file"},
        {"record size", "closed file", As::kSelf,
         [] {
             // The name outlives the closing, since the report still has to give it.
             RecordFile file = RecordFile::OpenRead("file");
             file.Close();
             // The value does not matter: the call is expected to throw before there is one.
             [[maybe_unused]] const std::int64_t size = file.Size();
         },
         "Runtime error 103: file not open: file"},
        // --- the printer device ---
        {"printer", "missing folder", As::kSelf, [] { Print("nofolder/lpt1"); },
         "Runtime error 160: device write fault: nofolder/lpt1"},
        {"printer", "folder", As::kSelf, [] { Print("sub"); },
         "Runtime error 160: device write fault: sub"},
        {"printer", "no permission", As::kUnprivileged, [] { Print("readonly"); },
         "Runtime error 160: device write fault: readonly"},
        {"printer", "device full", As::kSelf, [full] { Print(full); },
         "Runtime error 160: device write fault: /dev/full"},
    };
    int notSetUp = 0;
    for (const Row& row : rows) {
        const std::string report = ReportInChild(row);
        // Only the permission rows may be left out. A descriptor row that could not be set up goes
        // on to the comparison and fails there.
        if (report == kNotSetUp && row.as == As::kUnprivileged) {
            ++notSetUp;  // root that cannot drop its rights: nothing to learn
            continue;
        }
        // A mismatch does not stop the loop, so one run shows all the rows that fail.
        EXPECT_EQ(report, row.report) << row.kind << ": " << row.situation;
    }
    if (notSetUp > 0)
        std::cout << notSetUp << " permission rows left out: cannot become nobody\n";
    // A daily result file that cannot be read but could be written is kept,
    // never emptied.
    ::chmod("writeonly", 0600);
    // Checked here because a row's report shows only that the opening was refused, not whether the
    // file had been emptied first. The mode was changed so that the test can read it without being
    // root.
    EXPECT_EQ(kq::testing::ReadBytes("writeonly"), "kept\r\n");
}

}  // namespace
}  // namespace kq::dos
