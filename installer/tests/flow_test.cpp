// The installation steps on the in-memory screen, against a distribution,
// an installation folder and a system drive in a temporary folder: the
// tree and the start-up file line they leave, the progress window, and
// every way they end early.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "installer/install_app.h"
#include "installer/install_steps.h"
#include "installer/progress_window.h"
#include "testing/file_bytes.h"
#include "testing/runtime_error_of.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"
#include "tv/backends/memory_backend.h"
#include "tv/controls/history_list.h"

namespace kq::installer {
namespace {

namespace fs = std::filesystem;
using kq::testing::ReadBytes;
using kq::testing::RuntimeErrorOf;
using kq::testing::WriteBytes;

// Every entry under `folder`, relative, folders ending in "/".
std::set<std::string> Tree(const fs::path& folder) {
    // Names are taken relative to `folder`, so trees under different temporary folders compare
    // equal. The walk goes to any depth, and a set makes the order in which the file system lists
    // entries irrelevant.
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_directory())
            name += "/";
        entries.insert(name);
    }
    return entries;
}

// `n` cells of the double frame line.
std::string Frame(int n) {
    // Each "═" is three bytes in UTF-8, so the string is built cell by cell; n counts screen
    // columns, not bytes.
    std::string s;
    for (int i = 0; i < n; ++i) s += "═";
    return s;
}

// What a complete run leaves under the installation folder. The files of the distribution's kqgen
// land directly in ruziv, while utils/ and results/ are expected although SetUp puts no such
// folders in the distribution. The distribution's own "install" file is not among the entries.
const std::set<std::string> kInstalledTree = {
    "ruziv/",
    "ruziv/program",
    "ruziv/readme.txt",
    "ruziv/database/",
    "ruziv/database/rslist",
    "ruziv/options/",
    "ruziv/options/options",
    "ruziv/updates/",
    "ruziv/updates/log.upd",
    "ruziv/utils/",
    "ruziv/results/",
};

// Member order matters here: the paths are built from `folder`, the environment variable is set
// before the application exists, and `app` is built on `backend`. SetUp creates the distribution
// and the system drive but neither `target` nor `startup`, so a test that finds one of these
// afterwards knows that the installer made it.
class InstallSteps : public ::testing::Test {
  protected:
    void SetUp() override {
        // The history belongs to the process, not to the application, so texts from an earlier
        // test would still be there.
        tv::ClearHistory();
        fs::create_directories(dist / "kqgen");
        for (const char* f : {"database", "options", "updates"})
            fs::create_directories(dist / "ruziv" / f);
        // The steps accept a distribution folder only if it holds a regular file of this name, as
        // the refusal test below shows.
        WriteBytes(dist / "install", "#!/bin/sh\n");
        ::chmod((dist / "install").c_str(), 0755);
        WriteBytes(dist / "kqgen/program", "engine");
        ::chmod((dist / "kqgen/program").c_str(), 0755);
        WriteBytes(dist / "kqgen/readme.txt", "readme\r\n");
        WriteBytes(dist / "ruziv/database/rslist", "EcoRI\r\n");
        WriteBytes(dist / "ruziv/options/options", "0\r\n");
        WriteBytes(dist / "ruziv/updates/log.upd", "log\r\n");
        fs::create_directories(drive);
        app.Init();
    }

    // The steps with these folders; the key press and the restart box are
    // scripted.
    int Steps(const std::string& distribution, const std::string& installation) {
        // The events are queued before the run because RunInstallation returns only when the steps
        // are over: "x" answers the last status line, Enter closes the restart box.
        backend.PushText("x");
        backend.PushKey(tv::kbEnter);
        return RunInstallation(app, FolderTexts{distribution, installation});
    }
    // The steps expected to stop at a warning box, closed with Esc.
    int StepsToWarning(const std::string& distribution, const std::string& installation) {
        // A refused run never reaches the last status line, so Esc is the only event it needs.
        backend.PushKey(tv::kbEsc);
        return RunInstallation(app, FolderTexts{distribution, installation});
    }
    // Looks only at the screen as it was last shown; callers search for short pieces because a box
    // breaks its text over several rows.
    bool Shows(std::string_view text) const {
        return backend.Dump().find(text) != std::string::npos;
    }

