// kq held against programs no one here wrote: Biopython's translate and
// EMBOSS transeq for every frame and several genetic codes, and the engine's
// own composition figures (program, mode 1) on the record fasta2prt makes.
// A test whose peer is not installed is skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/tests/engine_process.h"
#include "kq/tests/kq_process.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace kq::cli {
namespace {

using testing::FindOnPath;
using testing::RunKq;
using testing::RunProcess;

// Phage lambda, as the distribution ships it.
std::string LambdaPath() {
    return std::string(KQ_SOURCE_DIR) + "/distribution/sources/lambda.fasta";
}

// A python3 that has Biopython, "" when there is none.
std::string BiopythonPython() {
    for (const std::string& candidate : {std::string("/usr/bin/python3"), FindOnPath("python3")}) {
        if (candidate.empty() || ::access(candidate.c_str(), X_OK) != 0)
            continue;
        if (RunProcess(candidate, {"-c", "import Bio.Seq"}).exitCode == 0)
            return candidate;
    }
    return "";
}

// Seeded random records: about 1.2 MB (more than two blocks of the
// pipeline) and a few short ones, letters a c g t in both cases; with
// `ambiguous`, one byte in fifty an IUPAC code.
std::string RandomFasta(bool ambiguous, std::size_t longest = 1'200'001) {
    std::uint64_t state = 2027;
    auto next = [&] {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    };
    std::string text;
    for (const std::size_t length : {longest, std::size_t{7}, std::size_t{302}, std::size_t{3000}}) {
        text += ">rand" + std::to_string(length) + " seeded\n";
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint64_t r = next();
            text += ambiguous && r % 50 == 0 ? "RYSWKMBDHVN"[r / 50 % 11] : "ACGTacgt"[r % 8];
            if ((i + 1) % 70 == 0)
                text += '\n';
        }
        text += '\n';
    }
    return text;
}

TEST(PeersTest, TranslateEqualsBiopython) {
    kq::testing::TestFolder folder;
    const std::string python = BiopythonPython();
    if (python.empty())
        GTEST_SKIP() << "no python3 with Biopython (Debian: python3-biopython)";
    kq::testing::WriteBytes("random.fa", RandomFasta(true));
    // Frames of 700 kB each: more than a frame held in memory, so they go
    // through the temporary file.
    kq::testing::WriteBytes("long.fa", RandomFasta(true, 2'100'002));
    const std::string script = std::string(KQ_SOURCE_DIR) + "/kq/tests/peers/translate_biopython.py";
    struct Case {
        std::string file;
        int table;
        bool toStop;
    };
    std::vector<Case> cases;
    for (const int table : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 16, 21, 22, 23, 24, 25, 26, 29, 30, 33})
        cases.push_back({"random.fa", table, false});
    for (const int table : {1, 2, 11}) cases.push_back({LambdaPath(), table, false});
    cases.push_back({"random.fa", 1, true});
    cases.push_back({"long.fa", 1, false});
    cases.push_back({"long.fa", 2, true});
    cases.push_back({LambdaPath(), 11, true});
    for (const Case& c : cases) {
        std::vector<std::string> args{"translate", "--frames", "6", "--table", std::to_string(c.table), "-o", "kq.fa",
                                      c.file};
        if (c.toStop)
            args.push_back("--to-stop");
        ASSERT_EQ(RunKq(args).exitCode, 0);
        std::vector<std::string> check{script, c.file, "kq.fa", std::to_string(c.table)};
        if (c.toStop)
            check.push_back("--to-stop");
        const auto run = RunProcess(python, check);
        EXPECT_EQ(run.exitCode, 0) << c.file << " table " << c.table << (c.toStop ? " to stop" : "") << "\n"
                                   << run.out << run.err;
    }
}

// The proteins of a FASTA file in order: (header, residues).
std::vector<std::pair<std::string, std::string>> ReadProteins(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> proteins;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find('\n', from);
        if (to == std::string::npos)
            to = text.size();
        const std::string line = text.substr(from, to - from);
        if (!line.empty() && line[0] == '>') {
            proteins.emplace_back(line, "");
        } else if (!proteins.empty()) {
            proteins.back().second += line;
        }
        from = to + 1;
    }
    return proteins;
}

