// Every checked operation fails through the one runtime-error path with the
// runtime's number; the failures here are real ones of the file system.

#include "dos/runtime_error.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "dos/folders.h"
#include "dos/record_file.h"
#include "dos/text_file.h"
#include "testing/file_bytes.h"
#include "testing/runtime_error_of.h"
#include "testing/temp_folder.h"

namespace kq::dos {
namespace {

using testing::RuntimeErrorOf;
using testing::TestFolder;
using testing::WriteBytes;

TEST(RuntimeError, ReportGivesNumberReasonAndName) {
    EXPECT_EQ(RuntimeError(2, "file not found", "rslist").Report(),
              "Runtime error 2: file not found: rslist");
    EXPECT_EQ(RuntimeError(106, "invalid numeric format", "").Report(),
              "Runtime error 106: invalid numeric format");
}

TEST(RuntimeError, ReportGoesToStandardErrorAndTheNumberIsTheExitCode) {
    ::testing::internal::CaptureStderr();
    const int code = ReportRuntimeError(RuntimeError(160, "device write fault", "LPT1"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Runtime error 160: device write fault: LPT1\n");
    EXPECT_EQ(code, 160);
}

struct FailureCase {
    const char* what;
    std::function<void()> call;
    std::string report;
};

TEST(RuntimeError, RealFailuresGiveTheRuntimeNumbers) {
    TestFolder folder;
    std::filesystem::create_directory("sub");
    WriteBytes("file", "x\r\n");
    const FailureCase cases[] = {
        {"read a missing file", [] { TextFile::OpenRead("missing"); },
         "Runtime error 2: file not found: missing"},
        {"read in a missing folder", [] { TextFile::OpenRead("nofolder/x"); },
         "Runtime error 3: path not found: nofolder/x"},
        {"read a folder as a text file", [] { TextFile::OpenRead("sub"); },
         "Runtime error 5: access denied: sub"},
        {"records of a missing file", [] { RecordFile::OpenRead("missing.prt"); },
         "Runtime error 2: file not found: missing.prt"},
        {"records in a missing folder", [] { RecordFile::OpenRead("nofolder/a.prt"); },
         "Runtime error 3: path not found: nofolder/a.prt"},
        {"records of a folder", [] { RecordFile::OpenRead("sub"); },
         "Runtime error 5: access denied: sub"},
        {"create in a missing folder", [] { TextFile::Create("nofolder/x"); },
         "Runtime error 3: path not found: nofolder/x"},
        {"create over a folder", [] { TextFile::Create("sub"); },
         "Runtime error 5: access denied: sub"},
        {"append to a missing file", [] { TextFile::Append("missing"); },
         "Runtime error 2: file not found: missing"},
        {"append to a folder", [] { TextFile::Append("sub"); },
         "Runtime error 5: access denied: sub"},
        {"daily rule over a folder", [] { TextFile::OpenOrCreateForAppend("sub"); },
         "Runtime error 5: access denied: sub"},
        {"daily rule in a missing folder",
         [] { TextFile::OpenOrCreateForAppend("nofolder/1-1-50.res"); },
         "Runtime error 3: path not found: nofolder/1-1-50.res"},
        {"erase a missing file", [] { EraseFile("missing"); },
         "Runtime error 2: file not found: missing"},
        {"change into a missing folder", [] { ChangeDir("missing"); },
         "Runtime error 3: path not found: missing"},
        {"change into a file", [] { ChangeDir("file"); }, "Runtime error 3: path not found: file"},
        {"make a folder that is there", [] { MakeDir("sub"); },
         "Runtime error 5: access denied: sub"},
        {"make a folder in a missing one", [] { MakeDir("missing/sub"); },
         "Runtime error 3: path not found: missing/sub"},
        {"write to a full disk",
         [] {
             TextFile full = TextFile::Create("/dev/full");
             full.WriteLine("SET KQD=/opt/kq/ruziv");
             full.Close();
         },
         "Runtime error 101: disk write error: /dev/full"},
        {"read a number that is a word",
         [] {
             WriteBytes("options", "1x\r\n");
             TextFile::OpenRead("options").ReadInteger();
         },
         "Runtime error 106: invalid numeric format: options"},
    };
    for (const FailureCase& c : cases) {
        EXPECT_EQ(RuntimeErrorOf(c.call), c.report) << c.what;
    }
}

TEST(RuntimeError, FileWithoutReadPermissionIsAccessDenied) {
    if (testing::RunningAsRoot())
        GTEST_SKIP() << "root reads every file";
    TestFolder folder;
    WriteBytes("secret", "1\r\n");
    ::chmod("secret", 0200);
    EXPECT_EQ(RuntimeErrorOf([] { TextFile::OpenRead("secret"); }),
              "Runtime error 5: access denied: secret");
    EXPECT_EQ(RuntimeErrorOf([] { RecordFile::OpenRead("secret"); }),
              "Runtime error 5: access denied: secret");
    std::filesystem::create_directory("locked");
    ::chmod("locked", 0);
    EXPECT_EQ(RuntimeErrorOf([] { ChangeDir("locked"); }),
              "Runtime error 5: access denied: locked");
}

TEST(RuntimeError, UnknownNumbersStillReport) {
    EXPECT_EQ(ErrorReason(4), "too many open files");
    EXPECT_EQ(ErrorReason(999), "error");
}

}  // namespace
}  // namespace kq::dos