    kq::testing::TestFolder folder;
    fs::path dist = folder.Path() / "dist";
    fs::path drive = folder.Path() / "c";
    fs::path target = folder.Path() / "bio";
    fs::path startup = drive / "autoexec.bat";
    // Points the installer at the temporary drive, so the start-up file of the machine running the
    // tests is not touched.
    kq::testing::ScopedEnv systemDrive{"KQ_SYSTEM_DRIVE", drive.string()};
    tv::TMemoryBackend backend{80, 25};
    TInstallApp app{backend};
};

TEST_F(InstallSteps, InstallTheTreeAndAppendTheLine) {
    // The text has no line end, so the installer has to add one before its own line.
    WriteBytes(startup, "PATH=/bin");
    // The result is 1 for a finished run as well as for a refused one, so only the tree and the
    // start-up file tell them apart.
    EXPECT_EQ(Steps(dist.string(), target.string()), 1);
    EXPECT_EQ(Tree(target), kInstalledTree);
    EXPECT_EQ(ReadBytes(target / "ruziv/program"), "engine");
    EXPECT_EQ(ReadBytes(target / "ruziv/updates/log.upd"), "log\r\n");
    EXPECT_EQ(ReadBytes(startup), "PATH=/bin\r\nSET KQD=" + target.string() + "/ruziv\r\n");
    // The last box shown asks for a restart; under it the progress window
    // lists every status from its first line.
    EXPECT_TRUE(Shows("To run KQ Version 6.01 DOS its"));
    EXPECT_TRUE(Shows("neccesary to restart the computer"));
    // Brings the backend's rows up to date before they are compared one by one.
    app.FlushScreen();
    // A row is the frame, 78 cells and the scroll bar, 80 in all: "Inizialising....." takes 17
    // cells, which leaves 61 blanks.
    const std::string blank(61, ' ');
    // 5 cells of corner and close icon, 21 of frame, 28 of title, 21 of frame and 5 of zoom icon
    // and corner make the 80 columns.
    EXPECT_EQ(backend.Row(0),
              "╔═[■]" + Frame(21) + " Installing KQ Version 6.01 " + Frame(21) + "[↕]═╗");
    EXPECT_EQ(backend.Row(1), "║Inizialising....." + blank + "▲");
    EXPECT_EQ(backend.Row(2), "║Copying new files....." + std::string(56, ' ') + "■");
    EXPECT_EQ(backend.Row(3), "║Updating system....." + std::string(58, ' ') + "▒");
    EXPECT_EQ(backend.Row(4),
              "║Installation KQ version 6.01 succeded. Press any key to continue.....         ▒");
    EXPECT_EQ(backend.Row(5), "║" + std::string(78, ' ') + "▒");
}

TEST_F(InstallSteps, RunFromTheDialogAsAUserDoes) {
    backend.PushKey(tv::kbEnter);  // the welcome box
    // Focus starts on Cancel, so the Tabs lead to the distribution line, then the installation
    // line, then "Install>>>".
    backend.PushKey(tv::kbTab);
    backend.PushText(dist.string());
    backend.PushKey(tv::kbTab);
    backend.PushText(target.string());
    backend.PushKey(tv::kbTab);
    backend.PushKey(tv::kbEnter);  // "Install>>>"
    backend.PushText("x");         // the key the last status asks for
    backend.PushKey(tv::kbEnter);  // the restart box
    EXPECT_EQ(RunInstaller(app), 1);
    EXPECT_EQ(Tree(target), kInstalledTree);
    EXPECT_EQ(ReadBytes(startup), "SET KQD=" + target.string() + "/ruziv\r\n");
    // With no event left over, the run asked for exactly the keys a user would press.
    EXPECT_EQ(backend.Pending(), 0u);
}

TEST_F(InstallSteps, FoldersAreUsedAsTyped) {
    // An empty distribution folder is the folder the installer started in;
    // a relative installation folder is taken from there too and written
    // into the line after that folder, as an absolute path; a trailing "/"
    // gives "//ruziv".
    fs::current_path(dist);
    // From inside dist, "../bio/" leads to `target`, so the tree is found there, while the line
    // keeps the "..": the path is made absolute but not shortened.
    EXPECT_EQ(Steps("", "../bio/"), 1);
    EXPECT_EQ(Tree(target), kInstalledTree);
    EXPECT_EQ(ReadBytes(startup), "SET KQD=" + dist.string() + "/../bio//ruziv\r\n");
}

TEST_F(InstallSteps, RelativeFoldersAreBothTakenFromTheStartFolder) {
    // Both names are resolved from the same folder: "bio" ends up beside dist, not inside it, even
    // though the distribution is handled in the same run.
    EXPECT_EQ(Steps("dist", "bio"), 1);
    EXPECT_EQ(Tree(target), kInstalledTree);
    EXPECT_EQ(ReadBytes(startup), "SET KQD=" + folder.Path().string() + "/bio/ruziv\r\n");
}

