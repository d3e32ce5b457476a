/*
 * Checks LineList by itself, then the reading of files into it through ReadLines and
 * ReadLinesOrNoAccess. Files are written as raw bytes into a temporary folder, so line ends, the
 * end-of-file mark and a missing last line end are exactly as stated.
 */
#include "shell/viewer/line_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "testing/file_bytes.h"
#include "testing/runtime_error_of.h"
#include "testing/temp_folder.h"

namespace kq::shell {
namespace {

// Copies each line into a string of its own, because At returns a view into the list's storage and
// the list passed in may be a temporary.
std::vector<std::string> AllLines(const LineList& list) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.Count(); ++i) lines.emplace_back(list.At(i));
    return lines;
}

TEST(LineList, KeepsLinesInOrderCutAt255AndStopsAtTheCap) {
    LineList list;
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Add("first"));
    EXPECT_TRUE(list.Add(""));
    EXPECT_TRUE(list.Add(std::string(300, 'x')));
    EXPECT_EQ(AllLines(list), (std::vector<std::string>{"first", "", std::string(255, 'x')}));

    // Three lines are already in, so 16377 more reach the cap of 16380. ASSERT stops at the first
    // refusal instead of reporting thousands.
    for (std::size_t i = list.Count(); i < LineList::kMaxLines; ++i) ASSERT_TRUE(list.Add("a"));
    EXPECT_TRUE(list.Full());
    EXPECT_FALSE(list.Add("one too many"));
    list.AddNote(kRestNotShown);
    list.AddNote("a second note is not taken");
    // The second note was ignored: 16380 lines and one note make 16381 entries, with the note at
    // index 16380.
    EXPECT_EQ(list.Count(), LineList::kMaxLines + 1);
    EXPECT_TRUE(list.HasNote());
    EXPECT_EQ(list.At(LineList::kMaxLines), kRestNotShown);
    EXPECT_FALSE(list.Add("after the note"));
}

// How the lines of a file come into the list.
TEST(ReadLines, TakesEveryLineEndAndCutsLongLines) {
    kq::testing::TempFolder folder;
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo", {"one", "two"}},
        {"one\rtwo\r\n\r\nfour\r\n", {"one", "two", "", "four"}},
        {"tab\there\r\n", {"tab\there"}},  // stored unchanged
        {std::string(300, 'g') + "\r\nnext\r\n", {std::string(255, 'g'), "next"}},
        {"before the mark\r\n\x1a after it\r\n", {"before the mark"}},
    };
    // The same file is truncated and rewritten for each case. In the long-line case the 45
    // characters past 255 are dropped and do not become a line of their own.
    for (const Case& c : cases) {
        kq::testing::WriteBytes(folder / "f.res", c.bytes);
        LineList list;
        EXPECT_EQ(ReadLines(list, folder / "f.res"), ReadResult::kRead);
        EXPECT_EQ(AllLines(list), c.lines) << c.bytes;
    }
}

TEST(ReadLines, StopsAtTheCapAndSaysTheRestIsNotShown) {
    kq::testing::TempFolder folder;
    std::string exact;
    // Each line holds its own 1-based number, so the entry at index 16379 must read "16380".
    for (std::size_t i = 1; i <= LineList::kMaxLines; ++i) exact += std::to_string(i) + "\r\n";
    kq::testing::WriteBytes(folder / "exact.res", exact);
    kq::testing::WriteBytes(folder / "longer.res", exact + "16381\r\n16382\r\n");

    LineList fits;
    ReadLines(fits, folder.At(), "exact.res");
    EXPECT_EQ(fits.Count(), LineList::kMaxLines);
    // ReadLines tests for the end of the file before it tests for a full list, so a file of
    // exactly 16380 lines gets no note.
    EXPECT_FALSE(fits.HasNote());
    EXPECT_EQ(fits.At(LineList::kMaxLines - 1), "16380");

    LineList cut;
    ReadLines(cut, folder.At(), "longer.res");
    ASSERT_EQ(cut.Count(), LineList::kMaxLines + 1);
    EXPECT_EQ(cut.At(LineList::kMaxLines - 1), "16380");
    EXPECT_EQ(cut.At(LineList::kMaxLines),
              "... The rest of this file is not shown: a viewer holds 16380 lines at most.");
}

TEST(ReadLines, AFileThatCannotBeOpenedGivesItsNoAccessLine) {
    kq::testing::TempFolder folder;
    std::filesystem::create_directory(folder / "a folder.res");
    kq::testing::WriteBytes(folder / "locked.res", "secret\r\n");
    ::chmod((folder / "locked.res").c_str(), 0);
    ::mkfifo((folder / "pipe.res").c_str(), 0600);
    std::vector<std::string> names = {"missing.res", "a folder.res", "no/such/folder.res",
                                      "pipe.res", "/dev/zero"};
    // Root can open a file whatever its permission bits say, so this case holds only for other
    // users.
    if (!kq::testing::RunningAsRoot())
        names.push_back("locked.res");
    for (const std::string& name : names) {
        LineList untouched;
        EXPECT_EQ(ReadLines(untouched, folder.At(), name), ReadResult::kNoAccess) << name;
        EXPECT_TRUE(untouched.Empty());
        // The shown name is the path in quotes, which proves that the message uses it and not the
        // path that was opened.
        EXPECT_EQ(AllLines(ReadLinesOrNoAccess(folder.At(), name, "\"" + name + "\"")),
                  (std::vector<std::string>{"No access to \"" + name + "\" file"}));
    }
}

}  // namespace
}  // namespace kq::shell
