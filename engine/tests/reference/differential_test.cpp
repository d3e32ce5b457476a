// The built engine against the literal model, on thousands of random
// installations made from fixed seeds. Every output is compared byte for
// byte: the screen, the exit code and the runtime's report, every file of
// the database, options and results folders, and the printer device.
//
//   KQ_DIFF_CASES  the number of cases over all kinds (default 2400)
//   KQ_DIFF_SEED   the seed of the first case of each kind; with
//                  KQ_DIFF_CASES=1 and --gtest_filter it makes one printed
//                  case again
//   KQ_SIMD        passed on to the engine: the widest vector level its
//                  kernels may use (avx2, ssse3, sse2, scalar)

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "case_generator.h"
#include "installation.h"
#include "reference_engine.h"

namespace kq::reference {
namespace {

std::size_t CasesFor(double share) {
    std::size_t total = 2400;
    if (const char* text = std::getenv("KQ_DIFF_CASES"))
        total = static_cast<std::size_t>(std::strtoull(text, nullptr, 10));
    const auto cases = static_cast<std::size_t>(static_cast<double>(total) * share);
    return cases == 0 ? 1 : cases;
}

std::uint64_t FirstSeed(std::uint64_t fixed) {
    if (const char* text = std::getenv("KQ_DIFF_SEED"))
        return std::strtoull(text, nullptr, 10);
    return fixed;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    return lines;
}

// The first line where two texts differ, with the line before it.
std::string FirstDifferingLine(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> want = Lines(expected);
    const std::vector<std::string> got = Lines(actual);
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
    std::string out;
    if (i > 0)
        out += "    line " + std::to_string(i) + " (same): \"" + Escaped(want[i - 1]) + "\"\n";
    out += "    line " + std::to_string(i + 1) +
           " expected: " + (i < want.size() ? "\"" + Escaped(want[i]) + "\"" : "(end)") + "\n";
    out += "    line " + std::to_string(i + 1) +
           " actual:   " + (i < got.size() ? "\"" + Escaped(got[i]) + "\"" : "(end)") + "\n";
    return out;
}

// Compares the files of one folder. After a failed run the files that the
// run wrote are compared by name only.
std::optional<std::string> CompareFolder(const char* name, const std::optional<Folder>& want,
                                         const std::optional<Folder>& got, bool failed,
                                         const std::set<std::string>& written) {
    if (want.has_value() != got.has_value())
        return std::string(name) + "/ " + (want ? "should exist" : "should not exist") + "\n";
    if (!want)
        return std::nullopt;
    for (const auto& [file, bytes] : *want) {
        auto it = got->find(file);
        if (it == got->end())
            return std::string(name) + "/" + file + " is missing\n";
        const bool loose = failed && written.count(std::string(name) + "/" + file) != 0;
        if (!loose && it->second != bytes)
            return std::string(name) + "/" + file + " differs:\n" +
                   FirstDifferingLine(bytes, it->second);
    }
    for (const auto& [file, bytes] : *got) {
        if (!want->count(file))
            return std::string(name) + "/" + file + " should not exist: \"" +
                   Escaped(bytes.substr(0, 200)) + "\"\n";
    }
    return std::nullopt;
}

std::optional<std::string> Compare(const RunOutcome& want, const ProgramRun& got) {
    if (got.stopped)
        return std::string("the engine was still running after two minutes and was killed\n");
    if (!got.leftovers.empty())
        return "temporary files left behind: " + got.leftovers + "\n";
    if (got.exitCode != want.exitCode)
        return "exit code " + std::to_string(got.exitCode) + ", expected " +
               std::to_string(want.exitCode) + "\n  standard error: \"" + Escaped(got.err) +
               "\"\n" +
               (got.out != want.screen ? "  screen:\n" + FirstDifferingLine(want.screen, got.out)
                                       : "");
    const bool failed = want.exitCode != 0;
    if (failed) {
        // The wording after the number is the runtime's own.
        const std::string prefix = "Runtime error " + std::to_string(want.exitCode);
        const bool reported = got.err.compare(0, prefix.size(), prefix) == 0 &&
                              (got.err.size() == prefix.size() || got.err[prefix.size()] == ':' ||
                               got.err[prefix.size()] == '\n');
        if (!reported)
            return "standard error \"" + Escaped(got.err) + "\", expected \"" +
                   Escaped(want.error) + "\"\n";
    } else if (!got.err.empty()) {
        return "standard error should be empty: \"" + Escaped(got.err) + "\"\n";
    }
    if (got.out != want.screen)
        return "screen differs:\n" + FirstDifferingLine(want.screen, got.out);
    if (auto m =
            CompareFolder("database", want.tree.database, got.tree.database, failed, want.written))
        return m;
    if (auto m =
            CompareFolder("options", want.tree.options, got.tree.options, failed, want.written))
        return m;
    if (auto m =
            CompareFolder("results", want.tree.results, got.tree.results, failed, want.written))
        return m;
    if (want.printer.has_value() != got.printer.has_value())
        return std::string("the printer's file ") +
               (want.printer ? "is missing" : "should not have been created") + "\n";
    if (want.printer && !failed && *want.printer != *got.printer)
        return "printer output differs:\n" + FirstDifferingLine(*want.printer, *got.printer);
    return std::nullopt;
}

void RunCases(CaseKind kind, const char* title, std::uint64_t fixedSeed, double share) {
    const std::size_t cases = CasesFor(share);
    const std::uint64_t first = FirstSeed(fixedSeed);
    std::size_t differing = 0;
    std::string report;
    std::map<std::string, std::size_t> kinds;  // first line of each difference, counted
    for (std::size_t i = 0; i < cases; ++i) {
        const std::uint64_t seed = first + i;
        const RunInput input = MakeCase(kind, seed);
        const RunOutcome want = RunEngine(input);
        TempInstallation installation(input.tree, input.rootLength, input.printerBefore);
        const ProgramRun got = installation.Run(KQ_PROGRAM_PATH, input.argument,
                                                input.typedName + input.keyEnd + input.keyEnd,
                                                kCaseDate, input.trailingSeparator);
        const std::optional<std::string> mismatch = Compare(want, got);
        if (!mismatch)
            continue;
        if (differing == 0)
            report = "first differing case, seed " + std::to_string(seed) + ":\n" +
                     Describe(input) + "difference: " + *mismatch;
        ++kinds[mismatch->substr(0, std::min<std::size_t>(mismatch->find('\n'), 100))];
        ++differing;
    }
    std::cout << "[ " << title << " ] " << cases - differing << " of " << cases << " cases agree\n";
    std::string tally;
    for (const auto& [what, count] : kinds)
        tally += "  " + std::to_string(count) + " x " + what + "\n";
    if (!tally.empty())
        report += "differences by kind:\n" + tally;
    EXPECT_EQ(differing, 0u) << differing << " of " << cases << " cases differ; " << report;
}

// A cap the engine would not understand would run every case at the full
// level while claiming another.
TEST(EngineDifferential, VectorLevelCapNamesALevel) {
    const char* cap = std::getenv("KQ_SIMD");
    if (cap == nullptr)
        return;
    const std::string name = cap;
    EXPECT_TRUE(name == "avx2" || name == "ssse3" || name == "sse2" || name == "scalar")
        << "KQ_SIMD=" << name;
    std::cout << "[ vector level ] at most " << name << "\n";
}

// The engine finds every file from KQD, whatever folder it starts in: runs
// started in an unrelated folder give the model's screens and files, and
// leave nothing in that folder.
TEST(EngineDifferential, RunsFromAnUnrelatedFolderWriteTheSameFiles) {
    const CaseKind kinds[] = {CaseKind::kProtein, CaseKind::kAminoAcids, CaseKind::kSourceCheck,
                              CaseKind::kStartUpFailure};
    std::uint64_t seed = 6'000'000;
    for (const CaseKind kind : kinds) {
        for (int i = 0; i < 8; ++i, ++seed) {
            const RunInput input = MakeCase(kind, seed);
            const RunOutcome want = RunEngine(input);
            TempInstallation installation(input.tree, input.rootLength, input.printerBefore);
            const std::filesystem::path elsewhere = installation.Root().parent_path() / "elsewhere";
            std::filesystem::create_directory(elsewhere);
            installation.StartIn(elsewhere);
            const ProgramRun got = installation.Run(KQ_PROGRAM_PATH, input.argument,
                                                    input.typedName + input.keyEnd + input.keyEnd,
                                                    kCaseDate, input.trailingSeparator);
            const std::optional<std::string> mismatch = Compare(want, got);
            EXPECT_FALSE(mismatch) << "seed " << seed << ":\n" << Describe(input) << *mismatch;
            EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "seed " << seed;
        }
    }
}

TEST(EngineDifferential, ProteinAnalysis) {
    RunCases(CaseKind::kProtein, "protein analysis", 1'000'000, 0.35);
}

TEST(EngineDifferential, AminoAcidsAnalysis) {
    RunCases(CaseKind::kAminoAcids, "amino acids analysis", 2'000'000, 0.30);
}

TEST(EngineDifferential, SourceCheck) {
    RunCases(CaseKind::kSourceCheck, "source check", 3'000'000, 0.20);
}

TEST(EngineDifferential, OtherArguments) {
    RunCases(CaseKind::kOtherArgument, "other arguments", 4'000'000, 0.05);
}

TEST(EngineDifferential, StartUpFailures) {
    RunCases(CaseKind::kStartUpFailure, "start-up failures", 5'000'000, 0.10);
}

}  // namespace
}  // namespace kq::reference