TEST_F(InstallSteps, ALongInstallationFolderIsUsedWhole) {
    // Typed folders of 75 and 100 characters and more: installed there, and
    // the line names that very folder (cut at 79 it would name another).
    for (const std::size_t length : {75u, 100u, 120u}) {
        SCOPED_TRACE(length);
        // The line from the previous round would make this one look like an existing installation
        // and be refused.
        fs::remove(startup);
        std::string longTarget = target.string() + "/";
        // Pads the last folder name up to the wanted length: with a 40 character prefix, length
        // 100 adds 60 letters. At least one letter is added, so the name is never empty.
        longTarget += std::string(length > longTarget.size() ? length - longTarget.size() : 1, 'l');
        // The installer creates the installation folder itself but not its parent; a missing
        // parent is runtime error 3.
        fs::create_directories(target);
        EXPECT_EQ(Steps(dist.string(), longTarget), 1);
        EXPECT_EQ(Tree(longTarget), kInstalledTree);
        EXPECT_EQ(ReadBytes(startup), "SET KQD=" + longTarget + "/ruziv\r\n");
    }
}

TEST_F(InstallSteps, AnExistingInstallationFolderIsUsedUnchanged) {
    // Only a ruziv already inside the folder stops an installation; other contents must survive
    // next to the new tree.
    fs::create_directories(target / "papers");
    WriteBytes(target / "notes.txt", "mine");
    EXPECT_EQ(Steps(dist.string(), target.string()), 1);
    std::set<std::string> expected = kInstalledTree;
    expected.insert({"papers/", "notes.txt"});
    EXPECT_EQ(Tree(target), expected);
    EXPECT_EQ(ReadBytes(target / "notes.txt"), "mine");
}

TEST_F(InstallSteps, AnExistingInstallationIsRefusedWithNothingChanged) {
    // The line names a folder that has nothing to do with `target`: the line alone is enough for
    // the refusal.
    WriteBytes(startup, "@ECHO OFF\r\nSET KQD=/old/ruziv\r\n");
    EXPECT_EQ(StepsToWarning(dist.string(), target.string()), 1);
    EXPECT_TRUE(Shows("Install program has found this"));
    EXPECT_FALSE(Shows("OK"));  // a warning box without buttons
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(ReadBytes(startup), "@ECHO OFF\r\nSET KQD=/old/ruziv\r\n");
    // Enter does not close it; its close icon does.
    backend.PushKey(tv::kbEnter);
    // If Enter had closed the box, the click and "z" would both be left and two events pending; if
    // the click had not closed it, "z" would have been read too. Exactly one pending event proves
    // that the click did it.
    backend.PushClick(tv::TPoint{23, 8});
    backend.PushText("z");  // left over once the click has closed the box
    EXPECT_EQ(RunInstallation(app, FolderTexts{dist.string(), target.string()}), 1);
    EXPECT_EQ(backend.Pending(), 1u);
}

TEST_F(InstallSteps, ABadDistributionFolderIsRefusedWithNothingChanged) {
    fs::create_directories(folder / "install-is-a-folder/install");
    fs::create_directories(folder / "empty");
    // Opening a pipe for reading waits for a writer, so this case would hang if the check opened
    // "install" before looking at its type.
    fs::create_directories(folder / "pipe");
    ::mkfifo((folder / "pipe/install").c_str(), 0700);
    // In turn: no such folder, a folder without "install", "install" as a folder, "install" as a
    // pipe, and the path of the "install" file itself in place of its folder.
    for (const std::string& bad :
         std::vector<std::string>{folder / "none", folder / "empty", folder / "install-is-a-folder",
                                  folder / "pipe", (dist / "install").string()}) {
        EXPECT_EQ(StepsToWarning(bad, target.string()), 1) << bad;
        EXPECT_TRUE(Shows("Path to \"install.exe\" file is")) << bad;
        EXPECT_FALSE(fs::exists(target)) << bad;
        EXPECT_FALSE(fs::exists(startup)) << bad;
        // Drops whatever a failed round left in the queue, so that it cannot answer the next
        // round's box.
        backend.ClearScript();
    }
}

