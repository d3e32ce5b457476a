// fasta2prt: the conversion rule on every kind of line, independence of the
// block cuts, the records and their file names, and the program's files,
// reports and exit codes.

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fasta2prt/fasta_converter.h"
#include "fasta2prt/record_names.h"
#include "fasta2prt/record_scanner.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"
#include "tool_test_support.h"

namespace kq::tools {
namespace {

using kq::testing::ReadBytes;
using kq::testing::TestFolder;
using kq::testing::WriteBytes;
using testing::RunTool;

// One record as the converter gives it: the first word of its header
// (none before the first header), its sequence and its foreign runs.
struct Record {
    // No value and an empty string differ: bytes before the first header have no word, while a
    // bare ">" gives the word "".
    std::optional<std::string> word;
    std::string sequence;
    std::vector<ForeignRun> runs;

    // Compares word, sequence and runs in turn, which needs an operator== for ForeignRun too. The
    // ASSERT_EQ on whole vectors rests on it.
    friend bool operator==(const Record&, const Record&) = default;
};

// GoogleTest prints a record through this operator when a comparison fails. Only the number of
// runs is shown, so two records that differ just in a run's position print alike.
std::ostream& operator<<(std::ostream& os, const Record& r) {
    return os << "{" << (r.word ? *r.word : "(none)") << ": \"" << r.sequence << "\", "
              << r.runs.size() << " runs}";
}

// The bytes [from, to) of the text as a view, not a copy: the text must outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view text, std::size_t from, std::size_t to) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()) + from, to - from};
}

// Converts `fasta` fed in three blocks cut at cut1 and cut2, the way
// fasta2prt streams it: a record ends where Feed stops at a header's end.
std::vector<Record> ConvertInPieces(std::string_view fasta, std::size_t cut1, std::size_t cut2) {
    // Starts with one record for bytes that may come before the first header; it is taken out
    // again at the end if it stayed empty.
    std::vector<Record> records(1);
    // The callback looks up records.back() anew at each call, so a run goes to the record open at
    // that moment. The converter must therefore report a run that reaches the record's end before
    // next() adds the following record.
    FastaConverter converter([&](const ForeignRun& run) { records.back().runs.push_back(run); });
    const auto next = [&] {
        // Checked before the push, while records.back() is still the finished record; after it,
        // the old length would be compared with an empty sequence.
        EXPECT_EQ(converter.Length(), static_cast<std::int64_t>(records.back().sequence.size()));
        records.push_back({std::string(FirstWord(converter.Header())), "", {}});
        converter.StartRecord();
    };
    const std::size_t cuts[] = {0, cut1, cut2, fasta.size()};
    for (int piece = 0; piece < 3; ++piece) {
        std::size_t at = cuts[piece];
        while (at < cuts[piece + 1]) {
            // Feed returns how many bytes it took, which may be fewer than it was given when it
            // stops at a header's end. The loop then feeds the rest of the piece into the new
            // record. A piece of no bytes, as when cut1 equals cut2, is not fed at all.
            at += converter.Feed(Bytes(fasta, at, cuts[piece + 1]), records.back().sequence);
            if (converter.HeaderEnded())
                next();
        }
    }
    converter.Finish();
    // A header that ends with the text, as in ">only a header", has no line end to close it, so it
    // is seen only after Finish() and still has to give a record.
    if (converter.HeaderEnded())
        next();
    // The part before the first header is a record only when it holds bytes.
    if (records.front().sequence.empty())
        records.erase(records.begin());
    return records;
}

// One input and the records it must give. The converter test compares them whole, the scanner test
// only their number, their words and whether the first lacks a header.
struct Case {
    const char* what;
    std::string fasta;
    std::vector<Record> records;
};

// A run is first position, last position and byte, counted from 1 in the record's own sequence,
// where blanks and line ends have no place: "ANNN\nNNT" becomes "annnnnt", whose n's are positions
// 2 to 6. Letters are expected in lowercase, in the sequence and in the runs alike.
const Case kCases[] = {
    {"header and two lines", ">lambda phage\nGGGCGG\nacgt\n", {{"lambda", "gggcggacgt", {}}}},
    {"CR LF and blank lines", ">h\r\nAC GT\r\n\r\n\tTT\r\n", {{"h", "acgttt", {}}}},
    {"lone CR line ends", ">h\rAC\rGT\r", {{"h", "acgt", {}}}},
    {"comment line", ";old style\nACGT", {{std::nullopt, "acgt", {}}}},
    {"records are kept apart, positions count again",
     ">one\nANA\n>two x\n\nCCN\n>  three\n",
     {{"one", "ana", {{2, 2, 'n'}}}, {"two", "ccn", {{3, 3, 'n'}}}, {"three", "", {}}}},
    {"bytes before the first header", "AC\n>x\nGG", {{std::nullopt, "ac", {}}, {"x", "gg", {}}}},
    {"a run ends with its record",
     ">a\nNN\n>b\nNN\n",
     {{"a", "nn", {{1, 2, 'n'}}}, {"b", "nn", {{1, 2, 'n'}}}}},
    {"no header, no last line end", "ACGT", {{std::nullopt, "acgt", {}}}},
    {"header only", ">only a header", {{"only", "", {}}}},
    {"empty header", ">\nAC\n", {{"", "ac", {}}}},
    {"empty", "", {}},
    {"blank lines only", "\n \r\n", {}},
    {"ambiguity codes kept and reported",
     ">h\nACRYT\n",
     {{"h", "acryt", {{3, 3, 'r'}, {4, 4, 'y'}}}}},
    {"a run across lines is reported once", ">h\nANNN\nNNT\n", {{"h", "annnnnt", {{2, 6, 'n'}}}}},
    {"other bytes",
     "a-c*\n12\n",
     {{std::nullopt, "a-c*12", {{2, 2, '-'}, {4, 4, '*'}, {5, 5, '1'}, {6, 6, '2'}}}}},
    {"a header sign inside a line is a byte", "ac>gt\n", {{std::nullopt, "ac>gt", {{3, 3, '>'}}}}},
    {"a header sign after blanks is a byte", " >gt\n", {{std::nullopt, ">gt", {{1, 1, '>'}}}}},
    {"end-of-file mark", "acgt\x1a\n", {{std::nullopt, "acgt\x1a", {{5, 5, 26}}}}},
    {"runs of different letters", "nnxx", {{std::nullopt, "nnxx", {{1, 2, 'n'}, {3, 4, 'x'}}}}},
};

TEST(FastaConverter, RuleForEveryKindOfLine) {
    for (const Case& c : kCases) {
        // Every way of cutting the input into three blocks gives one result.
        for (std::size_t a = 0; a <= c.fasta.size(); ++a) {
            // Starting b at a tries empty blocks too. An input of n bytes is converted (n + 1)(n +
            // 2) / 2 times, 15 times for "ACGT", so a new case should be short.
            for (std::size_t b = a; b <= c.fasta.size(); ++b) {
                // ASSERT leaves the test at the first mismatch, so later cuts and cases are not
                // tried; the message names the case and both cuts.
                ASSERT_EQ(ConvertInPieces(c.fasta, a, b), c.records)
                    << c.what << " cut " << a << "," << b;
            }
        }
    }
}

// Holds the scanner to the table written for the converter, so that the two cannot come to differ
// on what a record is. A new case in the table tests both.
TEST(RecordScanner, FindsTheConvertersRecords) {
    for (const Case& c : kCases) {
        for (std::size_t a = 0; a <= c.fasta.size(); ++a) {
            RecordScanner scanner;
            // With a at 0 this block is empty, and with a at the end the next one is; neither may
            // change the result.
            scanner.Feed(Bytes(c.fasta, 0, a));
            scanner.Feed(Bytes(c.fasta, a, c.fasta.size()));
            scanner.Finish();
            std::vector<std::string> words;
            for (const Record& r : c.records) {
                // For "AC\n>x\nGG" the expected words are x alone, while Count() must be 2.
                if (r.word)
                    words.push_back(*r.word);
            }
            ASSERT_EQ(scanner.Count(), c.records.size()) << c.what << " cut " << a;
            ASSERT_EQ(scanner.Names(), words) << c.what << " cut " << a;
            ASSERT_EQ(scanner.HeadlessFirst(), !c.records.empty() && !c.records[0].word) << c.what;
        }
    }
}

TEST(RecordFileNames, SafeAndNumbered) {
    EXPECT_EQ(SafeFileName("NC_001416.1"), "NC_001416_1");
    EXPECT_EQ(SafeFileName("sp|P69905|HBA_HUMAN"), "sp_P69905_HBA_HUMAN");
    EXPECT_EQ(SafeFileName("../../etc/passwd"), "______etc_passwd");
    EXPECT_EQ(SafeFileName("a\x1b[31m"), "a__31m");
    // A hex escape takes in every hex digit after it. The letter t is none, so it ends the escape;
    // an a or e in its place would become part of it.
    EXPECT_EQ(SafeFileName("\xc3\xa9t\xc3\xa9"), "__t__");  // each byte of a UTF-8 letter
    EXPECT_EQ(SafeFileName(""), "record");
    EXPECT_EQ(SafeFileName(std::string(300, 'x')), std::string(kMaxSafeName, 'x'));
    // One object serves all the words, so their order matters. The third "chr1" finds both "chr1"
    // and "chr1-2" taken and gets "chr1-3". "a.b" and "a|b" differ as words but clash once both
    // are "a_b".
    RecordFileNames names;
    const char* const words[] = {"chr1", "chr1", "chr1-2", "chr1", "", "a.b", "a|b"};
    const char* const want[] = {"chr1", "chr1-2", "chr1-2-2", "chr1-3", "record", "a_b", "a_b-2"};
    for (std::size_t i = 0; i < std::size(words); ++i) EXPECT_EQ(names.Take(words[i]), want[i]);
}

// A run of one position is written as a single number, a longer one as a range. Bytes 26 and 200
// lie below and above printable ASCII and are given by number, not as characters.
TEST(FastaConverter, RunsAreDescribedByPosition) {
    EXPECT_EQ(DescribeRun({12, 12, 'n'}), "position 12: n");
    EXPECT_EQ(DescribeRun({100, 199, 'n'}), "positions 100-199: n");
    EXPECT_EQ(DescribeRun({7, 7, 26}), "position 7: byte 26");
    EXPECT_EQ(DescribeRun({7, 7, 200}), "position 7: byte 200");
}

TEST(Fasta2prt, ConvertsAFileAndReportsForeignLetters) {
    TestFolder folder;
    WriteBytes("in.fasta", ">x\r\nGAATTC\r\nNNAC\r\n");
    const auto run = RunTool(std::string(KQ_FASTA2PRT) + " in.fasta out.prt");
    EXPECT_EQ(run.exitCode, 0);
    // The foreign letters are reported but kept. Positions count in this output, not in the input:
    // "gaattc" fills 1 to 6, so the two n's are 7 and 8 of 10.
    EXPECT_EQ(ReadBytes("out.prt"), "gaattcnnac");
    EXPECT_EQ(run.errors,
              "fasta2prt: in.fasta: positions 7-8: n\n"
              "fasta2prt: in.fasta: 2 of 10 positions are not a, c, g or t\n");
}

TEST(Fasta2prt, CleanInputSaysNothingAndPipesWork) {
    TestFolder folder;
    WriteBytes("in.fasta", ">x\nACGT\n");
    // The shell gives a pipeline the exit code of its last command, here fasta2prt. Since the
    // sequence goes to standard output, a report sent there by mistake would show up in out.prt.
    const auto run = RunTool(std::string("cat in.fasta | ") + KQ_FASTA2PRT + " - - > out.prt");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(ReadBytes("out.prt"), "acgt");
}

// Wrong arguments must print exactly this after their message, while the text of --help need only
// begin with it.
const std::string kUsage =
    "usage: fasta2prt [--record ID] INPUT OUTPUT\n"
    "       fasta2prt --each INPUT FOLDER\n"
    "       fasta2prt --help | --version\n";

TEST(Fasta2prt, FailuresHaveNonZeroExitCodes) {
    TestFolder folder;
    std::filesystem::create_directory("folder");
    WriteBytes("in.fasta", ">x\nACGT\n");
    // Exit code 1 goes with the program's own refusals; in the other cases the code equals the
    // number in the runtime error's message. /dev/full is a Linux device that can be opened but
    // fails every write, so that case gets as far as writing.
    struct {
        std::string args;
        int exitCode;
        std::string errors;
    } const cases[] = {
        {"missing.fasta out.prt", 2, "Runtime error 2: file not found: missing.fasta\n"},
        {"folder out.prt", 5, "Runtime error 5: access denied: folder\n"},
        {"in.fasta no/such/out.prt", 3, "Runtime error 3: path not found: no/such/out.prt\n"},
        {"in.fasta /dev/full", 101, "Runtime error 101: disk write error: /dev/full\n"},
        {"in.fasta in.fasta", 1, "fasta2prt: in.fasta: the output would overwrite the input\n"},
        {"in.fasta", 1, "fasta2prt: missing arguments\n" + kUsage},
        {"in.fasta a b", 1, "fasta2prt: too many arguments\n" + kUsage},
        {"--bogus in.fasta out.prt", 1, "fasta2prt: unknown option --bogus\n" + kUsage},
        {"--record in.fasta", 1, "fasta2prt: missing arguments\n" + kUsage},
        {"--record x --each in.fasta folder", 1,
         "fasta2prt: --record and --each go alone, once\n" + kUsage},
        {"--each in.fasta -", 1,
         "fasta2prt: --each writes into a folder, not to standard output\n" + kUsage},
        {"--each in.fasta nowhere", 3, "Runtime error 3: path not found: nowhere\n"},
        {"--each in.fasta in.fasta", 3, "Runtime error 3: path not found: in.fasta\n"},
    };
    for (const auto& c : cases) {
        const auto run = RunTool(std::string(KQ_FASTA2PRT) + " " + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_EQ(run.errors, c.errors) << c.args;
    }
    // The case that names in.fasta twice must be refused before the output is created, since
    // creating it would empty the input. The cases that name out.prt must leave no such file
    // behind.
    EXPECT_EQ(ReadBytes("in.fasta"), ">x\nACGT\n");
    EXPECT_FALSE(std::filesystem::exists("out.prt"));
}

// Two records share the word chr1, and the third word holds a "|" that a file name does not keep,
// so one text serves the tests of refusal, choice and naming. Only the second record has foreign
// letters, at its positions 3 and 4.
const std::string kThreeRecords = ">chr1 first\nACGT\n>chr1 again\nGGNN\n>x|y\nTT\n";

TEST(Fasta2prt, SeveralRecordsForOneFileAreRefusedAndNothingIsWritten) {
    TestFolder folder;
    WriteBytes("in.fasta", kThreeRecords);
    WriteBytes("old.prt", "kept");
    const std::string refusal =
        ": 3 records (chr1, chr1, x|y), but a sequence file holds one: choose one with "
        "--record ID or write each with --each INPUT FOLDER; nothing written\n";
    struct {
        // Begins with a blank, because it is joined directly to the program's path.
        std::string command;
        std::string errors;
    } const cases[] = {
        {" in.fasta old.prt", "fasta2prt: in.fasta" + refusal},
        {" in.fasta new.prt", "fasta2prt: in.fasta" + refusal},
        {" - new.prt < in.fasta", "fasta2prt: standard input" + refusal},
        {" - - < in.fasta > new.prt", "fasta2prt: standard input" + refusal},
    };
    for (const auto& c : cases) {
        const auto run = RunTool(KQ_FASTA2PRT + c.command);
        EXPECT_EQ(run.exitCode, 1) << c.command;
        EXPECT_EQ(run.errors, c.errors) << c.command;
        EXPECT_EQ(ReadBytes("old.prt"), "kept");
        // In the last case the shell itself creates new.prt, so the test can only ask that it be
        // empty. In the others the check relies on ReadBytes giving an empty string for a file
        // that does not exist.
        EXPECT_EQ(ReadBytes("new.prt"), "") << c.command;
        // Keeps one case from seeing the file of the one before; remove() on a missing file only
        // returns false.
        std::filesystem::remove("new.prt");
    }
    // Bytes before the first header are a record of their own; eleven
    // records are named ten at a time.
    std::string many = "AC\n";
    // With the bytes before the first header this makes 12 records. The record without a header
    // takes one of the ten places in the message, so the names stop at r9 and 12 - 10 = 2 are left
    // over.
    for (int i = 1; i <= 11; ++i) many += ">r" + std::to_string(i) + "\nA\n";
    WriteBytes("many.fasta", many);
    const auto run = RunTool(std::string(KQ_FASTA2PRT) + " many.fasta new.prt");
    EXPECT_EQ(run.errors,
              "fasta2prt: many.fasta: 12 records ((no header), r1, r2, r3, r4, r5, r6, r7, r8, "
              "r9, ... (2 more)), but a sequence file holds one: choose one with --record ID or "
              "write each with --each INPUT FOLDER; nothing written\n");
    EXPECT_FALSE(std::filesystem::exists("new.prt"));
}

TEST(Fasta2prt, RecordPicksOne) {
    TestFolder folder;
    WriteBytes("in.fasta", kThreeRecords);
    // The quotes around x|y keep the shell from taking the bar as a pipe. "first" stands in a
    // header but is not its first word, so it must not match. The option may also stand between
    // the two file names.
    struct {
        std::string args;
        int exitCode;
        std::string sequence;  // of out.prt; "-" when it must not exist
        std::string errors;
    } const cases[] = {
        {"--record 'x|y' in.fasta out.prt", 0, "tt", ""},
        {"in.fasta --record 'x|y' out.prt", 0, "tt", ""},
        {"--record chr1 in.fasta out.prt", 0, "acgt",
         "fasta2prt: in.fasta: 2 records are chr1; the first is written\n"},
        {"--record chr2 in.fasta out.prt", 1, "-",
         "fasta2prt: in.fasta: no record chr2 (records: chr1, chr1, x|y); nothing written\n"},
        {"--record first in.fasta out.prt", 1, "-",
         "fasta2prt: in.fasta: no record first (records: chr1, chr1, x|y); nothing written\n"},
        {"--record chr1 - - < in.fasta > out.prt", 0, "acgt",
         "fasta2prt: standard input: 2 records are chr1; the first is written\n"},
    };
    for (const auto& c : cases) {
        // A refusal is checked by the absence of out.prt, so the file of an earlier case must be
        // gone first.
        std::filesystem::remove("out.prt");
        const auto run = RunTool(std::string(KQ_FASTA2PRT) + " " + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_EQ(run.errors, c.errors) << c.args;
        if (c.sequence == "-") {
            EXPECT_FALSE(std::filesystem::exists("out.prt")) << c.args;
        } else {
            EXPECT_EQ(ReadBytes("out.prt"), c.sequence) << c.args;
        }
    }
    // Foreign bytes are counted from the start of the record.
    WriteBytes("second.fasta", ">a\nAC\n>b\nNGN\n");
    // The g between the two n's ends the first run, which gives two reports of one position each.
    // Counted over the whole file, the n's would be at 3 and 5 instead of 1 and 3.
    const auto second = RunTool(std::string(KQ_FASTA2PRT) + " --record b second.fasta out.prt");
    EXPECT_EQ(second.errors,
              "fasta2prt: second.fasta: position 1: n\n"
              "fasta2prt: second.fasta: position 3: n\n"
              "fasta2prt: second.fasta: 2 of 3 positions are not a, c, g or t\n");
}

TEST(Fasta2prt, EachWritesEveryRecordToItsOwnFile) {
    TestFolder folder;
    std::filesystem::create_directory("db");
    // The bytes before the first header have no word and take the name "record", so the later
    // header ">record" must get "record-2". "../up" has to become "___up" and stay inside db.
    WriteBytes("in.fasta", "AC\n" + kThreeRecords + ">../up\nA\n>record\nC\n");
    const auto run = RunTool(std::string(KQ_FASTA2PRT) + " --each in.fasta db > out.txt");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadBytes("out.txt"),
              "record (no header): db/record.prt, 2 positions\n"
              "record chr1: db/chr1.prt, 4 positions\n"
              "record chr1: db/chr1-2.prt, 4 positions\n"
              "record x|y: db/x_y.prt, 2 positions\n"
              "record ../up: db/___up.prt, 1 positions\n"
              "record record: db/record-2.prt, 1 positions\n");
    EXPECT_EQ(run.errors,
              "fasta2prt: in.fasta: record chr1: positions 3-4: n\n"
              "fasta2prt: in.fasta: record chr1: 2 of 4 positions are not a, c, g or t\n");
    const std::pair<const char*, const char*> files[] = {
        {"db/record.prt", "ac"}, {"db/chr1.prt", "acgt"}, {"db/chr1-2.prt", "ggnn"},
        {"db/x_y.prt", "tt"},    {"db/___up.prt", "a"},   {"db/record-2.prt", "c"},
    };
    for (const auto& [name, bytes] : files) EXPECT_EQ(ReadBytes(name), bytes) << name;
    // The loop above would not notice an extra file; the count of entries in db does.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("db"),
                            std::filesystem::directory_iterator()),
              6);
    // Control bytes of a name are shown escaped; a record is never written
    // over the input.
    WriteBytes("db/a.prt", ">a\x1b[2J\nAC\n>a\nGG\n");
    const auto hostile = RunTool(std::string(KQ_FASTA2PRT) + " --each db/a.prt db > out.txt");
    EXPECT_EQ(hostile.exitCode, 1);
    // Byte 0x1b is 033 in octal, and the report shows it as those digits after a backslash, while
    // the file name has "_" for it and for the "[". The first record is reported before the
    // second, whose word "a" leads to the input file itself, ends the run.
    EXPECT_EQ(ReadBytes("out.txt"), "record a\\033[2J: db/a__2J.prt, 2 positions\n");
    EXPECT_EQ(hostile.errors, "fasta2prt: db/a.prt: the output would overwrite the input\n");
    EXPECT_EQ(ReadBytes("db/a.prt"), ">a\x1b[2J\nAC\n>a\nGG\n");
}

