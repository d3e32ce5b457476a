// The installer in a real terminal, as a user meets it: the archive
// unpacked in a temporary folder, install run from there, the system drive
// in a temporary folder; then, when the front end is built, kqmenu started
// from the new root with KQD unset.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e_fixtures.h"
#include "testing/file_bytes.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"
#include "tmux_session.h"

namespace kq::e2e {
namespace {

namespace fs = std::filesystem;
using kq::testing::ReadBytes;
using kq::testing::WriteBytes;

class Installer : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available())
            GTEST_SKIP() << "tmux is missing";
        // A failed assertion here or below ends SetUp, and gtest then leaves out the test body, so
        // no test starts a session without an unpacked distribution.
        const std::string unpack =
            "tar -xzf '" + std::string(KQ_ARCHIVE) + "' -C '" + folder.Path().string() + "'";
        ASSERT_EQ(std::system(unpack.c_str()), 0);
        ASSERT_TRUE(fs::is_regular_file(dist / "install"));
    }

    // install from the unpacked distribution.
    TmuxSession::Options InstallOptions() const {
        TmuxSession::Options options;
        options.command = {(dist / "install").string()};
        options.workingFolder = dist.string();
        // Without this the start-up file would not land in the test's own folder. SetUp does not
        // create the drive folder; a test that needs it beforehand makes it.
        options.env["KQ_SYSTEM_DRIVE"] = drive.string();
        return options;
    }
    // install started, the welcome box closed and the dialog showing.
    std::unique_ptr<TmuxSession> StartInstall() { return StartInstall(InstallOptions()); }
    std::unique_ptr<TmuxSession> StartInstall(const TmuxSession::Options& options) {
        auto s = std::make_unique<TmuxSession>(options);
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // returning void. After a failure the session is still returned, and the caller's own
        // checks run on it.
        EXPECT_TRUE(s->Started());
        EXPECT_TRUE(s->WaitForText("Welcome to KQ Version 6.01 DOS"));
        s->SendKeys({"Enter"});
        EXPECT_TRUE(s->WaitForText("Installation KQ V.6.01."));
        return s;
    }
    // Types both folders (the first may stay empty) and presses
    // "Install>>>".
    static void TypeFolders(TmuxSession& s, const std::string& distribution,
                            const std::string& installation) {
        // The keys rely on the dialog's Tab order: one Tab to the distribution field, one to the
        // installation field, one to the button. An empty distribution sends no text but still
        // tabs past its field.
        s.SendKeys({"Tab"});
        if (!distribution.empty())
            s.SendText(distribution);
        s.SendKeys({"Tab"});
        s.SendText(installation);
        s.SendKeys({"Tab", "Enter"});
    }

    // Declared first because the paths below are built from it in declaration order, and destroyed
    // last, after KQD has been restored.
    kq::testing::TestFolder folder;
    kq::testing::ScopedEnv noKqd{"KQD", std::nullopt};
    fs::path dist = folder.Path() / KQ_ARCHIVE_NAME;
    fs::path drive = folder.Path() / "c";
    fs::path target = folder.Path() / "bio";
    // Install adds this last part itself: typing .../bio gives the root .../bio/ruziv.
    fs::path root = target / "ruziv";
};