TEST_F(InstallSteps, StrictStepsEndWithTheirRuntimeErrorBeforeTheStartupFile) {
    struct Case {
        const char* what;
        std::string installation;
        std::string report;
    };
    const std::string missing = folder / "no/bio";
    const std::string root = target.string() + "/ruziv";
    // Each report names the path as the failing step used it: the whole folder in the first two
    // cases, the bare "ruziv" in the third, and nothing after the colon-free text when the folder
    // is empty.
    const Case cases[] = {
        {"a missing parent", missing, "Runtime error 3: path not found: " + missing},
        {"an installation folder that is a file", folder / "dist/install",
         "Runtime error 5: access denied: " + (folder / "dist/install")},
        {"ruziv already there", target.string(), "Runtime error 5: access denied: ruziv"},
        {"an empty installation folder", "", "Runtime error 3: path not found"},
    };
    // Made once for all cases, but only the third installs into `target` and runs into it.
    fs::create_directories(root);
    // Holds no installation line, so the steps get past the existing-installation check and reach
    // the folders.
    WriteBytes(startup, "PATH=/bin\r\n");
    for (const Case& c : cases) {
        EXPECT_EQ(RuntimeErrorOf([&] { Steps(dist.string(), c.installation); }), c.report)
            << c.what;
        EXPECT_EQ(ReadBytes(startup), "PATH=/bin\r\n") << c.what;
        // The error leaves the scripted key and Enter unread.
        backend.ClearScript();
    }
    // The missing parent must not have been created on the way to the error.
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(InstallSteps, AFailedCopyEndsTheRunBeforeTheStartupFile) {
    // A link to nothing is listed with the folder's entries but cannot be opened, which makes a
    // copy fail in the middle of the run.
    fs::create_symlink(folder.Path() / "gone", dist / "kqgen/helpdos.hlp");
    EXPECT_EQ(RuntimeErrorOf([&] { Steps(dist.string(), target.string()); }),
              "Runtime error 2: file not found: " + (dist / "kqgen/helpdos.hlp").string());
    EXPECT_FALSE(fs::exists(startup));
    fs::remove(dist / "kqgen/helpdos.hlp");
    fs::remove_all(dist / "ruziv/options");
    // The first run got as far as creating ruziv; left there, it would end the second run with
    // error 5 before the missing folder is noticed.
    fs::remove_all(target);
    EXPECT_EQ(RuntimeErrorOf([&] { Steps(dist.string(), target.string()); }),
              "Runtime error 3: path not found: " + (dist / "ruziv/options").string());
    EXPECT_FALSE(fs::exists(startup));
}

TEST_F(InstallSteps, AStartupFileThatCannotBeReadEndsTheRunFirst) {
    // A folder in the file's place makes the existing-installation check fail, and that check
    // comes before anything is created.
    fs::create_directories(startup);
    EXPECT_EQ(RuntimeErrorOf([&] { Steps(dist.string(), target.string()); }),
              "Runtime error 5: access denied (a folder, not a regular file): " + startup.string());
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(InstallSteps, AMissingSystemDriveIsCreatedWithTheStartupFile) {
    const fs::path home = folder.Path() / "home/.config/kq";
    // Overrides the fixture's value until the test ends; none of the folders in this path exist
    // yet.
    kq::testing::ScopedEnv other{"KQ_SYSTEM_DRIVE", home.string()};
    EXPECT_EQ(Steps(dist.string(), target.string()), 1);
    EXPECT_EQ(ReadBytes(home / "autoexec.bat"), "SET KQD=" + target.string() + "/ruziv\r\n");
}

TEST(ProgressWindow, ShowsTheGrowingListFromItsFirstLine) {
    tv::TMemoryBackend backend(44, 6);
    TInstallApp app(backend);
    app.Init();
    TProgressWindow progress(app);
    // Six lines for a window with room for four, so the list has to scroll and its end stays out
    // of sight.
    for (int i = 1; i <= 6; ++i) progress.AddStatus("status " + std::to_string(i));
    // clang-format off
    const std::vector<std::string> expected = {
        "╔═[■]═══ Installing KQ Version 6.01 ═══[↕]═╗",
        "║status 1                                  ▲",
        "║status 2                                  ■",
        "║status 3                                  ▒",
        "║status 4                                  ▼",
        "╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►═╝",
    };
    // clang-format on
    EXPECT_EQ(backend.Rows(), expected);
    // Lines that do not fit the window are kept, not dropped.
    EXPECT_EQ(progress.Lines().size(), 6u);
    // One viewer and its two bars in the window, whatever was added.
    EXPECT_EQ(progress.Window()->Children().size(), 4u);
}

}  // namespace
}  // namespace kq::installer