// A gzip file made through zlib, `members` compressed one after the other.
void WriteGzip(const std::string& name, const std::vector<std::string>& members) {
    std::string bytes;
    for (const std::string& member : members) {
        const std::string part = name + ".part";
        // Each gzopen and gzclose pair makes a file of one member, so every member gets a part
        // file of its own. The parts are then joined, which the gzip format allows.
        gzFile gz = gzopen(part.c_str(), "wb");
        gzwrite(gz, member.data(), static_cast<unsigned>(member.size()));
        // Must come before the part is read: zlib holds data back and writes the member's end only
        // on closing.
        gzclose(gz);
        bytes += ReadBytes(part);
        std::filesystem::remove(part);
    }
    WriteBytes(name, bytes);
}

TEST(Fasta2prt, GzippedInputIsReadThroughZlib) {
    TestFolder folder;
    std::filesystem::create_directory("db");
    std::string big = ">big\n";
    // 300000 lines give 2400000 positions. The expected text in the loop below repeats this count
    // and these letters, so change both together.
    for (int i = 0; i < 300000; ++i) big += "ACGTTGCA\n";  // more than a block
    WriteGzip("big.fa.gz", {big});
    // Record b lies wholly in the second member, so a reader that stopped after the first would
    // lose it.
    WriteGzip("two.gz", {">a\nAC\n", ">b\nGG\n"});
    const std::string two = ReadBytes("two.gz");
    // The cut must fall inside a member: one exactly between the two would leave a complete gzip
    // file and no damage to find.
    WriteBytes("cut.gz", two.substr(0, two.size() - 30));
    struct {
        std::string command;
        int exitCode;
        // "-" means the file must not exist, and an empty string stands for the long sequence of
        // big.fa.gz, which is built only when it is compared.
        std::string output;  // out.prt
        std::string errors;
    } const cases[] = {
        {" big.fa.gz out.prt", 0, "", ""},
        {" - out.prt < big.fa.gz", 0, "", ""},
        {" --record b two.gz out.prt", 0, "gg", ""},
        {" --each two.gz db > out.prt", 0,
         "record a: db/a.prt, 2 positions\nrecord b: db/b.prt, 2 positions\n", ""},
        {" two.gz out.prt", 1, "-",
         "fasta2prt: two.gz: 2 records (a, b), but a sequence file holds one: choose one with "
         "--record ID or write each with --each INPUT FOLDER; nothing written\n"},
        {" cut.gz out.prt", 1, "-",
         "fasta2prt: cut.gz: damaged compressed data (unexpected end of file)\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("out.prt");
        const auto run = RunTool(KQ_FASTA2PRT + c.command);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.command;
        EXPECT_EQ(run.errors, c.errors) << c.command;
        if (c.output == "-") {
            EXPECT_FALSE(std::filesystem::exists("out.prt")) << c.command;
        } else if (!c.output.empty()) {
            EXPECT_EQ(ReadBytes("out.prt"), c.output) << c.command;
        } else {
            std::string want;
            for (int i = 0; i < 300000; ++i) want += "acgttgca";
            // EXPECT_EQ would print both texts on a failure, 2400000 bytes each; the plain
            // comparison does not.
            EXPECT_TRUE(ReadBytes("out.prt") == want) << c.command;
        }
    }
}

// Help that was asked for is no failure: it ends with code 0 and leaves the error output empty,
// unlike the usage text after wrong arguments.
TEST(Fasta2prt, HelpAndVersionGoToStandardOutput) {
    TestFolder folder;
    const auto help = RunTool(std::string(KQ_FASTA2PRT) + " --help > out.txt");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.errors, "");
    EXPECT_EQ(ReadBytes("out.txt").substr(0, kUsage.size()), kUsage);
    // The usage lines say "--each INPUT FOLDER", so this finds only the longer explanation that
    // follows them.
    EXPECT_NE(ReadBytes("out.txt").find("--each FOLDER"), std::string::npos);
    const auto version = RunTool(std::string(KQ_FASTA2PRT) + " --version > out.txt");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(ReadBytes("out.txt"), "fasta2prt 6.01\n");
}

}  // namespace
}  // namespace kq::tools
