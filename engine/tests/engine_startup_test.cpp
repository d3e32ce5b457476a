// Start-up, dispatch and the failures of a run, end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/tests/engine_process.h"

namespace kq::engine {
namespace {

using testing::Installation;
using testing::Lines;

// How often `part` occurs in `text`.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search resumes one character after the last match, so overlapping matches count too:
    // "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// "01" and "1 " are no modes although they read as the number 1: the argument is compared as text.
// Such a run still ends with exit code 0.
TEST(EngineStartup, AnArgumentOfNoModeShowsTheBannersAndCreatesTheDailyFile) {
    // The first element spells out its type because the loop deduces the element type of the
    // braced list from it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"4"}, {"01"}, {"1 "}}) {
        Installation kq;
        const auto run = kq.Run(args, "");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, "Loading KQ V6.01.....\nDAdero V6.01\n");
        EXPECT_EQ(run.err, "");
        // An empty string means that the file exists with no bytes; a file never created would
        // read as "<missing>".
        EXPECT_EQ(kq.Daily(), "");
    }
}

TEST(EngineStartup, PromptListsSequenceFilesWithTheirSizes) {
    Installation kq;
    // The size shown is that of the file in bytes, line end included: six bases and CR LF give 8
    // bp.
    kq.Put("database/a.prt", "gaattc\r\n");
    kq.Put("database/longer_name.prt", std::string(1234567, 'a'));
    kq.Put("database/rslist", "");
    kq.Put("database/b.rs", "x");  // not listed
    // The first line answers the name prompt, the empty one the closing "Press <enter>".
    const auto run = kq.Run({"1"}, "a\n\n");
    EXPECT_EQ(run.exitCode, 0);
    // Names are right-aligned in 12 columns and sizes in 7. "a.prt" gets seven spaces in front,
    // the 15 characters of "longer_name.prt" push the bar to the right, and 1234567 just fills its
    // field.
    EXPECT_NE(run.out.find("Enter name of \"*.prt\" file with protein sequence:\n"
                           "       Name:          Size:\n"
                           "       a.prt    |      8 bp\n"
                           "longer_name.prt    |1234567 bp\n"
                           "Your entiry: a\n"),
              std::string::npos)
        << run.out;
}

TEST(EngineStartup, PromptListingEdges) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::uint64_t>> files;  // name, size
        std::string listing;
    };
    const std::vector<Case> cases = {
        {"no sequence files", {}, ""},
        {"eight digits widen the size field",
         {{"big.prt", 12345678}},
         "     big.prt    |12345678 bp\n"},
        {"an empty file and a name longer than 12",
         {{"e.prt", 0}, {"thirteen_.prt", 5}},
         "       e.prt    |      0 bp\n"
         "thirteen_.prt    |      5 bp\n"},
    };
    for (const Case& c : cases) {
        Installation kq;
        kq.Put("database/rslist", "");
        for (const auto& [name, size] : c.files) {
            kq.Put("database/" + name, "");
            // Resizing an empty file gives it the wanted size without building its contents in
            // memory; only the size matters to the listing.
            std::filesystem::resize_file(kq.Path("database/" + name), size);
        }
        // A name that matches no file ends the run right after the listing, so the whole output
        // can be compared and not just searched.
        const auto run = kq.Run({"1"}, "nothere\n");
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_EQ(run.out,
                  "Loading KQ V6.01.....\nDAdero V6.01\n<Protein analysis option:>\n"
                  "Enter name of \"*.prt\" file with protein sequence:\n"
                  "       Name:          Size:\n" +
                      c.listing + "Your entiry: nothere\n")
            << c.what;
    }
}

