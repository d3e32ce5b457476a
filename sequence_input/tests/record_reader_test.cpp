// The records of a text as RecordReader gives them: the edge cases of FASTA
// and plain sequence files, every cut of the text into blocks, gzip.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "sequence_input/record_reader.h"
#include "testing/gzip_bytes.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace kq::input {
namespace {

// A record as "id|header|line: sequence".
std::vector<std::string> ReadAll(const std::string& name, std::size_t blockBytes) {
    InputStream in(name);
    RecordReader reader(in, blockBytes);
    std::vector<std::string> records;
    while (reader.NextRecord()) {
        const Record& record = reader.Current();
        std::string text = record.id + "|" + record.header + "|" + std::to_string(record.line) + ": ";
        for (auto piece = reader.ReadSequence(); !piece.empty(); piece = reader.ReadSequence())
            text.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        records.push_back(text);
    }
    return records;
}

std::string Gzip(const std::string& text) {
    return kq::testing::GzipBytes(text);
}

struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> records;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"plain sequence file", "gaattcgaattc", {"seq||1: gaattcgaattc"}},
        {"plain, lines and capitals", "GAAT\nTCga\n", {"seq||1: gaattcga"}},
        {"two records", ">a first\nACGT\nAC\n>b\ngg\n", {"a|a first|1: acgtac", "b|b|4: gg"}},
        {"CR LF", ">a x\r\nAC\r\nGT\r\n>b\r\nT\r\n", {"a|a x|1: acgt", "b|b|4: t"}},
        {"lone CR as line end", ">a\rAC\rGT\r>b\rT", {"a|a|1: acgt", "b|b|1: t"}},
        {"no final line end", ">a\nACGT", {"a|a|1: acgt"}},
        {"header without line end", ">a\nAC\n>b", {"a|a|1: ac", "b|b|3: "}},
        {"empty records", ">a\n>b\n\n>c\nA\n", {"a|a|1: ", "b|b|2: ", "c|c|4: a"}},
        {"blanks, tabs and blank lines", ">a\n A C\tG \n\n  T\n", {"a|a|1: acgt"}},
        {"comment lines", ";note\n>a\nAC\n;more\nGT\n", {"a|a|2: acgt"}},
        {"sequence before the first header", "AC\n>b\nGT\n", {"seq||1: ac", "b|b|2: gt"}},
        {"id is the first word", ">  NC_001416.1 phage lambda\nA\n", {"NC_001416.1|  NC_001416.1 phage lambda|1: a"}},
        {"other bytes kept", ">a\nNRY-*.12u\n", {"a|a|1: nry-*.12u"}},
        {"empty file", "", {}},
        {"only blank lines", "\n\n \n", {}},
    };
    return cases;
}


// Every case, cut into blocks of every size from 1 byte up, gives the same
// records: no cut of a line or a header changes what is read.
TEST(RecordReaderTest, EdgeCasesAtEveryBlockSize) {
    kq::testing::TestFolder folder;
    for (const Case& c : Cases()) {
        kq::testing::WriteBytes("seq.prt", c.text);
        for (std::size_t block : {1, 2, 3, 5, 7, 16, 1 << 20}) {
            EXPECT_EQ(ReadAll("seq.prt", block), c.records) << c.name << ", blocks of " << block;
        }
    }
}

TEST(RecordReaderTest, GzipIsToldByItsFirstBytes) {
    kq::testing::TestFolder folder;
    const std::string text = ">a x\nACGT\n>b\nGG\n";
    kq::testing::WriteBytes("reads.txt", Gzip(text));
    EXPECT_EQ(ReadAll("reads.txt", 3), (std::vector<std::string>{"a|a x|1: acgt", "b|b|3: gg"}));
    // Two members one after the other read as one text, as gzip -c a b does.
    kq::testing::WriteBytes("two.gz", Gzip(">a\nAC") + Gzip("GT\n>b\nT\n"));
    EXPECT_EQ(ReadAll("two.gz", 1 << 20), (std::vector<std::string>{"a|a|1: acgt", "b|b|3: t"}));
}

TEST(RecordReaderTest, StemNamesARecordWithoutHeader) {
    EXPECT_EQ(StemOf("data/lambda.prt"), "lambda");
    EXPECT_EQ(StemOf("lambda.prt.gz"), "lambda");
    EXPECT_EQ(StemOf("x"), "x");
    EXPECT_EQ(StemOf(".hidden"), ".hidden");
    EXPECT_EQ(StemOf("-"), "stdin");
}

// What cannot be read as a sequence is an InputError naming the file, the
// record and the line.
TEST(RecordReaderTest, DamagedInputIsAnInputError) {
    kq::testing::TestFolder folder;
    std::string big;
    for (int i = 0; i < 20000; ++i) big += ">r" + std::to_string(i) + "\nACGTTGCAAC\n";
    const std::string gz = Gzip(big);
    kq::testing::WriteBytes("cut.fa.gz", gz.substr(0, gz.size() / 2));
    try {
        ReadAll("cut.fa.gz", 4096);
        ADD_FAILURE() << "a gzip file cut short was read";
    } catch (const InputError& error) {
        EXPECT_EQ(error.File(), "cut.fa.gz");
        EXPECT_NE(error.What().find("damaged compressed data"), std::string::npos) << error.What();
    }
    kq::testing::WriteBytes("junk.fa", std::string(">a\nACGT\n>b\nAC\n") + std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10));
    try {
        ReadAll("junk.fa", 1 << 20);
        ADD_FAILURE() << "binary data was read";
    } catch (const InputError& error) {
        EXPECT_EQ(error.File(), "junk.fa");
        EXPECT_EQ(error.Record(), "b");
        EXPECT_EQ(error.Line(), 5u);
        EXPECT_EQ(error.What(), "binary data (a NUL byte), not a sequence");
    }
}

}  // namespace
}  // namespace kq::input
