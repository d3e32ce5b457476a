// Runs side by side on one installation, and files that change under a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/console.h"
#include "engine/engine_context.h"
#include "engine/protein_run.h"
#include "engine/tests/engine_process.h"
#include "shared/file_kinds.h"
#include "shared/install_paths.h"
#include "testing/file_bytes.h"
#include "testing/runtime_error_of.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace kq::engine {
namespace {

using testing::Installation;
using testing::Lines;
using testing::ProcessResult;
using testing::StartedRun;

// Random bases from a fixed seed.
std::string RandomBases(std::size_t size, std::uint32_t seed) {
    std::string bases(size, 'a');
    for (char& base : bases) {
        seed = seed * 1103515245u + 12345u;
        base = "acgt"[(seed >> 16) & 3];
    }
    return bases;
}

std::string Repeated(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

constexpr int kSequences = 4;

// Sequence files s0 to s3 and sites with many hits, so that every block of
// hit lines is larger than what a run gathers in memory.
void PutSequencesAndSites(const Installation& kq, const std::vector<std::string>& list) {
    for (int s = 0; s < kSequences; ++s)
        kq.Put("database/s" + std::to_string(s) + ".prt",
               RandomBases(1500000 + 200000 * static_cast<std::size_t>(s), 7u + 31u * s));
    kq.Put("database/EcoRI.rs", Lines({"gaattc"}));
    kq.Put("database/DpnII.rs", Lines({"gatc"}));
    kq.Put("database/HaeIII.rs", Lines({"ggcc"}));
    kq.Put("database/AluI.rs", Lines({"agct"}));
    kq.Put("database/rslist", Lines(list));
}

// Splits `daily` into the `expected` blocks, each used once, in any order.
// Returns "" or what did not fit.
std::string SplitIntoBlocks(const std::string& daily, std::vector<std::string> expected) {
    std::size_t at = 0;
    while (at < daily.size()) {
        std::size_t best = expected.size();
        for (std::size_t b = 0; b < expected.size(); ++b) {
            if (daily.compare(at, expected[b].size(), expected[b]) == 0 &&
                (best == expected.size() || expected[b].size() > expected[best].size()))
                best = b;
        }
        if (best == expected.size())
            return "no whole block at byte " + std::to_string(at) + ": " + daily.substr(at, 120);
        at += expected[best].size();
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(best));
    }
    if (!expected.empty())
        return std::to_string(expected.size()) + " blocks missing";
    return "";
}

TEST(ConcurrentRuns, EveryRunsBlockReachesTheDailyFileWhole) {
    Installation good;
    PutSequencesAndSites(good, {"EcoRI", "DpnII", "HaeIII", "AluI"});
    // Runs of a second installation that share the first one's results
    // folder fail midway: their site list names a site file that is missing,
    // after two sites whose hits they have written.
    Installation failing;
    PutSequencesAndSites(failing, {"DpnII", "AluI", "Missing", "EcoRI"});
    std::filesystem::remove_all(failing.Path("results"));
    std::filesystem::create_directory_symlink(good.Path("results"), failing.Path("results"));

    // What each kind of run writes alone: protein analysis, amino acids
    // analysis, failing protein analysis, for every sequence.
    struct Kind {
        const Installation* kq;
        const char* mode;
        int exitCode;
    } const kinds[] = {{&good, "1", 0}, {&good, "2", 0}, {&failing, "1", 2}};
    std::string alone[3][kSequences];
    for (int k = 0; k < 3; ++k) {
        for (int s = 0; s < kSequences; ++s) {
            const std::string typed = "s" + std::to_string(s) + "\n\n";
            ASSERT_EQ(kinds[k].kq->Run({kinds[k].mode}, typed).exitCode, kinds[k].exitCode);
            alone[k][s] = good.Daily();
            good.Remove("results/22-12-26.res");
        }
    }
    ASSERT_GT(alone[0][0].size(), 300u * 1024) << "blocks larger than a run gathers in memory";

    struct Case {
        int runs;
        int failingRuns;
    } const cases[] = {{4, 1}, {16, 5}};
    for (const Case& c : cases) {
        std::vector<StartedRun> started;
        std::vector<std::string> expected;
        std::vector<int> exitCodes;
        for (int r = 0; r < c.runs; ++r) {
            const int kind = r < c.failingRuns ? 2 : r % 2;
            const int s = r % kSequences;
            started.push_back(kinds[kind].kq->Start(
                {kinds[kind].mode}, "s" + std::to_string(s) + "\n\n", {}, "-" + std::to_string(r)));
            expected.push_back(alone[kind][s]);
            exitCodes.push_back(kinds[kind].exitCode);
        }
        for (int r = 0; r < c.runs; ++r) {
            const Installation& kq = *kinds[r < c.failingRuns ? 2 : r % 2].kq;
            const ProcessResult result = kq.Wait(started[static_cast<std::size_t>(r)]);
            EXPECT_EQ(result.exitCode, exitCodes[static_cast<std::size_t>(r)]) << result.err;
        }
        EXPECT_EQ(SplitIntoBlocks(good.Daily(), expected), "") << c.runs << " runs";
        good.Remove("results/22-12-26.res");
    }
}

// A run held in the middle of its writes (its screen is a pipe nobody reads
// for a while, and it writes more than the console buffers) while a second
// run wants the same file.
TEST(ConcurrentRuns, AFileOneRunWritesIsRefusedToASecondRun) {
    struct Case {
        const char* what;
        const char* mode;
        std::vector<std::string> options;
        std::string sequence;
        const char* shownWhileWriting;
        const char* file;  // the file of the first run, below the root
    } const cases[] = {
        {"protein result file",
         "2",
         {"1", "0", "0", "0", "1", "0", "0"},
         Repeated("atg", 700000),
         "YYYYYYYY",
         "results/s.res"},
        {"mistakes file",
         "3",
         {"0", "0", "0", "0", "1", "0", "0"},
         std::string(50000, 'N') + std::string(1000000, 'a'),
         "MISTAKE: in",
         "results/s.mis"},
        {"named print file",
         "1",
         {"0", "0", "0", "1", "0", "print.txt", "2"},
         RandomBases(2000000, 5),
         "Searching for restriction site",
         "database/print.txt"},
    };
    for (const Case& c : cases) {
        Installation kq;
        kq.Put("options/options", Lines(c.options));
        kq.Put("database/s.prt", c.sequence);
        kq.Put("database/Two.rs", Lines({"ga"}));
        kq.Put("database/rslist", Lines({"Two"}));
        StartedRun first = kq.Start({c.mode}, "s\n\n", {}, "-first", true);
        ASSERT_TRUE(Installation::ReadUntil(first, c.shownWhileWriting))
            << c.what << first.out.substr(0, 400);
        const std::string before = kq.Get(c.file);

        const ProcessResult second = kq.Run({c.mode}, "s\n\n");
        EXPECT_EQ(second.exitCode, 5) << c.what;
        EXPECT_EQ(second.err, std::string("Runtime error 5: file in use: ") +
                                  std::filesystem::path(c.file).filename().string() + "\n")
            << c.what;
        EXPECT_EQ(kq.Get(c.file).substr(0, before.size()), before) << c.what;

        const ProcessResult result = kq.Wait(first);
        EXPECT_EQ(result.exitCode, 0) << c.what << result.err;
        // The first run's file is what it alone writes.
        const std::string own = kq.Get(c.file);
        kq.Remove(c.file);
        ASSERT_EQ(kq.Run({c.mode}, "s\n\n").exitCode, 0) << c.what;
        EXPECT_TRUE(own == kq.Get(c.file)) << c.what;
    }
}

// The sequence file shrinks or grows while a run reads it: the run is held
// in its writes after its first block, the file changes, the run goes on.
TEST(ChangingSequenceFile, APassOfAnotherSizeEndsWithDiskReadError) {
    struct Case {
        const char* what;
        const char* mode;
        std::string sequence;
        std::vector<std::string> siteList;
        const char* shownWhileWriting;
        std::size_t newSize;
        const char* neverShown;  // a line after the pass
    } const cases[] = {
        {"translation, shrunk",
         "2",
         Repeated("atg", 700000),
         {},
         "YYYYYYYY",
         1500000,
         "Amino acids counter results:"},
        {"translation, grown",
         "2",
         Repeated("atg", 700000),
         {},
         "YYYYYYYY",
         3000000,
         "Amino acids counter results:"},
        {"source check, shrunk",
         "3",
         std::string(50000, 'N') + std::string(1500000, 'a'),
         {},
         "MISTAKE: in",
         1200000,
         "Check succeded:"},
        // 33 sites: the second pass, for the last one, reads the shrunk file.
        {"site search, shrunk", "1", RandomBases(2000000, 11),
         std::vector<std::string>(33, "DpnII"), "Searching for restriction site", 1500000,
         "Processed."},
    };
    for (const Case& c : cases) {
        Installation kq;
        kq.Put("options/advopt", Lines({"0", "0", "1", "0", "0"}));
        kq.Put("database/s.prt", c.sequence);
        kq.Put("database/DpnII.rs", Lines({"gatc"}));
        kq.Put("database/rslist", Lines(c.siteList));
        StartedRun run = kq.Start({c.mode}, "s\n\n", {}, "", true);
        ASSERT_TRUE(Installation::ReadUntil(run, c.shownWhileWriting))
            << c.what << run.out.substr(0, 400);
        std::filesystem::resize_file(kq.Path("database/s.prt"), c.newSize);
        const ProcessResult result = kq.Wait(run);
        EXPECT_EQ(result.exitCode, 100) << c.what;
        EXPECT_EQ(result.err, "Runtime error 100: disk read error: s.prt\n") << c.what;
        EXPECT_EQ(result.out.find(c.neverShown), std::string::npos) << c.what;
    }
}

// The count of mode 1 on a file that shrank after it was opened: no block
// of counts over a file that is no longer there.
TEST(ChangingSequenceFile, TheCompositionCountEndsWithDiskReadError) {
    kq::testing::TempFolder folder;
    kq::testing::ScopedEnv date("KQ_DATE", "2026-12-22");
    for (const char* sub : {"database", "results"})
        std::filesystem::create_directory(folder.Path() / sub);
    kq::testing::WriteBytes(folder.Path() / "database" / "s.prt", RandomBases(3000000, 3));
    const int out = ::open((folder.Path() / "screen").c_str(), O_WRONLY | O_CREAT, 0600);
    {
        kq::dos::Console console(-1, out);
        EngineContext context(console);
        context.paths = kq::MakeInstallPaths(folder.Path().string());
        context.OpenDailyResultFile();
        context.OpenDatabaseFolder();
        ProteinRun run;
        run.sequence = kq::OpenSequenceFile(context.DatabaseFolder(), "s");
        std::filesystem::resize_file(folder.Path() / "database" / "s.prt", 1000000);
        EXPECT_EQ(kq::testing::RuntimeErrorOf([&] { RunCompositionCount(context, run); }),
                  "Runtime error 100: disk read error: s.prt");
        context.FlushEverything();
    }
    ::close(out);
    EXPECT_EQ(kq::testing::ReadBytes(folder.Path() / "results" / "22-12-26.res"), "");
}

}  // namespace
}  // namespace kq::engine
