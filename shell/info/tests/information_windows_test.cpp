/*
 * Checks the information windows against a scratch installation tree, comparing screen rows cell
 * by cell. Message boxes need a key queued before the call, while the viewer windows return at
 * once and are inspected afterwards through Windows(), which lists the newest first. Screen rows
 * are read after FlushScreen, so that they show the windows as they stand.
 */
#include "shell/info/information_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../results/tests/install_tree.h"
#include "dos/environment.h"
#include "dos/folders.h"
#include "testing/runtime_error_of.h"

namespace kq::shell {
namespace {

using testing::AppScreen;
using testing::InstallTree;
using Rows = std::vector<std::string>;

struct InformationWindows : ::testing::Test {
    InstallTree tree;
    AppScreen s;
};

TEST_F(InformationWindows, TheAboutBoxNamesTheProductVersionAndSystemRelease) {
    // Read at run time, because the release differs from machine to machine.
    const std::string release = dos::OsRelease();
    ASSERT_FALSE(release.empty());
    // The literal is split after the last \x03 because a hex escape takes in all the hex digits
    // that follow: joined to "Dos", it would swallow the D and become \x3D.
    EXPECT_EQ(AboutText(),
              "\x03KQ\n\x03Version 6.01\n\x03"
              "Dos Vesion: " +
                  release);
    // The box as shown for a release of a known width.
    const std::string before = testing::CurrentFolder();
    s.backend.PushKey(tv::kbEnter);  // presses OK
    ShowAbout(s.app);
    EXPECT_EQ(s.backend.Pending(), 0u);
    EXPECT_EQ(testing::CurrentFolder(), before);
    const Rows box = s.Shown(20, 6, 60, 17);
    EXPECT_EQ(box[0], "╔═[■]════════ Information ═════════════╗");
    EXPECT_EQ(box[2], "║                  KQ                  ║");
    EXPECT_EQ(box[3], "║             Version 6.01             ║");
    const std::string dosLine = "Dos Vesion: " + release;
    // A longer line would wrap, so its row is checked only when it fits.
    if (dosLine.size() <= 35) {  // the text's width in a box 40 wide
        // An odd spare column goes to the right: a line of 18 characters leaves 17 blanks, 8
        // before it and 9 after.
        const std::size_t left = (35 - dosLine.size()) / 2;
        EXPECT_EQ(box[4], "║  " + std::string(left, ' ') + dosLine +
                              std::string(35 - left - dosLine.size(), ' ') + " ║");
    }
    EXPECT_EQ(box[8], "║                  OK   ▄              ║");
}

TEST_F(InformationWindows, SiteListsShowTheSearchListAndTheSiteFilesInBase) {
    // The empty line in the middle must stay as a blank row between bamhi and hindiii.
    tree.Write(tree.paths.database + "/rslist", "ecori\r\nbamhi\r\n\r\nhindiii\r\n");
    // Written out of order, so the sorted rows below come from the search and not from creation.
    // "notes.txt" and "sma.RS" must not be listed: the pattern "*.rs" is matched with case.
    for (const char* name :
         {"hindiii.rs", "bamhi.rs", "ecori.rs", "a.long.name.rs", "notes.txt", "sma.RS"})
        tree.Write(tree.paths.database + "/" + name, "gaattc\r\n");
    // Dismisses the reminder box; the two viewer windows need no key.
    s.backend.PushKey(tv::kbEsc);
    ShowSiteLists(s.app, tree.paths);
    const Rows box = s.Shown(15, 5, 70, 15);
    EXPECT_EQ(box[0], "╔═[■]════════════════ Information ════════════════════╗");
    EXPECT_EQ(box[2], "║  To change the restriction sites search list change ║");
    // One plain text, wrapped and not centred.
    EXPECT_EQ(box[3], "║  the \"rslist\" file in database directory            ║");
    EXPECT_EQ(testing::CurrentFolder(), tree.paths.database);

    auto windows = s.Windows();
    ASSERT_EQ(windows.size(), 2u);
    // The search list is opened first, so it lies behind the site files window and has the higher
    // index.
    EXPECT_EQ(windows[1]->GetBounds(), tv::TRect(0, 0, 80, 12));
    EXPECT_EQ(windows[0]->GetBounds(), tv::TRect(0, 12, 80, 23));
    EXPECT_EQ(windows[0]->number, 1);
    s.app.FlushScreen();
    const Rows searched = s.Shown(0, 0, 20, 6);
    EXPECT_EQ(searched,
              (Rows{"┌─────────────── Fol", "│ecori              ", "│bamhi              ",
                    "│                   ", "│hindiii            ", "│                   "}));
    const Rows inBase = s.Shown(0, 12, 20, 18);
    EXPECT_EQ(inBase,
              (Rows{"╔═[■]══════════════ ", "║a.long.name        ", "║bamhi              ",
                    "║ecori              ", "║hindiii            ", "║                   "}));
}

TEST_F(InformationWindows, SiteListsAreReadAnewAndAMissingRslistSaysNoAccess) {
    // remove reports a missing file by returning false and does not throw, so the test holds
    // whether or not the tree comes with an rslist.
    std::filesystem::remove(tree.paths.database + "/rslist");
    s.backend.PushKey(tv::kbEsc);
    ShowSiteLists(s.app, tree.paths);
    // An empty file is enough, since only its name is listed.
    tree.Write(tree.paths.database + "/new.rs", "");
    s.backend.PushKey(tv::kbEsc);
    ShowSiteLists(s.app, tree.paths);
    auto windows = s.Windows();
    // Each call adds two windows and leaves the earlier ones open.
    ASSERT_EQ(windows.size(), 4u);
    s.app.FlushScreen();
    EXPECT_EQ(s.Shown(0, 1, 30, 2), (Rows{"│No access to \"rslist\" file   "}));
    EXPECT_EQ(s.Shown(0, 13, 10, 14), (Rows{"║new      "}));
    // The second run's site files window is in front; closing it uncovers the first run's at the
    // same place.
    windows[0]->Close();
    tv::FlushDeletedViews();
    s.app.FlushScreen();
    EXPECT_EQ(s.Shown(0, 13, 10, 14), (Rows{"│         "}));  // the first run found none
}

TEST_F(InformationWindows, ProteinInfoShowsInfoTxtOverTheWholeDesktop) {
    tree.Write(tree.paths.root + "/info.txt", "Proteins\r\n\r\nare chains of residues.\r\n");
    ShowProteinInfo(s.app, tree.paths);
    // Removed between the two calls, so the first window has the text and the second the "No
    // access" line.
    std::filesystem::remove(tree.paths.root + "/info.txt");
    // Moves away from the root, so the check below proves that ShowProteinInfo makes it current
    // again.
    kq::shell::LeaveCurrent(kq::dos::Folder::Open(tree.paths.database));
    ShowProteinInfo(s.app, tree.paths);
    EXPECT_EQ(testing::CurrentFolder(), tree.paths.root);
    auto windows = s.Windows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->title, "Protein info");
    EXPECT_EQ(windows[0]->GetBounds(), s.app.desktop->GetExtent());
    s.app.FlushScreen();
    EXPECT_EQ(s.Shown(0, 1, 30, 2), (Rows{"║No access to \"info.txt\" file "}));
    // Uncovers the first window, which still shows the text of the deleted file because its lines
    // were read when it was opened.
    windows[0]->Close();
    tv::FlushDeletedViews();
    s.app.FlushScreen();
    EXPECT_EQ(s.Shown(0, 1, 30, 4),
              (Rows{"║Proteins                     ", "║                             ",
                    "║are chains of residues.      "}));
}

TEST_F(InformationWindows, AMissingFolderEndsTheProgram) {
    std::filesystem::remove_all(tree.paths.database);
    // The reminder box comes before the folder is opened, so it still needs its key although the
    // call then fails.
    s.backend.PushKey(tv::kbEsc);
    EXPECT_EQ(kq::testing::RuntimeErrorNumberOf([&] { ShowSiteLists(s.app, tree.paths); }), 3);
    const kq::InstallPaths gone = kq::MakeInstallPaths(tree.paths.root + "/gone");
    // No key is queued here: this command opens its folder before it shows anything.
    EXPECT_EQ(kq::testing::RuntimeErrorNumberOf([&] { ShowProteinInfo(s.app, gone); }), 3);
    EXPECT_TRUE(s.Windows().empty());
}

}  // namespace
}  // namespace kq::shell
