// The options files: each reader's rule, the writers and the default
// records, byte for byte.

#include "shared/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dos/runtime_error.h"
#include "testing/file_bytes.h"
#include "testing/file_size_limit.h"
#include "testing/temp_folder.h"

namespace kq {
namespace {

using kq::testing::ReadBytes;
using kq::testing::TestFolder;
using kq::testing::WriteBytes;

// Gives 0 when the call returns normally, so a test that expects an error and sees 0 knows that
// nothing was thrown. Exceptions of other types pass through and fail the test.
int ErrorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const kq::dos::RuntimeError& error) {
        return error.Number();
    }
    return 0;
}

TEST(Options, DefaultRecordsAreWrittenByteForByte) {
    // The options functions take no folder and use the current directory, so the test folder has
    // to exist before the first read or write.
    TestFolder folder;
    WriteGeneralOptions(DefaultGeneralOptions());
    WriteAdvancedOptions(DefaultAdvancedOptions());
    // One line for each field in record order: the 1 on line five is PrintToLpt1, and the 0 on
    // line six is the port name, not a number.
    EXPECT_EQ(ReadBytes("options"), "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n");
    EXPECT_EQ(ReadBytes("advopt"), "0\r\n0\r\n0\r\n0\r\n0\r\n");
}

TEST(Options, DefaultOptionsReadBackAsPrintOffToLpt1PortZero) {
    TestFolder folder;
    WriteGeneralOptions(DefaultGeneralOptions());
    const GeneralOptions o = ReadGeneralOptions();
    EXPECT_EQ(o.PrintEnabled, 0);
    EXPECT_EQ(o.PrintToLpt1, 1);
    EXPECT_EQ(o.PortName, "0");
    EXPECT_EQ(o.PrintSelection, 0);
    // The stored "0" stands for no port, so the dialog shows an empty field.
    EXPECT_EQ(PortNameForDialog(o.PortName), "");
}

TEST(Options, WriteThenReadGivesTheRecordBack) {
    TestFolder folder;
    // The initialisers follow the order of the lines in the file; a field moved in the struct
    // would shift the values after it.
    const GeneralOptions general{1, 2, 1, 1, 0, "/dev/ttyS0", 3};
    const AdvancedOptions advanced{1, 0, 1, 1, 0};
    WriteGeneralOptions(general);
    WriteAdvancedOptions(advanced);
    EXPECT_EQ(ReadBytes("options"), "1\r\n2\r\n1\r\n1\r\n0\r\n/dev/ttyS0\r\n3\r\n");
    const GeneralOptions g = ReadGeneralOptions();
    EXPECT_EQ(g.SaveAminoResults, 1);
    EXPECT_EQ(g.SaveNameStyle, 2);
    EXPECT_EQ(g.ScreenNameStyle, 1);
    EXPECT_EQ(g.PrintEnabled, 1);
    EXPECT_EQ(g.PrintToLpt1, 0);
    EXPECT_EQ(g.PortName, "/dev/ttyS0");
    EXPECT_EQ(g.PrintSelection, 3);
    const AdvancedOptions a = ReadAdvancedOptions();
    EXPECT_EQ(a.HideSequence, 1);
    EXPECT_EQ(a.SaveCounts, 0);
    EXPECT_EQ(a.DisablePrecounts, 1);
    EXPECT_EQ(a.OpenInEditor, 1);
    EXPECT_EQ(a.DoubleStrand, 0);
}

TEST(Options, EmptyPortNameIsKeptByTheReaderAndWrittenAsZero) {
    TestFolder folder;
    // Line six is blank. It must still use up its place, or the 2 after it would be read as the
    // port name.
    WriteBytes("options", "0\r\n0\r\n0\r\n1\r\n0\r\n\r\n2\r\n");
    GeneralOptions o = ReadGeneralOptions();
    EXPECT_EQ(o.PortName, "");
    EXPECT_EQ(o.PrintSelection, 2);
    EXPECT_EQ(PortNameForDialog(o.PortName), "");
    WriteGeneralOptions(o);
    // Reading and writing back changes the file here: the empty name becomes "0". The dialog shows
    // both forms as empty, so the meaning stays the same.
    EXPECT_EQ(ReadBytes("options"), "0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n2\r\n");
}

TEST(Options, LongPortNameEngineKeeps255DialogKeeps120) {
    TestFolder folder;
    const std::string name200(200, 'p');
    WriteBytes("options", "0\r\n0\r\n0\r\n1\r\n0\r\n" + name200 + "\r\n2\r\n");
    const GeneralOptions o = ReadGeneralOptions();
    EXPECT_EQ(o.PortName, name200);
    EXPECT_EQ(o.PrintSelection, 2);
    EXPECT_EQ(PortNameForDialog(o.PortName), std::string(120, 'p'));
    // Of the 300 letters 255 are kept. The other 45 have to be skipped up to the line end,
    // otherwise the next field would start inside the name instead of at the 3.
    WriteBytes("options", "0\r\n0\r\n0\r\n1\r\n0\r\n" + std::string(300, 'q') + "\r\n3\r\n");
    const GeneralOptions cut = ReadGeneralOptions();
    EXPECT_EQ(cut.PortName, std::string(255, 'q'));
    EXPECT_EQ(cut.PrintSelection, 3);
}