// EMBOSS transeq -frame 6 -alternative numbers the frames as kq does
// (-1 from the last base), names them id_1 ... id_6 and translates a
// partial triplet at the end as one more residue, which kq does not read.
TEST(PeersTest, TranslateEqualsEmbossTranseq) {
    const std::string transeq = FindOnPath("transeq");
    if (transeq.empty())
        GTEST_SKIP() << "no EMBOSS transeq (Debian: emboss)";
    kq::testing::TestFolder folder;
    kq::testing::WriteBytes("random.fa", RandomFasta(false));
    const std::vector<std::pair<std::string, std::vector<std::size_t>>> files = {
        {"random.fa", {1'200'001, 7, 302, 3000}}, {LambdaPath(), {48502}}};
    const int frames[] = {1, 2, 3, -1, -2, -3};
    for (const auto& [file, lengths] : files) {
        for (const int table : {1, 2, 3, 4, 5, 6, 9, 11, 12, 13, 14, 16, 21, 22, 23}) {
            ASSERT_EQ(RunKq({"translate", "--frames", "6", "--table", std::to_string(table), "-o", "kq.fa", file})
                          .exitCode,
                      0);
            const auto run = RunProcess(transeq, {"-sequence", file, "-outseq", "emboss.fa", "-frame", "6",
                                                  "-table", std::to_string(table == 1 ? 0 : table), "-alternative",
                                                  "-auto"});
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const auto mine = ReadProteins(kq::testing::ReadBytes("kq.fa"));
            const auto theirs = ReadProteins(kq::testing::ReadBytes("emboss.fa"));
            ASSERT_EQ(mine.size(), 6 * lengths.size()) << file;
            ASSERT_EQ(theirs.size(), mine.size()) << file;
            for (std::size_t i = 0; i < mine.size(); ++i) {
                const std::size_t length = lengths[i / 6];
                const auto offset = static_cast<std::size_t>(std::abs(frames[i % 6]) - 1);
                std::string emboss = theirs[i].second;
                if (length > offset && (length - offset) % 3 != 0 && !emboss.empty())
                    emboss.pop_back();
                EXPECT_TRUE(mine[i].second == emboss) << file << " " << mine[i].first << " against " << theirs[i].first;
            }
        }
    }
}

// kq composition equals the engine's mode 1 on the sequence file fasta2prt
// makes of the same record, single and double strand.
TEST(PeersTest, CompositionEqualsTheEngine) {
    kq::testing::TestFolder folder;
    // Capitals, lowercase, N and ambiguity codes, CR LF, an unwrapped line.
    std::string fasta = ">mixed one\r\nACGTNNacgtRYgg\r\nTTTTcc\r\n";
    std::uint64_t state = 9;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        fasta += "ACGTacgtNK"[(state >> 33) % 10];
    }
    fasta += "\n";
    struct Case {
        std::string name;
        std::string fasta;
    };
    const Case cases[] = {{"lambda", kq::testing::ReadBytes(LambdaPath())}, {"mixed", fasta}};
    for (const Case& c : cases) {
        kq::testing::WriteBytes(c.name + ".fa", c.fasta);
        const auto row = RunKq({"composition", "--format", "tsv", c.name + ".fa"});
        ASSERT_EQ(row.exitCode, 0) << row.err;
        // record length a c g t other gc mass_single mass_double
        std::vector<std::string> fields;
        const std::string line = row.out.substr(row.out.find('\n') + 1);
        std::size_t from = 0;
        while (from < line.size()) {
            const std::size_t tab = std::min(line.find_first_of("\t\n", from), line.size());
            fields.push_back(line.substr(from, tab - from));
            from = tab + 1;
        }
        ASSERT_EQ(fields.size(), 10u);

        kq::engine::testing::Installation installation;
        const auto converted =
            RunProcess(KQ_FASTA2PRT, {c.name + ".fa", installation.Path("database/" + c.name + ".prt")});
        ASSERT_EQ(converted.exitCode, 0) << converted.err;
        installation.Put("database/rslist", "");
        for (const int doubleStrand : {0, 1}) {
            installation.Put("options/advopt", kq::engine::testing::Lines({"0", "0", "0", "0", std::to_string(doubleStrand)}));
            const auto engine = installation.Run({"1"}, c.name + "\n\n");
            ASSERT_EQ(engine.exitCode, 0) << engine.err;
            const std::string mass = fields[doubleStrand == 0 ? 8 : 9];
            EXPECT_NE(engine.out.find("Molar mass: " + mass + " g/mol\n"), std::string::npos) << c.name << engine.out;
            EXPECT_NE(engine.out.find("Total number of nucleotides: " + fields[1] + "\n"), std::string::npos);
            // The double strand counts each base with its complement.
            const auto n = [&](int i) { return std::stoull(fields[static_cast<std::size_t>(i)]); };
            const std::string a = std::to_string(doubleStrand == 0 ? n(2) : n(2) + n(5));
            const std::string t = std::to_string(doubleStrand == 0 ? n(5) : n(2) + n(5));
            const std::string g = std::to_string(doubleStrand == 0 ? n(4) : n(3) + n(4));
            const std::string cc = std::to_string(doubleStrand == 0 ? n(3) : n(3) + n(4));
            EXPECT_NE(engine.out.find("     Adenine: " + a + "\n     Thymine: " + t + "\n     Guanine: " + g +
                                      "\n     Cytosine: " + cc + "\n"),
                      std::string::npos)
                << c.name << engine.out;
        }
    }
}

}  // namespace
}  // namespace kq::cli
