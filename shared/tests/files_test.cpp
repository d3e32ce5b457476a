// The daily result file and the data files of the database folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/runtime_error.h"
#include "shared/daily_result_file.h"
#include "shared/file_kinds.h"
#include "testing/file_bytes.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace kq {
namespace {

using kq::testing::ReadBytes;
using kq::testing::ScopedEnv;
using kq::testing::TempFolder;
using kq::testing::WriteBytes;

// The year is cut to its last two digits and then loses its leading zero as well: 2004 gives "4"
// and 2000 gives "0".
TEST(DailyResultFile, NameIsDayMonthYyWithoutLeadingZeros) {
    struct Case {
        kq::dos::Date date;
        const char* name;
    } const cases[] = {
        {{5, 3, 2004}, "5-3-4.res"},  {{31, 12, 1999}, "31-12-99.res"},
        {{1, 1, 2050}, "1-1-50.res"}, {{10, 10, 2010}, "10-10-10.res"},
        {{1, 1, 2000}, "1-1-0.res"},  {{22, 12, 2026}, "22-12-26.res"},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyResultFileName(c.date), c.name);
}

TEST(DailyResultFile, RunsOfOneDayAppendToOneFile) {
    TempFolder folder;
    // Fixes the day, so the expected file name does not depend on when the test runs.
    ScopedEnv date("KQ_DATE", "2050-01-01");
    for (const char* run : {"first run", "second run"}) {
        // The file is opened anew for each run, so the second open has to keep the text of the
        // first.
        OutputFile file = OpenDailyResultFile(folder.At());
        file.WriteLine(run);
        file.Close();
    }
    EXPECT_EQ(ReadBytes(folder / "1-1-50.res"), "first run\r\nsecond run\r\n");
    // Replaces the first date while both objects live. Opening and closing without a write still
    // creates the new day's file, empty.
    ScopedEnv nextDay("KQ_DATE", "2050-01-02");
    OpenDailyResultFile(folder.At()).Close();
    EXPECT_EQ(ReadBytes(folder / "2-1-50.res"), "");
}

TEST(FileKinds, NamesAreBuiltExactly) {
    EXPECT_EQ(SequenceFileName("lambda"), "lambda.prt");
    EXPECT_EQ(SiteFileName("EcoRI"), "EcoRI.rs");
    // An empty site name is not refused; it leaves the bare extension.
    EXPECT_EQ(SiteFileName(""), ".rs");
    EXPECT_EQ(ProteinResultFileName("lambda"), "lambda.res");
    EXPECT_EQ(MistakesFileName("lambda"), "lambda.mis");
    EXPECT_EQ(CounterSaveFileName("stretch"), "stretch.txt");
}

TEST(FileKinds, SiteListLinesAreReadWholeAndInOrder) {
    TempFolder folder;
    // One list covers the cases: a blank line, a trailing space and a repeated name are all kept,
    // and the last line counts although it has no line end. Its 300 letters are cut to 255.
    WriteBytes(folder / "rslist", "EcoRI\r\n\r\nBam HI \r\nEcoRI\r\n" + std::string(300, 'n'));
    EXPECT_EQ(ReadSiteList(folder.At()),
              (std::vector<std::string>{"EcoRI", "", "Bam HI ", "EcoRI", std::string(255, 'n')}));
    WriteBytes(folder / "rslist", "");
    // An empty file gives no lines at all, not one empty line.
    EXPECT_TRUE(ReadSiteList(folder.At()).empty());
}

TEST(FileKinds, SiteIsTheFirstLineOfTheSiteFile) {
    TempFolder folder;
    // The second line must not show up in the site that is read.
    WriteBytes(folder / "EcoRI.rs", "gaattc\r\nEcoRI, G^AATTC\r\n");
    WriteBytes(folder / "empty.rs", "");
    // This line ends with a line feed alone, and its inner space stays part of the site.
    WriteBytes(folder / "blank.rs", "ga tc\n");
    WriteBytes(folder / "long.rs", std::string(300, 'g') + "\r\n");
    EXPECT_EQ(ReadSite(folder.At(), "EcoRI"), "gaattc");
    EXPECT_EQ(ReadSite(folder.At(), "empty"), "");
    EXPECT_EQ(ReadSite(folder.At(), "blank"), "ga tc");
    EXPECT_EQ(ReadSite(folder.At(), "long"), std::string(255, 'g'));
    try {
        // The call has to throw; if it returns, the next line records the failure, since the catch
        // block would be skipped unnoticed.
        ReadSite(folder.At(), "NotI");
        ADD_FAILURE() << "no runtime error";
    } catch (const kq::dos::RuntimeError& error) {
        // The report names the file without its folder, so the text does not vary with the
        // temporary path.
        EXPECT_EQ(error.Report(), "Runtime error 2: file not found: NotI.rs");
    }
}

TEST(FileKinds, SequenceFileIsItsBytes) {
    TempFolder folder;
    WriteBytes(folder / "gaattc.prt", "gaattc\r\n");
    kq::dos::RecordFile file = OpenSequenceFile(folder.At(), "gaattc");
    // The line end counts: six letters plus carriage return and line feed make 8 bytes.
    EXPECT_EQ(file.Size(), 8);
    EXPECT_EQ(file.ReadByte(), 'g');
}

TEST(FileKinds, ResultFilesAreCreatedOrTruncated) {
    TempFolder folder;
    WriteBytes(folder / "lambda.res", "old\r\n");
    // In contrast to the daily result file, opening an existing file here drops its old text.
    OutputFile file = CreateProteinResultFile(folder.At(), "lambda");
    file.WriteLine("new");
    file.Close();
    EXPECT_EQ(ReadBytes(folder / "lambda.res"), "new\r\n");
    // Closing without a write is enough to make the file exist.
    CreateMistakesFile(folder.At(), "lambda").Close();
    CreateCounterSaveFile(folder.At(), "stretch").Close();
    EXPECT_TRUE(std::filesystem::exists(folder / "lambda.mis"));
    EXPECT_TRUE(std::filesystem::exists(folder / "stretch.txt"));
}

}  // namespace
}  // namespace kq
