/*
 * Runs the result-file and readme commands against a temporary installation tree and an
 * application on an in-memory screen. Keys are queued before each call, because ViewResultFile
 * runs the dialog to its end before it returns. The checks then look at what is left behind: the
 * desktop's windows, the drawn rows, the paths given to the editor callback and the current
 * folder.
 */
#include "shell/results/result_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/folders.h"
#include "install_tree.h"
#include "testing/runtime_error_of.h"

namespace kq::shell {
namespace {

using testing::AppScreen;
using testing::InstallTree;

// gtest builds a new fixture for each test, so files, windows and recorded paths do not carry
// over. The callback only records the path it gets; no editor is started.
struct ResultFiles : ::testing::Test {
    InstallTree tree;
    AppScreen s;
    std::vector<std::string> edited;
    RunEditor editor = [this](const std::string& path) { edited.push_back(path); };
};

TEST_F(ResultFiles, AChosenFileOpensInAViewerOverTheWholeDesktop) {
    // The options file "advopt" keeps the tree's default zeros here, so the choice goes to the
    // viewer and not to the editor.
    tree.Write(tree.paths.results + "/24-12-26.res", "Protein analysis\r\n\r\nlambda.prt\r\n");
    s.backend.PushText("24-12-26\r");  // no extension: ".res" is added
    ViewResultFile(s.app, tree.paths, editor);
    auto windows = s.Windows();
    ASSERT_EQ(windows.size(), 1u);
    const std::string path = tree.paths.results + "/24-12-26.res";
    EXPECT_EQ(windows[0]->title, "Viewing result file " + path);
    EXPECT_EQ(windows[0]->GetBounds(), s.app.desktop->GetExtent());
    auto rows = s.Screen();
    // Row 0 holds the window's top frame, so line n of the file stands on row n, after one frame
    // cell. The last cell of these rows belongs to the vertical scroll bar: its arrow, its thumb,
    // then its track.
    EXPECT_EQ(rows[1],
              "║Protein analysis                                                              ▲");
    EXPECT_EQ(rows[2],
              "║                                                                              ■");
    EXPECT_EQ(rows[3],
              "║lambda.prt                                                                    ▒");
    EXPECT_TRUE(edited.empty());
    EXPECT_EQ(testing::CurrentFolder(), tree.paths.options);
}

// The row of a file choice that shows the folder and the wildcard.
std::string PathRow(const std::string& shown) {
    // The row is 49 cells wide: a frame cell, a blank, 46 cells for the path and a frame cell.
    // `shown` must be ASCII and at most 46 characters, since its size is counted in bytes and the
    // unsigned difference would wrap below zero.
    return "║ " + shown + std::string(46 - shown.size(), ' ') + "║";
}

// The choice of the result file: centred on the desktop, an Open button
// beside Cancel.
TEST_F(ResultFiles, TheFileChoiceStandsCentredWithOpenAndCancel) {
    tree.Write(tree.paths.results + "/24-12-26.res", "Protein analysis\r\n");
    ViewResultFile(s.app, tree.paths, editor);  // no keys: the choice ends at once
    // The dialog takes 49 by 19 cells. Centred on 80 by 25 its corner is at (80 - 49) / 2 = 15 and
    // (25 - 19) / 2 = 3, and the area compared ends before column 64 and row 22.
    EXPECT_TRUE(tv::testing::SameRows(tv::testing::Shown(s.backend, 15, 3, 64, 22),
                                      {
                                          "╔═[■]═════════ Choose result file: ═════════════╗",
                                          "║                                               ║",
                                          "║  Name of file:                                ║",
                                          "║   *.res                      ▐↓▌    Open   ▄  ║",
                                          "║                                    ▀▀▀▀▀▀▀▀▀  ║",
                                          "║  Files                                        ║",
                                          "║   24-12-26.res │                   Cancel  ▄  ║",
                                          "║   ../          │                   ▀▀▀▀▀▀▀▀▀  ║",
                                          "║                │                              ║",
                                          "║                │                              ║",
                                          "║                │                              ║",
                                          "║                │                              ║",
                                          "║                │                              ║",
                                          "║                │                              ║",
                                          "║  ◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►              ║",
                                          "║                                               ║",
                                          PathRow(tree.paths.results + "/*.res"),
                                          "║                                               ║",
                                          "╚═══════════════════════════════════════════════╝",
                                      }));
    EXPECT_TRUE(s.Windows().empty());
}

TEST_F(ResultFiles, WithOpenInEditorTheEditorGetsTheFullPathAndNoWindowOpens) {
    // The fourth value is the one that differs from the tree's default record; it is read as
    // OpenInEditor.
    tree.Write(tree.paths.options + "/advopt", "0\r\n0\r\n0\r\n1\r\n0\r\n");
    tree.Write(tree.paths.results + "/run.res", "x\r\n");
    s.backend.PushText("run.res\r");
    ViewResultFile(s.app, tree.paths, editor);
    EXPECT_EQ(edited, (std::vector<std::string>{tree.paths.results + "/run.res"}));
    EXPECT_TRUE(s.Windows().empty());
}

TEST_F(ResultFiles, CancellingChangesNothingButTheCurrentFolder) {
    s.backend.PushKey(tv::kbEsc);
    ViewResultFile(s.app, tree.paths, editor);
    EXPECT_TRUE(s.Windows().empty());
    EXPECT_TRUE(edited.empty());
    // A cancelled choice returns before the options folder is opened, so the results folder is
    // still the last one made current.
    EXPECT_EQ(testing::CurrentFolder(), tree.paths.results);
}

TEST_F(ResultFiles, ALongChosenPathIsUsedWholeAndAMissingFileSaysNoAccess) {
    // Full paths well past 79 characters: cut there they would name another
    // file.
    const std::string longName = std::string(90, 'r') + ".res";
    tree.Write(tree.paths.results + "/" + longName, "the long one\r\n");
    // A decoy with the name that a cut at 79 characters would give: a shortened path would open it
    // and show the wrong text instead of failing. This needs a results path below 78 characters,
    // so that the cut falls inside the run of r's.
    tree.Write((tree.paths.results + "/" + longName).substr(0, 79), "the cut one\r\n");
    s.backend.PushText(longName + "\r");
    ViewResultFile(s.app, tree.paths, editor);
    s.backend.PushText("gone.res\r");
    ViewResultFile(s.app, tree.paths, editor);
    auto windows = s.Windows();
    ASSERT_EQ(windows.size(), 2u);
    // Windows() lists the front window first, so the file opened first is at index 1 and the
    // missing one at index 0.
    EXPECT_EQ(windows[1]->title, "Viewing result file " + tree.paths.results + "/" + longName);
    const std::string gone = tree.paths.results + "/gone.res";
    EXPECT_EQ(windows[0]->title, "Viewing result file " + gone);
    auto rows = s.Screen();
    // Between the side frames there are 80 - 2 = 78 cells; "No access to " takes 13 of them and
    // leaves 65 for the path.
    EXPECT_TRUE(rows[1].starts_with("║No access to " + gone.substr(0, 65))) << rows[1];
    // Closing the front window shows the first one's own text again.
    windows[0]->Close();
    tv::FlushDeletedViews();
    EXPECT_TRUE(s.Screen()[1].starts_with("║the long one   "));
}

TEST_F(ResultFiles, AMissingOrMalformedAdvoptEndsTheProgram) {
    tree.Write(tree.paths.results + "/run.res", "x\r\n");
    // The options are read only after a file is chosen, so a valid choice is needed to reach the
    // bad fourth value.
    tree.Write(tree.paths.options + "/advopt", "0\r\n0\r\n0\r\nyes\r\n0\r\n");
    s.backend.PushText("run.res\r");
    EXPECT_EQ(kq::testing::RuntimeErrorOf([&] { ViewResultFile(s.app, tree.paths, editor); }),
              "Runtime error 106: invalid numeric format: advopt");
    std::filesystem::remove(tree.paths.options + "/advopt");
    // The call before used up its keys, so the choice has to be typed again.
    s.backend.PushText("run.res\r");
    EXPECT_EQ(kq::testing::RuntimeErrorNumberOf([&] { ViewResultFile(s.app, tree.paths, editor); }),
              2);
    std::filesystem::remove_all(tree.paths.results);
    // No keys are queued: opening the missing results folder fails before the dialog is run.
    EXPECT_EQ(kq::testing::RuntimeErrorNumberOf([&] { ViewResultFile(s.app, tree.paths, editor); }),
              3);
}

TEST_F(ResultFiles, TheReadmeIsShownTitledWithItsNameFromTheRoot) {
    tree.Write(tree.paths.root + "/readme.txt", "KQ 6.01\r\n");
    // Starts from another folder, so the check below shows that ViewTextFile itself made the root
    // current.
    kq::shell::LeaveCurrent(kq::dos::Folder::Open(tree.paths.database));
    ViewTextFile(s.app, tree.paths, "readme.txt");
    EXPECT_EQ(testing::CurrentFolder(), tree.paths.root);
    std::filesystem::remove(tree.paths.root + "/readme.txt");
    ViewTextFile(s.app, tree.paths, "readme.txt");
    auto windows = s.Windows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->title, "readme.txt");
    auto rows = s.Screen();
    EXPECT_TRUE(rows[0].find(" readme.txt ") != std::string::npos) << rows[0];
    EXPECT_TRUE(rows[1].starts_with("║No access to readme.txt file   ")) << rows[1];
    windows[0]->Close();
    tv::FlushDeletedViews();
    // The first window still shows its text although the file is gone, because its list holds the
    // lines read when it was opened.
    EXPECT_TRUE(s.Screen()[1].starts_with("║KQ 6.01   "));
}

}  // namespace
}  // namespace kq::shell