TEST(EngineStartup, ARootOfAnyLengthTheSystemTakesIsUsedWhole) {
    // Roots of 75 characters and far more: nested folders whose innermost
    // one links to the installation's folders (cut at 79 characters,
    // "/database" would become "/dat" and name no folder). A root past the
    // longest path the system takes fails at the first change of folder.
    Installation kq;
    kq.Put("database/s.prt", "gaattc");
    kq.Put("database/rslist", "");
    const auto rootOf = [&](std::size_t length) {
        std::string root = kq.Root() + "/n";
        while (root.size() < length) {
            // The loop condition keeps this from wrapping below zero. With a root of 30 characters
            // and a length of 300, the first round adds "/" and 200 letters (231), the second "/"
            // and 68 (300). When only one character is lacking, room is 0 and one letter is added
            // all the same, so the root ends one longer than asked; hence the check for at least
            // the length. Parts stop at 200 because file systems commonly limit a single name to
            // 255 bytes.
            const std::size_t room = length - root.size() - 1;
            root += "/" + std::string(std::min<std::size_t>(room == 0 ? 1 : room, 200), 'n');
        }
        return root;
    };
    std::size_t runs = 0;
    for (const std::size_t length : {75u, 76u, 300u, 4000u}) {
        const std::string root = rootOf(length);
        ASSERT_GE(root.size(), length);
        std::filesystem::create_directories(root);
        for (const char* folder : {"database", "options", "results"})
            std::filesystem::create_directory_symlink(kq.Path(folder), root + "/" + folder);
        const auto run = kq.Run({"1"}, "s\n\n", {{"KQD", root}});
        EXPECT_EQ(run.exitCode, 0) << length << " " << run.err;
        EXPECT_NE(run.out.find("Processed. Press <enter>"), std::string::npos) << length;
        ++runs;
        // The links of all roots lead to the same results folder, so the daily file grows by one
        // heading with each run.
        EXPECT_EQ(Count(kq.Daily(), "Protein: s\r\n"), runs) << length;
    }
    // No folders are made for this root, as a path this long cannot be created in one call.
    const auto tooLong = kq.Run({"1"}, "s\n\n", {{"KQD", rootOf(5000)}});
    EXPECT_EQ(tooLong.exitCode, 3);
    EXPECT_EQ(tooLong.err.substr(0, 32), "Runtime error 3: path not found:");
}

