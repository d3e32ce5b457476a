// Files written beside other runs: blocks appended whole, files of one run.

#include "shared/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/ending_signals.h"
#include "testing/file_bytes.h"
#include "testing/file_size_limit.h"
#include "testing/runtime_error_of.h"
#include "testing/temp_folder.h"

namespace kq {
namespace {

using kq::testing::ReadBytes;
using kq::testing::RuntimeErrorOf;
using kq::testing::TestFolder;
using kq::testing::WriteBytes;

// Checks the four ways to open an OutputFile by the bytes and names left on disk and by the error
// texts: a block appended to a shared file, a file that one run holds alone, a file replaced as a
// whole, and one both replaced and held. A test declares its TestFolder first, so the folder
// outlives the OutputFile objects declared after it. Files go by relative names, and WriteBytes
// lays down the old content where a case needs some.
TEST(OutputFile, ABlockTakesTheAppendingRuleAtTheFilesEnd) {
    TestFolder folder;
    // The mark 0x1A cuts the file only when it stands near the end: in the seventh case it is the
    // 13th byte from the end, and it goes with all that follows it; in the last case it is the
    // 203rd and stays as data. A missing line end is added before the block, but a lone \r at the
    // end gets none.
    struct Case {
        std::string before, after;
    } const cases[] = {
        {"", "new\r\n"},
        {"old\r\n", "old\r\nnew\r\n"},
        {"old", "old\r\nnew\r\n"},
        {"old\r", "old\rnew\r\n"},
        {"old\r\n\x1a", "old\r\nnew\r\n"},
        {"old\x1a\x1a", "old\r\nnew\r\n"},
        {std::string(200, 'x') + "\x1a" + std::string(10, 'y') + "\r\n",
         std::string(200, 'x') + "\r\nnew\r\n"},
        {"\x1a" + std::string(200, 'z') + "\r\n", "\x1a" + std::string(200, 'z') + "\r\nnew\r\n"},
    };
    for (const Case& c : cases) {
        WriteBytes("d.res", c.before);
        OutputFile block = OutputFile::AppendBlock("d.res");
        block.WriteLine("new");
        block.Close();
        EXPECT_EQ(ReadBytes("d.res"), c.after) << c.before;
    }
    // A block of no lines leaves the file as it is; a missing file is made.
    WriteBytes("d.res", "old\x1a");
    OutputFile::AppendBlock("d.res").Close();
    // The mark is still there, so opening and closing alone do not cut it; that comes only with
    // text to append.
    EXPECT_EQ(ReadBytes("d.res"), "old\x1a");
    OutputFile::AppendBlock("made.res").Close();
    EXPECT_TRUE(std::filesystem::exists("made.res"));
    EXPECT_EQ(ReadBytes("made.res"), "");
}

TEST(OutputFile, BlocksOfRunsAtOnceArriveWholeInTheOrderTheyClose) {
    TestFolder folder;
    // Small blocks stay in memory; of two past the gathering size, the one
    // that first outgrows it goes to the file at once (the lock is free),
    // the other to its spill file. (In one process, the block that holds the
    // lock must close first.)
    for (const std::size_t lines : {3, 40000}) {
        std::filesystem::remove("d.res");
        std::string first, second;
        OutputFile a = OutputFile::AppendBlock("d.res");
        OutputFile b = OutputFile::AppendBlock("d.res");
        for (std::size_t i = 0; i < lines; ++i) {
            const std::string line = "line " + std::to_string(i) + " of a run";
            // The two lines are equally long and a writes first, so in the round of 40000 lines,
            // about 1 MB a block, a is the one that outgrows its memory first and holds the lock.
            a.WriteLine("one: " + line);
            b.WriteLine("two: " + line);
            first += "one: " + line + "\r\n";
            second += "two: " + line + "\r\n";
        }
        if (lines == 3) {
            EXPECT_EQ(ReadBytes("d.res"), "") << "nothing before Close";
        }
        // Another writer appends meanwhile, its last line without a line end.
        OutputFile other = OutputFile::AppendBlock("d.res");
        other.Write("other");
        // With 3 lines no block holds the lock yet, and other may go first; with 40000 lines a
        // holds it already, so other has to wait until a has closed.
        if (lines == 3)
            other.Close();
        a.Close();
        if (lines != 3)
            other.Close();
        b.Close();
        // The line end after "other" is added by the next block to arrive. In the large round b
        // was opened before other, yet its text comes later: closing sets the order, not opening.
        const std::string expected =
            lines == 3 ? "other\r\n" + first + second : first + "other\r\n" + second;
        EXPECT_EQ(ReadBytes("d.res"), expected) << lines;
    }
}

TEST(OutputFile, AFileOfOneRunIsRefusedToAnotherWhileOpen) {
    TestFolder folder;
    WriteBytes("lambda.res", "an older result\r\n");
    OutputFile mine = OutputFile::CreateOwn("lambda.res");
    mine.WriteLine("mine");
    EXPECT_EQ(RuntimeErrorOf([] { OutputFile::CreateOwn("lambda.res"); }),
              "Runtime error 5: file in use: lambda.res");
    mine.Close();
    EXPECT_EQ(ReadBytes("lambda.res"), "mine\r\n");
    // Closed, it is free again, and emptied by the next run.
    OutputFile::CreateOwn("lambda.res").Close();
    EXPECT_EQ(ReadBytes("lambda.res"), "");
}

// The names in the current folder, sorted.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    // Dot files are listed too, so a temporary file left behind shows up whatever its name.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputFile, AReplacedFileIsTheNewOneWholeOrTheOldOneUntouched) {
    struct Case {
        const char* what;
        const char* before;  // nullptr: no old file
        int steps;           // 0 closed, 1 a write fails, 2 dropped without Close
        const char* after;   // nullptr: no file
    } const cases[] = {
        {"new file", nullptr, 0, "one\r\ntwo\r\n"},
        {"over an old one", "old\r\n", 0, "one\r\ntwo\r\n"},
        {"a write fails", "old\r\n", 1, "old\r\n"},
        {"a write fails, no old file", nullptr, 1, nullptr},
        {"dropped unclosed", "old\r\n", 2, "old\r\n"},
    };
    for (const Case& c : cases) {
        // Each case gets a folder of its own: the two without an old file need one where "options"
        // has not been written.
        TestFolder folder;
        if (c.before != nullptr)
            WriteBytes("options", c.before);
        {
            // The braces end the file's life before the folder is looked at: in the case dropped
            // without Close, the destructor is what has to remove the temporary file.
            OutputFile file = OutputFile::ReplaceWhole("options");
            file.WriteLine("one");
            if (c.steps == 1) {
                // To the end of this branch no file may grow past 0 bytes. The error may come from
                // WriteLine or only from Close, so both calls stand inside the lambda.
                const kq::testing::FileSizeLimit full(0);
                EXPECT_EQ(RuntimeErrorOf([&] {
                              file.WriteLine("two");
                              file.Close();
                          }),
                          "Runtime error 101: disk write error: options")
                    << c.what;
            } else if (c.steps == 0) {
                file.WriteLine("two");
                // Until Close the old file is all a reader sees.
                EXPECT_EQ(std::filesystem::exists("options"), c.before != nullptr) << c.what;
                file.Close();
            }
        }
        if (c.after == nullptr) {
            EXPECT_EQ(Names(), std::vector<std::string>{}) << c.what;
        } else {
            EXPECT_EQ(Names(), std::vector<std::string>{"options"}) << c.what;
            EXPECT_EQ(ReadBytes("options"), c.after) << c.what;
        }
    }
}

TEST(OutputFile, AnEndingSignalBeforeTheRenameLeavesOnlyTheOldFile) {
    // What the terminal back end's handler does when a signal ends the
    // program in the middle of writing "options": the temporary file goes,
    // the old file stays whole.
    TestFolder folder;
    WriteBytes("options", "old\r\n");
    {
        OutputFile file = OutputFile::ReplaceWhole("options");
        file.WriteLine("new");
        // The second name is the temporary file, which lies in the same folder as "options"; a
        // rename cannot cross file systems.
        EXPECT_EQ(Names().size(), 2U);
        kq::dos::RemoveFilesOfEndingSignal();
        EXPECT_EQ(Names(), std::vector<std::string>{"options"});
    }
    EXPECT_EQ(ReadBytes("options"), "old\r\n");
    // Once renamed, the file is let go: a later signal removes nothing.
    OutputFile file = OutputFile::ReplaceWhole("options");
    file.WriteLine("new");
    file.Close();
    kq::dos::RemoveFilesOfEndingSignal();
    EXPECT_EQ(Names(), std::vector<std::string>{"options"});
    EXPECT_EQ(ReadBytes("options"), "new\r\n");
}

TEST(OutputFile, AReplacedFileKeepsItsPermissionsAndIsRefusedWhereTheOldOneWasNot) {
    TestFolder folder;
    WriteBytes("advopt", "1\r\n");
    ::chmod("advopt", 0640);
    // Closing without a line empties the file here, where an appended block of no lines leaves it
    // alone.
    OutputFile::ReplaceWhole("advopt").Close();
    struct stat st {};
    ASSERT_EQ(::stat("advopt", &st), 0);
    // The mask drops the file type bits: a regular file's 0100640 becomes 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640U);
    EXPECT_EQ(ReadBytes("advopt"), "");
    // A device named so is written in place.
    std::filesystem::create_symlink("/dev/full", "full");
    // /dev/full fails each write for lack of space. The error shows that the text went through the
    // link to the device: a temporary file renamed over the link would have taken the x without
    // one.
    EXPECT_EQ(RuntimeErrorOf([] {
                  OutputFile file = OutputFile::ReplaceWhole("full");
                  file.WriteLine("x");
                  file.Close();
              }),
              "Runtime error 101: disk write error: full");
    EXPECT_EQ(RuntimeErrorOf([] { OutputFile::ReplaceWhole("nofolder/options"); }),
              "Runtime error 3: path not found: nofolder/options");
    if (!kq::testing::RunningAsRoot()) {
        ::chmod("advopt", 0440);
        // A rename needs write permission on the folder alone; the refusal shows that the old
        // file's own permission counts too, and at opening rather than at Close.
        EXPECT_EQ(RuntimeErrorOf([] { OutputFile::ReplaceWhole("advopt"); }),
                  "Runtime error 5: access denied: advopt");
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"advopt", "full"}));
}