TEST(Options, NumberLinesFollowTheRule) {
    TestFolder folder;
    // "1 word" reads as 1; a number beyond 16 bits stops nothing and leaves
    // the following lines as they are.
    WriteBytes("options", "1 word\r\n99999\r\n-70000\r\n1\r\n1\r\nLPT2\r\n1");
    const GeneralOptions o = ReadGeneralOptions();
    EXPECT_EQ(o.SaveAminoResults, 1);
    // Values out of range stop at the nearest 16-bit limit and do not wrap: 99999 wrapped would
    // give -31073.
    EXPECT_EQ(o.SaveNameStyle, 32767);
    EXPECT_EQ(o.ScreenNameStyle, -32768);
    EXPECT_EQ(o.PrintEnabled, 1);
    EXPECT_EQ(o.PrintToLpt1, 1);
    EXPECT_EQ(o.PortName, "LPT2");
    // The last line has no line end and is still read.
    EXPECT_EQ(o.PrintSelection, 1);
    // A blank may end a number, as in "1 word", but a letter directly after the digit is an error.
    WriteBytes("options", "1x\r\n0\r\n");
    EXPECT_EQ(ErrorNumberOf([] { ReadGeneralOptions(); }), 106);
}

TEST(Options, FileThatEndsEarlyReadsZerosAndAnEmptyName) {
    TestFolder folder;
    // Only two of the seven lines are there. The missing numbers read as 0 and the missing name as
    // empty, with no error.
    WriteBytes("options", "1\r\n2\r\n");
    const GeneralOptions o = ReadGeneralOptions();
    EXPECT_EQ(o.SaveNameStyle, 2);
    EXPECT_EQ(o.PrintToLpt1, 0);
    EXPECT_EQ(o.PortName, "");
    EXPECT_EQ(o.PrintSelection, 0);
    WriteBytes("advopt", "1\r\n1\r\n1\r\n");
    const AdvancedOptions a = ReadAdvancedOptions();
    EXPECT_EQ(a.DisablePrecounts, 1);
    EXPECT_EQ(a.OpenInEditor, 0);
    EXPECT_EQ(a.DoubleStrand, 0);
    // The fourth line is missing from the three-line file, so the shorter read gives 0 for it as
    // well.
    EXPECT_EQ(ReadAdvancedOptions(4).OpenInEditor, 0);
}

TEST(Options, EachReaderReadsItsOwnLines) {
    TestFolder folder;
    // Line 4 set, line 5 clear: the engine counts single-stranded, the front
    // end opens result files in the editor. The front end reads lines 1 to 4
    // only, so a fault on line 5 is the engine's alone.
    WriteBytes("advopt", "0\r\n0\r\n0\r\n1\r\n0\r\n");
    EXPECT_EQ(ReadAdvancedOptions().DoubleStrand, 0);
    EXPECT_EQ(ReadAdvancedOptions(4).OpenInEditor, 1);
    WriteBytes("advopt", "0\r\n0\r\n0\r\n1\r\nx\r\n");
    // With a count of 4 the reader stops before the "x", so the bad line is never parsed; the full
    // read on the next line does reach it.
    EXPECT_EQ(ReadAdvancedOptions(4).OpenInEditor, 1);
    EXPECT_EQ(ErrorNumberOf([] { ReadAdvancedOptions(); }), 106);
}

TEST(Options, MissingFilesAndFailedWrites) {
    TestFolder folder;
    EXPECT_EQ(ErrorNumberOf([] { ReadGeneralOptions(); }), 2);
    EXPECT_EQ(ErrorNumberOf([] { ReadAdvancedOptions(); }), 2);
    // /dev/full can be opened but refuses every write for lack of space, so the error comes from
    // the writing and not from the opening.
    std::filesystem::create_symlink("/dev/full", "options");
    EXPECT_EQ(ErrorNumberOf([] { WriteGeneralOptions(DefaultGeneralOptions()); }), 101);
}

TEST(Options, AWriteThatFailsLeavesTheOldFileWhole) {
    // A full disk (here: a file-size limit of 0) while "Update" writes: the
    // old records stay as they were, and no part file is left beside them.
    TestFolder folder;
    // Each line differs from the default record, so even a partly overwritten file would show in
    // the comparison below. Both files are written before the limit takes effect.
    WriteBytes("options", "1\r\n2\r\n1\r\n1\r\n0\r\nlp0\r\n3\r\n");
    WriteBytes("advopt", "1\r\n0\r\n1\r\n1\r\n0\r\n");
    {
        // The limit ends with this block, before the files are compared.
        const kq::testing::FileSizeLimit full(0);
        EXPECT_EQ(ErrorNumberOf([] { WriteGeneralOptions(DefaultGeneralOptions()); }), 101);
        EXPECT_EQ(ErrorNumberOf([] { WriteAdvancedOptions(DefaultAdvancedOptions()); }), 101);
    }
    EXPECT_EQ(ReadBytes("options"), "1\r\n2\r\n1\r\n1\r\n0\r\nlp0\r\n3\r\n");
    EXPECT_EQ(ReadBytes("advopt"), "1\r\n0\r\n1\r\n1\r\n0\r\n");
    // The iterator leaves out "." and "..", so the count is 2 for "options" and "advopt"; a part
    // file left behind would make it 3 or more.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++entries;
    EXPECT_EQ(entries, 2U);
}

}  // namespace
}  // namespace kq
