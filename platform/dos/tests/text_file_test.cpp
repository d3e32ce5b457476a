// Text files: line ends, the end-of-file mark, long lines, the number rule,
// CR LF writing and the appending rule.

#include "dos/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/runtime_error_of.h"
#include "testing/temp_folder.h"

namespace kq::dos {
namespace {

using testing::ReadBytes;
using testing::RuntimeErrorOf;
using testing::TestFolder;
using testing::WriteBytes;

// Needs a TestFolder alive in the caller, because "lines" is written to the current folder and
// overwritten by each call.
std::vector<std::string> AllLines(const std::string& bytes, std::size_t max = 255) {
    WriteBytes("lines", bytes);
    TextFile file = TextFile::OpenRead("lines");
    std::vector<std::string> lines;
    while (!file.Eof()) lines.push_back(file.ReadLine(max));
    EXPECT_EQ(file.ReadLine(), "");  // at the end every read is empty
    file.Close();
    return lines;
}

using Lines = std::vector<std::string>;

TEST(TextFileRead, LineEndsOfEverySystemReadAlike) {
    TestFolder folder;
    EXPECT_EQ(AllLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\nb\n"), (Lines{"a", "b"}));
    // After a CR the reader peeks for an LF and consumes it only if it is there, so a lone CR ends
    // a line without costing the next line its first character.
    EXPECT_EQ(AllLines("a\rb\r"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(AllLines("a\n\rb"), (Lines{"a", "", "b"}));  // LF, then a lone CR
    EXPECT_EQ(AllLines(""), (Lines{}));
    // Eof looks at the next byte, not at the text of the line: here a CR is waiting, so there is
    // one empty line, while an empty file has none.
    EXPECT_EQ(AllLines("\r\n"), (Lines{""}));
    EXPECT_EQ(AllLines("last line without end"), (Lines{"last line without end"}));
}

TEST(TextFileRead, EndOfFileMarkEndsTheText) {
    TestFolder folder;
    // The mark is never consumed: reading stops on it and drops the rest of the buffer, so "b" is
    // returned as an unterminated last line.
    EXPECT_EQ(AllLines("a\r\nb\x1a\r\nhidden\r\n"), (Lines{"a", "b"}));
    // The literal is split because the "a" would otherwise be taken as a further digit of the hex
    // escape.
    EXPECT_EQ(AllLines("\x1a"
                       "a\r\n"),
              (Lines{}));
    EXPECT_EQ(AllLines("a\r\n\x1a"), (Lines{"a"}));
}

TEST(TextFileRead, LongLineKeepsItsFirstCharactersAndSkipsTheRest) {
    TestFolder folder;
    const std::string longLine(300, 'x');
    // The 45 characters over the limit are consumed together with the line end, so the next read
    // starts at "next" and not in the leftover text.
    EXPECT_EQ(AllLines(longLine + "\r\nnext\r\n"), (Lines{std::string(255, 'x'), "next"}));
    EXPECT_EQ(AllLines("abcdef\r\nxy\r\n", 3), (Lines{"abc", "xy"}));
}

TEST(TextFileRead, LinesAcrossReadBlocksAreWhole) {
    // Reads come in 64 KiB blocks: a line and a CR LF split by a block edge
    // read as if nothing were there.
    TestFolder folder;
    // With full blocks of 65536 bytes, 65534 puts CR LF at the very end of the first block, 65535
    // puts the CR there and the LF in the next, and 65536 starts the second block with the CR. In
    // the middle case the peek after the CR has to refill the buffer.
    for (std::size_t first : {65534u, 65535u, 65536u}) {
        std::string bytes(first, 'a');
        bytes += "\r\nsecond\r\n";
        // The limit must exceed 65536, or the length check below would see a shortened line.
        const Lines lines = AllLines(bytes, 70000);
        ASSERT_EQ(lines.size(), 2u) << first;
        EXPECT_EQ(lines[0].size(), first);
        EXPECT_EQ(lines[1], "second");
    }
}

TEST(TextFileRead, EveryLineEndIsFoundAtEveryOffset) {
    // Line ends are looked for many bytes at a time: each kind of end at each
    // place within and past a group of bytes ends its line there.
    TestFolder folder;
    // Where SSE2 is used, groups are 16 bytes and what remains is searched singly. With 20 letters
    // and LF the text is 23 bytes, so the end lies in the 7 left over; with 40 letters and the
    // mark it is 50 bytes, and the mark sits at place 8 of the third group.
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string text(length, 'g');
        for (const char* end : {"\r\n", "\n", "\r"}) {
            // The "t" line shows that exactly the line end was consumed: an LF left over from CR
            // LF would appear as an extra empty line.
            EXPECT_EQ(AllLines(text + end + "t" + end), (Lines{text, "t"})) << length;
        }
        // A mark at the very start leaves an empty text: no line at all.
        const Lines beforeMark = length == 0 ? Lines{} : Lines{text};
        EXPECT_EQ(AllLines(text + "\x1a" + "ignored\r\n"), beforeMark) << length;
    }
}

// `values` may be longer than the numbers in `bytes`; the extra reads check that the end of the
// file keeps giving 0.
struct NumberCase {
    const char* bytes;
    std::vector<int> values;  // read one after the other
};

TEST(TextFileRead, NumbersFollowTheOptionsRule) {
    TestFolder folder;
    // Digits stop being added once the value reaches 32768, then sign and limits are applied.
    // 70000 becomes 32767; the long negative number stops at 99999 and becomes -32768. For
    // "-32768" the value reaches 32768 and fits once negated.
    const NumberCase cases[] = {
        {"1\r\n0\r\n", {1, 0}},
        {"  7  \r\n-3\r\n+4\r\n", {7, -3, 4}},
        {"\r\n\r\n\t5\r\n6\r\n", {5, 6}},      // blank lines are skipped
        {"1 word and more\r\n2\r\n", {1, 2}},  // the rest of the line is skipped
        {"3", {3, 0, 0}},                      // the end of the file reads as 0
        {"", {0}},
        {"9\x1a"
         "8\r\n",
         {9, 0}},
        {"70000\r\n1\r\n", {32767, 1}},  // beyond 16 bits: the nearest value
        {"-99999999999999999999999999999\r\n2\r\n", {-32768, 2}},
        {"32767\r\n-32768\r\n", {32767, -32768}},
        {"00012\r\n", {12}},
    };
    for (const NumberCase& c : cases) {
        WriteBytes("options", c.bytes);
        TextFile file = TextFile::OpenRead("options");
        for (int expected : c.values) EXPECT_EQ(file.ReadInteger(), expected) << c.bytes;
    }
}

TEST(TextFileRead, NumberWordThatIsNotADecimalIntegerIs106) {
    TestFolder folder;
    // The whole word up to the next blank or control byte must be a number, so "1x" fails where "1
    // word" reads as 1. A sign counts only in first place and needs a digit after it.
    for (const char* bytes : {"1x\r\n", "x\r\n", "-\r\n", "1.5\r\n", "$1F\r\n", "1-2\r\n"}) {
        WriteBytes("options", bytes);
        TextFile file = TextFile::OpenRead("options");
        EXPECT_EQ(RuntimeErrorOf([&] { file.ReadInteger(); }),
                  "Runtime error 106: invalid numeric format: options")
            << bytes;
    }
}

TEST(TextFileRead, NumberThenTextLineThenNumber) {
    // Line 6 of "options" is text between number lines.
    TestFolder folder;
    WriteBytes("options", "1\r\n COM1 port \r\n3\r\n");
    TextFile file = TextFile::OpenRead("options");
    EXPECT_EQ(file.ReadInteger(), 1);
    // ReadInteger has consumed the CR LF after "1"; otherwise this read would return an empty
    // line. ReadLine keeps the blanks at both ends.
    EXPECT_EQ(file.ReadLine(), " COM1 port ");
    EXPECT_EQ(file.ReadInteger(), 3);
}

TEST(TextFileWrite, LinesEndWithCrLf) {
    TestFolder folder;
    TextFile file = TextFile::Create("out");
    file.WriteLine("first");
    file.Write("sec");
    file.WriteLine("ond");
    file.WriteLine();
    // Written text waits in a buffer, so the file has to be closed before its bytes are compared.
    file.Close();
    EXPECT_EQ(ReadBytes("out"), "first\r\nsecond\r\n\r\n");
}

TEST(TextFileWrite, CreateTruncates) {
    TestFolder folder;
    // The old text is longer than the new, so without truncation its tail would remain after "0".
    WriteBytes("out", "old contents\r\n");
    TextFile file = TextFile::Create("out");
    file.WriteLine("0");
    file.Close();
    EXPECT_EQ(ReadBytes("out"), "0\r\n");
}

TEST(TextFileWrite, LargeOutputArrivesWhole) {
    TestFolder folder;
    TextFile file = TextFile::Create("big");
    std::string expected;
    // The lines add up to 88890 digits and 40000 line-end bytes, 128890 in all. That passes the 64
    // KiB write buffer once inside the loop and leaves the rest for Close, so both ways of writing
    // are covered.
    for (int i = 0; i < 20000; ++i) {
        file.WriteLine(std::to_string(i));
        expected += std::to_string(i) + "\r\n";
    }
    file.Close();
    EXPECT_EQ(ReadBytes("big"), expected);
}

// `what` only names the case in a failure message.
struct AppendCase {
    const char* what;
    std::string before;
    std::string after;  // after appending the line "SET KQD=/kq/ruziv"
};

TEST(TextFileAppend, EndOfFileMarkAndUnterminatedLastLine) {
    TestFolder folder;
    const std::string set = "SET KQD=/kq/ruziv\r\n";
    const std::string filler(200, 'x');
    // The last two cases fix the edge of the 128-byte window. With 202 bytes after it the mark is
    // out of reach and stays; with 127 bytes after it the mark is the window's first byte, and the
    // 131-byte file is cut to 3. A mark alone leaves an empty file, which is owed no line end.
    const AppendCase cases[] = {
        {"empty file", "", set},
        {"terminated last line", "PATH=C:\\DOS\r\n", "PATH=C:\\DOS\r\n" + set},
        {"unterminated last line", "PATH=C:\\DOS", "PATH=C:\\DOS\r\n" + set},
        {"LF ending", "echo\n", "echo\n" + set},
        {"mark after the last line", "PATH=C:\\DOS\r\n\x1a", "PATH=C:\\DOS\r\n" + set},
        {"mark right after text", "PATH=C:\\DOS\x1a", "PATH=C:\\DOS\r\n" + set},
        {"two marks: cut at the first", "a\r\n\x1a\x1a\x1a", "a\r\n" + set},
        {"mark alone", "\x1a", set},
        {"mark beyond the last 128 bytes stays", "a\x1a" + filler + "\r\n",
         "a\x1a" + filler + "\r\n" + set},
        {"mark exactly 128 bytes from the end is cut", "a\r\n\x1a" + std::string(127, 'y'),
         "a\r\n" + set},
    };
    for (const AppendCase& c : cases) {
        WriteBytes("autoexec.bat", c.before);
        // Opening already cuts the file at the mark; the missing CR LF is only noted and goes out
        // with the first write.
        TextFile file = TextFile::Append("autoexec.bat");
        file.WriteLine("SET KQD=/kq/ruziv");
        file.Close();
        EXPECT_EQ(ReadBytes("autoexec.bat"), c.after) << c.what;
    }
}

TEST(TextFileAppend, NothingWrittenLeavesAnUnterminatedLineAlone) {
    TestFolder folder;
    WriteBytes("f", "no end");
    // The owed line end is added by Write, so closing without one has nothing to send and the file
    // keeps its bytes.
    TextFile::Append("f").Close();
    EXPECT_EQ(ReadBytes("f"), "no end");
}

TEST(TextFileAppend, DailyRuleCreatesAMissingFileAndAppendsToAnExistingOne) {
    TestFolder folder;
    {
        TextFile file = TextFile::OpenOrCreateForAppend("1-1-50.res");
        file.WriteLine("run 1");
        file.Close();
    }
    {
        // The file now exists, so this call takes the appending path; creating it again would lose
        // "run 1".
        TextFile file = TextFile::OpenOrCreateForAppend("1-1-50.res");
        file.WriteLine("run 2");
        file.Close();
    }
    EXPECT_EQ(ReadBytes("1-1-50.res"), "run 1\r\nrun 2\r\n");
}

TEST(TextFileModes, WrongDirectionAndClosedFilesFail) {
    TestFolder folder;
    TextFile out = TextFile::Create("out");
    EXPECT_EQ(RuntimeErrorOf([&] { out.ReadLine(); }),
              "Runtime error 104: file not open for input: out");
    out.Close();
    // Whether the file is open is checked before its direction, so a closed file gives 103 for any
    // read or write.
    EXPECT_EQ(RuntimeErrorOf([&] { out.WriteLine("x"); }), "Runtime error 103: file not open: out");
    TextFile in = TextFile::OpenRead("out");
    EXPECT_EQ(RuntimeErrorOf([&] { in.WriteLine("x"); }),
              "Runtime error 105: file not open for output: out");
}

TEST(TextFileErase, RemovesTheFile) {
    TestFolder folder;
    WriteBytes("temp", "1\r\n");
    // The name is relative to the current folder; a file that cannot be removed raises a runtime
    // error.
    EraseFile("temp");
    EXPECT_FALSE(std::filesystem::exists("temp"));
}

}  // namespace
}  // namespace kq::dos