TEST_F(Installer, InstallsFromTheArchiveAndTheFrontEndFindsItsRoot) {
    auto s = StartInstall();
    TypeFolders(*s, "", target.string());
    ASSERT_TRUE(s->WaitForText("Installation KQ version 6.01 succeded. Press any key"));
    const auto rows = s->Capture();
    EXPECT_NE(rows[0].find("Installing KQ Version 6.01"), std::string::npos);
    // Compares the row only up to its first double space, so the padding and the frame's right
    // edge do not matter. The spelling has to match the screen.
    EXPECT_EQ(rows[1].substr(0, rows[1].find("  ")), "║Inizialising.....");
    s->SendKeys({"x"});
    ASSERT_TRUE(s->WaitForText("restart the computer"));
    s->SendKeys({"Enter"});
    // Success ends with 1, just as refusal and cancelling do, so the status alone does not prove
    // an installation; the file checks below do.
    EXPECT_EQ(s->WaitForExit(), 1);
    EXPECT_TRUE(s->TerminalRestored());
    // Whole-file comparison: the new start-up file holds this one line and nothing else, with a
    // DOS line end.
    EXPECT_EQ(ReadBytes(drive / "autoexec.bat"), "SET KQD=" + root.string() + "\r\n");
    for (const char* file : {"program", "readme.txt", "database/lambda.prt", "database/rslist",
                             "options/options", "updates/log.upd"})
        EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
    EXPECT_TRUE(fs::is_directory(root / "results"));
    EXPECT_TRUE(fs::is_directory(root / "utils"));

#ifdef KQ_KQMENU
    // The front end from the new root, KQD unset: it takes the root from
    // the start-up file line and runs a protein analysis there.
    ASSERT_TRUE(fs::is_regular_file(root / "kqmenu"));
    TmuxSession::Options options;
    options.command = {(root / "kqmenu").string()};
    options.workingFolder = root.string();
    options.env["KQ_SYSTEM_DRIVE"] = drive.string();
    // Fixes the day, which names the results file read below as day, month and two-digit year.
    options.env["KQ_DATE"] = "2026-12-24";
    TmuxSession menu(options);
    ASSERT_TRUE(menu.Started());
    CloseBox(menu, "Install information:");
    // A fatal assertion inside CloseBox returns only from CloseBox; this check stops the test
    // itself.
    ASSERT_FALSE(HasFatalFailure());
    menu.SendKeys({"M-a"});
    ASSERT_TRUE(menu.WaitForText("Protein analysis"));
    menu.SendKeys({"p"});
    ASSERT_TRUE(menu.WaitForText("Your entiry:"));
    menu.SendText("lambda");
    menu.SendKeys({"Enter"});
    ASSERT_TRUE(menu.WaitForText("Processed. Press <enter> to return to main menu"));
    menu.SendKeys({"Enter"});
    ASSERT_TRUE(menu.WaitForText("Analyses  Check source"));
    QuitKqmenu(menu);
    ASSERT_FALSE(HasFatalFailure());
    // Read only after kqmenu has exited, so the report is complete.
    const std::string results = ReadBytes(root / "results/24-12-26.res");
    EXPECT_NE(results.find("Protein: lambda\r\n"), std::string::npos);
    EXPECT_NE(results.find("Total number of nucleotides: 48502\r\n"), std::string::npos);
#endif
}

TEST_F(Installer, ARelativeFolderGivesAnAbsoluteRootThatTheFrontEndFindsFromAnywhere) {
    auto s = StartInstall();
    TypeFolders(*s, "", "../bio");  // from the distribution folder
    ASSERT_TRUE(s->WaitForText("Installation KQ version 6.01 succeded. Press any key"));
    s->SendKeys({"x"});
    ASSERT_TRUE(s->WaitForText("restart the computer"));
    s->SendKeys({"Enter"});
    EXPECT_EQ(s->WaitForExit(), 1);
    // The typed path is joined to the working folder and its ".." is kept: dist/../bio is the same
    // folder as target, which is why the next check can use root.
    EXPECT_EQ(ReadBytes(drive / "autoexec.bat"), "SET KQD=" + dist.string() + "/../bio/ruziv\r\n");
    EXPECT_TRUE(fs::is_regular_file(root / "program"));
#ifdef KQ_KQMENU
    // KQD unset, started from another folder: the start-up scan finds the
    // root through the line.
    TmuxSession::Options options;
    options.command = {(root / "kqmenu").string()};
    options.workingFolder = drive.string();
    options.env["KQ_SYSTEM_DRIVE"] = drive.string();
    TmuxSession menu(options);
    ASSERT_TRUE(menu.Started());
    EXPECT_TRUE(menu.WaitForText("Number of proteins in base:")) << menu.Dump();
    CloseBox(menu, "Install information:");
    QuitKqmenu(menu);
#endif
}

TEST_F(Installer, ASecondRunIsRefusedAsAnExistingInstallation) {
    fs::create_directories(drive);
    WriteBytes(drive / "autoexec.bat", "SET KQD=/opt/old/ruziv\r\n");
    auto s = StartInstall();
    TypeFolders(*s, dist.string(), target.string());
    ASSERT_TRUE(s->WaitForText("Install program has found this"));
    s->SendKeys({"Escape"});
    EXPECT_EQ(s->WaitForExit(), 1);
    EXPECT_TRUE(s->TerminalRestored());
    // The refusal comes before anything is written: no target folder, and the old start-up line
    // stays byte for byte.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(ReadBytes(drive / "autoexec.bat"), "SET KQD=/opt/old/ruziv\r\n");
}

