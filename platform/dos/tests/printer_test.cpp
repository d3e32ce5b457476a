// The printer device: KQ_LPT1 or one "lp" job, opened at the first line,
// failures as Runtime error 160.

#include "dos/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "testing/file_bytes.h"
#include "testing/runtime_error_of.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace kq::dos {
namespace {

using testing::ReadBytes;
using testing::RuntimeErrorOf;
using testing::ScopedEnv;
using testing::TestFolder;
using testing::WriteBytes;

// KQ_LPT1 holds the full path while the checks say just "lpt1"; both mean the same file because
// TestFolder makes its folder current, so the folder has to be constructed first.
TEST(Printer, NamedDeviceIsOpenedAtTheFirstLineAndAppendedTo) {
    TestFolder folder;
    ScopedEnv lpt1("KQ_LPT1", folder / "lpt1");
    {
        PrinterDevice printer;
        EXPECT_FALSE(printer.WasOpened());
        EXPECT_FALSE(std::filesystem::exists("lpt1"));
        printer.WriteLine("Protein analysis");
        EXPECT_TRUE(printer.WasOpened());
        // A device gets each line as it is printed.
        EXPECT_EQ(ReadBytes("lpt1"), "Protein analysis\r\n");
        // Write adds no line end, so "a" and "b" reach the device as the single line "ab".
        printer.Write("a");
        printer.WriteLine("b");
        printer.Close();
    }
    {
        // There is no Close here: the line must be in the file once the device's scope ends, and
        // after the first run's text, not in place of it.
        PrinterDevice printer;
        printer.WriteLine("second run");
    }
    EXPECT_EQ(ReadBytes("lpt1"), "Protein analysis\r\nab\r\nsecond run\r\n");
}

// A stand-in spooler on PATH that keeps its standard input in a file.
void FakeSpooler(const TestFolder& folder, int exitCode) {
    std::filesystem::create_directory("bin");
    // The script reads all its input before it exits, so with a nonzero exitCode the failure lies
    // in the exit status and not in the writing. Its echo gives the caller some output to check
    // for.
    WriteBytes("bin/lp", "#!/bin/sh\ncat >> '" + (folder / "job") +
                             "'\necho 'request id is lp-1'\n"
                             "exit " +
                             std::to_string(exitCode) + "\n");
    ::chmod("bin/lp", 0755);
}

TEST(Printer, WithoutKqLpt1TheLinesGoToLpAsOneJobAtClose) {
    TestFolder folder;
    FakeSpooler(folder, 0);
    ScopedEnv lpt1("KQ_LPT1", std::nullopt);
    // The folder's bin comes first so that its lp is found before an installed one; the system
    // folders stay because the script needs cat.
    ScopedEnv path("PATH", (folder / "bin") + ":/usr/bin:/bin");
    PrinterDevice printer;
    printer.WriteLine("line 1");
    printer.WriteLine("line 2");
    EXPECT_FALSE(std::filesystem::exists("job"));
    ::testing::internal::CaptureStdout();
    printer.Close();
    // The spooler's chatter is not shown on the screen.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // Reading the job straight after Close works only if Close waits for the spooler to finish.
    EXPECT_EQ(ReadBytes("job"), "line 1\r\nline 2\r\n");
}

TEST(Printer, NothingPrintedStartsNoJob) {
    TestFolder folder;
    FakeSpooler(folder, 0);
    ScopedEnv lpt1("KQ_LPT1", std::nullopt);
    ScopedEnv path("PATH", (folder / "bin") + ":/usr/bin:/bin");
    { PrinterDevice printer; }
    // The script's redirection creates "job" even for empty input, so its absence shows that lp
    // was not run at all.
    EXPECT_FALSE(std::filesystem::exists("job"));
}

TEST(Printer, FailingOrMissingSpoolerIs160) {
    TestFolder folder;
    ScopedEnv lpt1("KQ_LPT1", std::nullopt);
    {
        FakeSpooler(folder, 1);
        ScopedEnv path("PATH", (folder / "bin") + ":/usr/bin:/bin");
        PrinterDevice printer;
        printer.WriteLine("x");
        EXPECT_EQ(RuntimeErrorOf([&] { printer.Close(); }),
                  "Runtime error 160: device write fault: lp");
    }
    {
        // This PATH names a folder that does not exist, so no lp can be found; the report must be
        // the same as for one that fails.
        ScopedEnv path("PATH", folder / "nothing-here");
        PrinterDevice printer;
        printer.WriteLine("x");
        EXPECT_EQ(RuntimeErrorOf([&] { printer.Close(); }),
                  "Runtime error 160: device write fault: lp");
    }
}

}  // namespace
}  // namespace kq::dos