TEST(EngineStartup, TheTypedNameIsShownInMagentaOnATerminalOnly) {
    // Not a terminal here: no colour codes at all.
    Installation kq;
    kq.Put("database/rslist", "");
    kq.Put("database/s.prt", "a");
    const auto run = kq.Run({"1"}, "s\n\n");
    // ANSI colour codes begin with the escape character, so one search covers every colour.
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

struct Failure {
    const char* what;
    // Applied after the default files are in place, so each case states only what it breaks.
    std::function<void(Installation&)> setUp;
    int exitCode;
    std::string report;  // the start of standard error
    std::string daily;   // the daily result file afterwards
};

// The expected daily file shows how far each run got: "<missing>" when it failed before creating
// the file, empty when it failed before the heading, then the heading, the composition and the
// site results in turn.
TEST(EngineFailures, EndWithTheRuntimeErrorNumber) {
    const std::string heading = Lines({"-------------------------", "Protein: s"});
    const std::string composition =
        Lines({"", "Counts for single strand DNA", "Molar mass: 1952 g/mol",
               "Total number of nucleotides: 6", "Base count:", "     Adenine: 2",
               "     Thymine: 2", "     Guanine: 1", "     Cytosine: 1", "-----"});
    const std::vector<Failure> failures = {
        {"options folder missing", [](Installation& kq) { kq.Remove("options"); }, 3,
         "Runtime error 3", "<missing>"},
        {"options missing", [](Installation& kq) { kq.Remove("options/options"); }, 2,
         "Runtime error 2: file not found: options", "<missing>"},
        {"advopt missing", [](Installation& kq) { kq.Remove("options/advopt"); }, 2,
         "Runtime error 2: file not found: advopt", "<missing>"},
        {"a number line with a word",
         [](Installation& kq) {
             kq.Put("options/advopt", Lines({"0", "0", "1x", "0", "0"}));
         },
         106, "Runtime error 106", "<missing>"},
        {"results folder missing", [](Installation& kq) { kq.Remove("results"); }, 3,
         "Runtime error 3", "<missing>"},
        {"sequence file missing", [](Installation& kq) { kq.Remove("database/s.prt"); }, 2,
         "Runtime error 2: file not found: s.prt", heading},
        {"site list missing", [](Installation& kq) { kq.Remove("database/rslist"); }, 2,
         "Runtime error 2: file not found: rslist", heading + composition},
        {"site file missing after earlier sites",
         [](Installation& kq) { kq.Remove("database/Gone.rs"); }, 2,
         "Runtime error 2: file not found: Gone.rs",
         heading + composition +
             Lines({"Results for \"EcoRI\" restriction site:", "       EcoRI: 1 position",
                    "Results for \"Gone\" restriction site:"})},
        {"named print file cannot be created",
         [](Installation& kq) {
             // The sixth line names the print file; its folders do not exist, so creating it fails
             // after the daily file was created but before the heading.
             kq.Put("options/options", Lines({"0", "0", "0", "1", "0", "no/such/file", "2"}));
         },
         3, "Runtime error 3", ""},
    };
    for (const Failure& f : failures) {
        Installation kq;
        kq.Put("database/s.prt", "gaattc");
        // The run stops at the second site, whose heading is already written. The repeated EcoRI
        // after it must leave no second block of results.
        kq.Put("database/rslist", Lines({"EcoRI", "Gone", "EcoRI"}));
        kq.Put("database/EcoRI.rs", "gaattc");
        kq.Put("database/Gone.rs", "ttt");
        f.setUp(kq);
        const auto run = kq.Run({"1"}, "s\n\n");
        EXPECT_EQ(run.exitCode, f.exitCode) << f.what;
        EXPECT_EQ(run.err.substr(0, f.report.size()), f.report) << f.what;
        EXPECT_EQ(kq.Daily(), f.daily) << f.what;
    }
}

TEST(EngineFailures, APrinterThatCannotBeOpenedIsADeviceWriteFault) {
    Installation kq;
    // Unlike the options with a named print file, the fifth line is 1 here, and the output goes to
    // the printer device.
    kq.Put("options/options", Lines({"0", "0", "0", "1", "1", "0", "2"}));
    kq.Put("database/s.prt", "gaattc");
    kq.Put("database/rslist", "");
    // A path in a folder that does not exist makes the open fail. For a named print file the same
    // mistake gives error 3, for the printer 160.
    const auto run = kq.Run({"1"}, "s\n\n", {{"KQ_LPT1", kq.Path("no/such/printer")}});
    EXPECT_EQ(run.exitCode, 160);
    EXPECT_EQ(run.err.substr(0, 17), "Runtime error 160");
    // The heading goes to the printer first, so the run ends before the
    // daily result file gets a line.
    EXPECT_EQ(kq.Daily(), "");
}

TEST(EngineFailures, KqdUnsetWithoutStartupFileFailsAtTheOptionsFolder) {
    Installation kq;
    const auto run = kq.Run({"1"}, "", {{"KQD", "<unset>"}});
    EXPECT_EQ(run.exitCode, 3);
    // Only the first banner appears: the options folder is entered before the second one is shown.
    EXPECT_EQ(run.out, "Loading KQ V6.01.....\n");
}

TEST(EngineFailures, PrintedLinesBeforeAFailureReachThePrintFile) {
    Installation kq;
    kq.Put("options/options", Lines({"0", "0", "0", "1", "0", "print.txt", "2"}));
    kq.Put("database/rslist", "");
    const auto run = kq.Run({"1"}, "nothere\n");
    EXPECT_EQ(run.exitCode, 2);
    // The relative name lands in the database folder. Lines printed before the failure must be
    // written out on the error path too, not just at a normal end.
    EXPECT_EQ(kq.Get("database/print.txt"),
              Lines({"-------------------------", "Protein: nothere"}));
    EXPECT_EQ(kq.Daily(), Lines({"-------------------------", "Protein: nothere"}));
}

}  // namespace
}  // namespace kq::engine
