// The start-up scan (update log, file counts, folders) and the install
// information box.
#include "shell/startup/startup_scan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/app/tests/install_fixture.h"
#include "testing/runtime_error_of.h"
#include "tv/dialogs/message_box.h"

namespace kq::shell {
namespace {

using testing::InstallTree;

// The first line is the version; the rest is read in groups of three, and the last group wins even
// when incomplete: a to f gives d, e, f, while a to d gives d and two empty strings, not b, c, d.
// An empty log yields empty fields rather than an error, and a bare LF or a missing final line end
// is accepted.
TEST(StartupScan, KeepsTheVersionAndTheLastOfTheThreeLineRecords) {
    struct Case {
        const char* log;
        const char* version;
        std::array<std::string, 3> last;
    } cases[] = {
        {"6.01\r\n", "6.01", {"", "", ""}},
        {"", "", {"", "", ""}},
        {"6.01\r\na\r\nb\r\nc\r\n", "6.01", {"a", "b", "c"}},
        {"6.01\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\n", "6.01", {"d", "e", "f"}},
        // A record cut short: its missing lines read as empty.
        {"6.01\r\na\r\nb\r\nc\r\nd\r\n", "6.01", {"d", "", ""}},
        {"v\na\nb", "v", {"a", "b", ""}},
    };
    for (const Case& c : cases) {
        // A new tree for each case keeps one case's log out of the next.
        InstallTree tree;
        InstallTree::Write(tree.paths.updates + "/log.upd", c.log);
        const StartupInfo info = RunStartupScan(tree.paths);
        EXPECT_EQ(info.version, c.version) << c.log;
        EXPECT_EQ(info.lastUpdate, c.last) << c.log;
    }
}

// Entries are matched by the ending of their name alone: a leading dot does not exclude one, a
// folder counts like a file, and an upper-case PRT is left out.
TEST(StartupScan, CountsEveryMatchingEntryAndLeavesTheDatabaseFolderCurrent) {
    InstallTree tree;
    InstallTree::Write(tree.paths.database + "/.hidden.prt", "a");
    InstallTree::Write(tree.paths.database + "/x.PRT", "a");  // case counts
    InstallTree::Write(tree.paths.database + "/EcoRI.rs", "gaattc");
    std::filesystem::create_directory(tree.paths.database + "/folder.prt");
    const StartupInfo info = RunStartupScan(tree.paths);
    EXPECT_EQ(info.sequenceFiles, 3);  // gaattc.prt, .hidden.prt, folder.prt
    EXPECT_EQ(info.siteFiles, 1);
    // The current folder belongs to the whole process, so this effect outlasts the call: relative
    // names used afterwards resolve in the database folder.
    EXPECT_EQ(testing::CurrentFolder(), tree.paths.database);
}

// Each block takes a fresh tree and removes one thing, so the error can come from that alone.
// Number 3 stands for a missing folder, 2 for a missing file in a folder that exists.
TEST(StartupScan, AMissingUpdatesFolderOrLogOrDatabaseFolderIsARuntimeError) {
    {
        InstallTree tree;
        std::filesystem::remove_all(tree.paths.updates);
        EXPECT_EQ(kq::testing::RuntimeErrorOf([&] { RunStartupScan(tree.paths); }),
                  "Runtime error 3: path not found: " + tree.paths.updates);
    }
    {
        InstallTree tree;
        std::filesystem::remove(tree.paths.updates + "/log.upd");
        EXPECT_EQ(kq::testing::RuntimeErrorNumberOf([&] { RunStartupScan(tree.paths); }), 2);
    }
    {
        InstallTree tree;
        std::filesystem::remove_all(tree.paths.database);
        EXPECT_EQ(kq::testing::RuntimeErrorNumberOf([&] { RunStartupScan(tree.paths); }), 3);
    }
}

// Each line, blank ones included, begins with the byte 3 that centres it. In these literals a hex
// escape swallows any hex digits that follow, so a line starting with a digit or a letter from A
// to F would need its literal split after the escape.
TEST(InstallInfo, TextHasSevenCentredLinesCutAt255) {
    StartupInfo info;
    info.version = "6.01";
    info.lastUpdate = {"22-12-2026", "Version 6.01", "POSIX"};
    info.sequenceFiles = 1;
    info.siteFiles = 49;
    EXPECT_EQ(InstallInfoText(info),
              "\x03Install information:\n\x03\n\x03KQ Version 6.01\n\x03\n"
              "\x03Number of proteins in base: 1\n"
              "\x03Number of restriction sites in base: 49\n"
              "\x03Last update: 22-12-2026:Version 6.01:POSIX");
    // The text up to the start of the last update takes 129 bytes, so 126 of the 255 x's fit and
    // the y and z parts fall off the end.
    info.lastUpdate = {std::string(255, 'x'), "y", "z"};
    const std::string text = InstallInfoText(info);
    EXPECT_EQ(text.size(), 255U);
    EXPECT_EQ(text.substr(text.size() - 3), "xxx");
}

// The area read is 40 columns by 17 rows, the whole box. The seven lines of text fill nine rows
// because the last two wrap at a space, and each piece is centred by itself.
TEST(InstallInfo, BoxStandsAt20_3WithItsLinesCentredAndOneOkButton) {
    InstallTree tree;
    const StartupInfo info = RunStartupScan(tree.paths);
    tv::TMemoryBackend backend(80, 25);
    tv::TApplication app(backend);
    app.Init();
    ShowInstallInfo(info);  // the script is empty: the box ends at once
    EXPECT_TRUE(testing::SameRows(testing::Shown(backend, 20, 3, 60, 20),
                                  {
                                      "╔═[■]════════ Information ═════════════╗",
                                      "║                                      ║",
                                      "║         Install information:         ║",
                                      "║                                      ║",
                                      "║            KQ Version 6.01           ║",
                                      "║                                      ║",
                                      "║     Number of proteins in base: 1    ║",
                                      "║    Number of restriction sites in    ║",
                                      "║                base: 0               ║",
                                      "║    Last update: 22-12-2026:Version   ║",
                                      "║              6.01:POSIX              ║",
                                      "║                                      ║",
                                      "║                                      ║",
                                      "║                                      ║",
                                      "║                  OK   ▄              ║",
                                      "║                ▀▀▀▀▀▀▀▀              ║",
                                      "╚══════════════════════════════════════╝",
                                  }));
}

}  // namespace
}  // namespace kq::shell