TEST(OutputFile, AReplacedFileOfOneRunIsRefusedToAnotherWhileOpen) {
    TestFolder folder;
    WriteBytes("run1.txt", "the first count\r\n");
    OutputFile mine = OutputFile::ReplaceOwn("run1.txt");
    mine.WriteLine("mine");
    EXPECT_EQ(RuntimeErrorOf([] { OutputFile::ReplaceOwn("run1.txt"); }),
              "Runtime error 5: file in use: run1.txt");
    EXPECT_EQ(ReadBytes("run1.txt"), "the first count\r\n");
    mine.Close();
    EXPECT_EQ(ReadBytes("run1.txt"), "mine\r\n");
    OutputFile next = OutputFile::ReplaceOwn("run1.txt");
    next.WriteLine("next");
    next.Close();
    EXPECT_EQ(ReadBytes("run1.txt"), "next\r\n");
    // Neither a temporary file nor a separate lock file stays behind.
    EXPECT_EQ(Names(), std::vector<std::string>{"run1.txt"});
}

TEST(OutputFile, FailuresGoThroughTheRuntimeErrorPath) {
    TestFolder folder;
    std::filesystem::create_directory("sub");
    struct Case {
        const char* what;
        std::string report;
        void (*call)();
    } const cases[] = {
        {"block, missing folder", "Runtime error 3: path not found: nofolder/d.res",
         [] { OutputFile::AppendBlock("nofolder/d.res"); }},
        {"block, a folder", "Runtime error 5: access denied: sub",
         [] { OutputFile::AppendBlock("sub"); }},
        {"own, missing folder", "Runtime error 3: path not found: nofolder/x.res",
         [] { OutputFile::CreateOwn("nofolder/x.res"); }},
        {"own, a folder", "Runtime error 5: access denied: sub",
         [] { OutputFile::CreateOwn("sub"); }},
        {"block, disk full", "Runtime error 101: disk write error: /dev/full",
         [] {
             OutputFile file = OutputFile::AppendBlock("/dev/full");
             file.WriteLine("x");
             file.Close();
         }},
        {"large block, disk full", "Runtime error 101: disk write error: /dev/full",
         [] { OutputFile::AppendBlock("/dev/full").Write(std::string(300 * 1024, 'x')); }},
        {"own, disk full", "Runtime error 101: disk write error: /dev/full",
         [] {
             OutputFile file = OutputFile::CreateOwn("/dev/full");
             file.WriteLine("x");
             file.Close();
         }},
        {"write after close", "Runtime error 103: file not open: d.res",
         [] {
             OutputFile file = OutputFile::AppendBlock("d.res");
             file.Close();
             file.WriteLine("late");
         }},
    };
    // The large block has no Close: its 307200 bytes outgrow the memory kept for a block, so Write
    // itself meets the full device. The small ones may fail as late as Close.
    for (const Case& c : cases) EXPECT_EQ(RuntimeErrorOf(c.call), c.report) << c.what;
}

}  // namespace
}  // namespace kq