TEST_F(Installer, ABadDistributionFolderIsRefused) {
    auto s = StartInstall();
    TypeFolders(*s, (folder.Path() / "nowhere").string(), target.string());
    ASSERT_TRUE(s->WaitForText("Path to \"install.exe\" file is"));
    s->SendKeys({"Escape"});
    EXPECT_EQ(s->WaitForExit(), 1);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(drive / "autoexec.bat"));
}

TEST_F(Installer, AnInstallationFolderWhoseParentIsMissingIsARuntimeError) {
    // The folder "no" is never made. Install creates a missing last folder, as the first test
    // shows with bio, but not a missing parent.
    const fs::path missing = folder.Path() / "no/bio";
    auto s = StartInstall();
    TypeFolders(*s, "", missing.string());
    EXPECT_EQ(s->WaitForExit(), 3);
    EXPECT_TRUE(s->TerminalRestored());
    EXPECT_TRUE(s->WaitForText("Runtime error 3: path not found: " + missing.string()));
    EXPECT_FALSE(fs::exists(drive / "autoexec.bat"));
}

TEST_F(Installer, EscInTheDialogCancels) {
    auto s = StartInstall();
    s->SendKeys({"Escape"});
    ASSERT_TRUE(s->WaitForText("Install canceled"));
    s->SendKeys({"Enter"});
    EXPECT_EQ(s->WaitForExit(), 1);
    EXPECT_TRUE(s->TerminalRestored());
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(Installer, RefusesATerminalThatCannotAddressTheCursor) {
    TmuxSession::Options options = InstallOptions();
    options.term = "dumb";
    // Started directly, since StartInstall would wait for a welcome box that this terminal never
    // shows.
    TmuxSession s(options);
    ASSERT_TRUE(s.Started());
    EXPECT_EQ(s.WaitForExit(), 1);
    EXPECT_TRUE(s.WaitForRow(0, "install: the terminal \"dumb\" cannot address the cursor"));
    EXPECT_TRUE(s.TerminalRestored());
}

// NO_COLOR set, to any value: the black-and-white palette.
TEST_F(Installer, NoColorChoosesTheBlackAndWhitePalette) {
    TmuxSession::Options options = InstallOptions();
    options.env["NO_COLOR"] = "1";
    auto s = StartInstall(options);
    // Checked on the dialog and again on the cancel box, as each could bring colours of its own.
    EXPECT_TRUE(NoColours(s->CaptureAttributes())) << s->Dump();
    s->SendKeys({"Escape"});
    ASSERT_TRUE(s->WaitForText("Install canceled"));
    EXPECT_TRUE(NoColours(s->CaptureAttributes())) << s->Dump();
    s->SendKeys({"Enter"});
    EXPECT_EQ(s->WaitForExit(), 1);
}

// A file-size limit (ulimit -f) met while copying ends install by SIGXFSZ,
// its default action; the terminal is given back first and the copy being
// written leaves no temporary file.
TEST_F(Installer, AFileSizeLimitEndsItWithTheTerminalBackAndNoPartFile) {
    TmuxSession::Options options = InstallOptions();
    // The path after the script becomes $0, so it needs no quoting inside the script. exec
    // replaces the shell, so install itself runs under the limit: 16 blocks of 512 bytes, or 8192
    // bytes per file.
    options.command = {"/bin/sh", "-c", "ulimit -f 16; exec \"$0\"", (dist / "install").string()};
    auto s = StartInstall(options);
    TypeFolders(*s, "", target.string());
    // Death by a signal is reported the shell's way, as 128 plus its number; where SIGXFSZ is 25
    // that makes 153.
    EXPECT_EQ(s->WaitForExit(), 128 + SIGXFSZ);
    EXPECT_TRUE(s->TerminalRestored());
    // The root must exist, or the iterator below would throw; it also shows that install had got
    // as far as creating it.
    ASSERT_TRUE(fs::is_directory(root));
    for (const auto& entry : fs::recursive_directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
            << entry.path();
}

}  // namespace
}  // namespace kq::e2e
