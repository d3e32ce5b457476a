// The output of every command is the same for any number of threads, for
// standard input and files, plain and gzip-compressed: records that span
// many blocks, a thousand small ones, empty ones, line ends of each kind.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kq/tests/kq_process.h"
#include "testing/gzip_bytes.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace kq::cli {
namespace {

using testing::RunKq;

// One step of the splitmix64 generator: moves the caller's state on and returns a mixed copy of
// it. Unsigned arithmetic wraps, so a seed gives the same numbers on every platform.
std::uint64_t Next(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// About 7 MB of FASTA from a fixed seed.
std::string MixedFasta() {
    // The letters and the small records' lengths are drawn from this one state, so a change to one
    // record changes those after it.
    std::uint64_t state = 15;
    static constexpr char kLetters[] = "ACGTacgtACGTacgtNnRy";
    std::string text;
    // Writes a record with a line end after every width letters and after the last letter. A
    // length that is a multiple of width still gets just one there, and length 0 leaves only the
    // header.
    auto record = [&](const std::string& id, std::size_t length, std::size_t width, const char* lineEnd) {
        text += ">" + id + " len=" + std::to_string(length) + lineEnd;
        for (std::size_t i = 0; i < length; ++i) {
            // The array has 20 letters and a closing zero byte, which % 20 never picks.
            text += kLetters[Next(state) % 20];
            if ((i + 1) % width == 0 || i + 1 == length)
                text += lineEnd;
        }
    };
    // The three long lengths leave 1, 2 and 0 over when divided by 3, so the reverse strand's
    // frames fall differently in each.
    record("long-1", 2'500'000, 60, "\n");
    record("empty", 0, 60, "\n");
    record("long-2", 3'100'001, 80, "\r\n");
    for (int i = 0; i < 1000; ++i) record("small-" + std::to_string(i), Next(state) % 1000, 70, "\n");
    // The width exceeds the length, so the whole sequence is one line of 1.3 million letters.
    record("unwrapped", 1'300'002, 1u << 30, "\n");
    text += ">tail\nACGTTG";  // no final line end
    return text;
}

std::string Gzip(const std::string& text) {
    return kq::testing::GzipBytes(text, 1);
}

TEST(ThreadsTest, OutputIsTheSameForAnyNumberOfThreads) {
    kq::testing::TestFolder folder;
    const std::string fasta = MixedFasta();
    kq::testing::WriteBytes("mixed.fa", fasta);
    kq::testing::WriteBytes("mixed.fa.gz", Gzip(fasta));
    const std::vector<std::vector<std::string>> commands = {
        {"composition", "--format", "tsv"},
        {"translate", "--frames", "6"},
        {"translate", "--frame", "-2,1", "--to-stop", "--table", "11", "--width", "0"},
        {"translate", "--frames", "6", "--report", "--to-stop", "--format", "json"},
        {"check", "--format", "json", "-q"},
    };
    for (const auto& command : commands) {
        std::vector<std::string> one = command;
        one.insert(one.end(), {"-j", "1", "mixed.fa"});
        const auto reference = RunKq(one);
        // Exit code 1 is let through here, but the runs on the compressed file must then return it
        // too.
        ASSERT_LE(reference.exitCode, 1) << command[0] << ": " << reference.err;
        ASSERT_GT(reference.out.size(), 1000u) << command[0];
        // Thread count and input form change together, so a difference can come from the workers
        // or from reading gzip.
        for (const char* threads : {"2", "8"}) {
            std::vector<std::string> many = command;
            many.insert(many.end(), {"-j", threads, "mixed.fa.gz"});
            const auto run = RunKq(many);
            EXPECT_EQ(run.exitCode, reference.exitCode) << command[0] << " -j " << threads;
            EXPECT_TRUE(run.out == reference.out) << command[0] << " " << command[1] << " -j " << threads;
        }
        std::vector<std::string> piped = command;
        piped.insert(piped.end(), {"-j", "8"});
        EXPECT_TRUE(RunKq(piped, fasta).out == reference.out) << command[0] << " " << command[1] << " on standard input";
    }
}

// --report counts, on the workers, what the FASTA of the same run holds: for
// every record and frame, with and without --to-stop, across blocks.
TEST(ThreadsTest, ReportCountsWhatTheProteinsHold) {
    kq::testing::TestFolder folder;
    kq::testing::WriteBytes("mixed.fa", MixedFasta());
    for (const bool toStop : {false, true}) {
        std::vector<std::string> fasta{"translate", "--frames", "6", "--width", "0", "-j", "8", "mixed.fa"};
        std::vector<std::string> report{"translate", "--frames", "6", "--report", "--format", "tsv", "-j", "8",
                                        "mixed.fa"};
        if (toStop) {
            fasta.push_back("--to-stop");
            report.push_back("--to-stop");
        }
        const std::string proteins = RunKq(fasta).out;
        const std::string rows = RunKq(report).out;
        // "record frame" -> residue counts by letter.
        std::map<std::string, std::map<char, std::uint64_t>> counted;
        std::size_t at = 0;
        std::string key;
        while (at < proteins.size()) {
            const std::size_t end = proteins.find('\n', at);
            const std::string line = proteins.substr(at, end - at);
            if (!line.empty() && line[0] == '>') {
                key = line.substr(1, line.find(" table=") - 1);
                // Makes an entry even when no residues follow, as for the record without letters,
                // so that the row count at the end includes it.
                counted[key];
            } else {
                for (const char ch : line) ++counted[key][ch];
            }
            at = end + 1;
        }
        const std::string letters = "ARNDCEQGHILKMFPSTWYV*";  // the report's column order
        std::size_t checked = 0;
        at = rows.find('\n') + 1;
        while (at < rows.size()) {
            const std::size_t end = rows.find('\n', at);
            std::vector<std::string> fields;
            std::size_t from = at;
            // With <= the last field is kept even when it is empty. std::min keeps a tab of the
            // next row from being taken for one of this row.
            while (from <= end) {
                const std::size_t tab = std::min(rows.find('\t', from), end);
                fields.push_back(rows.substr(from, tab - from));
                from = tab + 1;
            }
            ASSERT_EQ(fields.size(), 6u + letters.size());
            auto& counts = counted[fields[0] + " frame=" + fields[1]];
            // The total also takes in letters without a column of their own, such as X, so the
            // columns need not add up to it.
            std::uint64_t all = 0;
            for (const auto& [letter, n] : counts) all += n;
            EXPECT_EQ(std::stoull(fields[3]), all) << fields[0] << " " << fields[1];
            for (std::size_t i = 0; i < letters.size(); ++i)
                EXPECT_EQ(std::stoull(fields[6 + i]), counts[letters[i]]) << fields[0] << " " << fields[1] << " "
                                                                            << letters[i];
            ++checked;
            at = end + 1;
        }
        // A record and frame that is in the FASTA but has no report row shows up here.
        EXPECT_EQ(checked, counted.size());
        // MixedFasta writes 1005 records, which in 6 frames make 6030 rows.
        EXPECT_GT(checked, 6000u);
    }
}

}  // namespace
}  // namespace kq::cli
