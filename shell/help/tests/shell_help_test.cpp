/*
 * Runs ShowHelp on a scratch installation tree and a scripted screen, then checks the drawn cells,
 * the current folder and the keys left over. Keys are queued before the call, because the help
 * window opens, runs and closes inside it. Afterwards a pending count of 0 means that a window ran
 * and took the Esc, and 1 means that none opened. Each test writes the help file it needs, so the
 * fixture starts with none.
 */
#include "shell/help/shell_help.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../results/tests/install_tree.h"
#include "dos/folders.h"
#include "testing/runtime_error_of.h"

namespace kq::shell {
namespace {

using testing::AppScreen;
using testing::InstallTree;
using Rows = std::vector<std::string>;

// The count includes the descriptor the iterator itself holds on the folder. That one is there in
// each call, so only the difference between two counts means anything.
int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Braces mark cross-references and are not drawn: the first line shows as "See Keys or Files.".
// With the text starting at screen column 3, Keys begins at column 7 and Files at 15, the cells
// probed for colour below.
constexpr char kHelp[] =
    ".topic Contents 0\n"
    "See {Keys} or {Files}.\n"
    ".topic Keys\n"
    "F1 shows this help.\n"
    ".topic Files\n"
    "Files.\n";

// The help window, 50 x 18, stands centred on a 52 x 20 desktop at (1, 1).
struct ShellHelp : ::testing::Test {
    InstallTree tree;
    AppScreen s{52, 20};
    // Built from tree, so it must stay declared after it.
    std::string file = tree.paths.root + "/helpdos.hlp";
};

TEST_F(ShellHelp, TheContentsTopicShowsInTheShellsColours) {
    tree.Write(file, kHelp);
    s.backend.PushKey(tv::kbEsc);
    ShowHelp(s.app, tree.paths);
    EXPECT_EQ(s.backend.Pending(), 0u);
    const Rows rows = s.Shown(1, 1, 51, 4);
    EXPECT_EQ(rows, (Rows{"╔═[■]═════════════════ Help ═════════════════[↑]═╗",
                          "║ See Keys or Files.                             ▲",
                          "║                                                ■"}));
    // Slot 2 (active frame): white on cyan; 6 (text): black on cyan; 8 (the
    // selected cross-reference): yellow on blue; 7 (cross-reference):
    // yellow on cyan; 4 (scroll bar page): cyan on blue; 3 (icons): light
    // green on cyan.
    EXPECT_EQ(s.backend.CellAt(1, 1).attr, 0x3F);
    EXPECT_EQ(s.backend.CellAt(3, 2).attr, 0x30);
    // The high digit is the background and the low one the text: 0x1E is yellow (E) on blue (1).
    // The first reference is selected when the topic opens, so Keys has this colour and Files does
    // not.
    EXPECT_EQ(s.backend.CellAt(7, 2).attr, 0x1E);
    EXPECT_EQ(s.backend.CellAt(15, 2).attr, 0x3E);
    EXPECT_EQ(s.backend.CellAt(50, 5).attr, 0x13);
    EXPECT_EQ(s.backend.CellAt(4, 1).attr, 0x3A);
    EXPECT_TRUE(s.Windows().empty());
    EXPECT_EQ(testing::CurrentFolder(), tree.paths.root);
}

TEST_F(ShellHelp, TheWindowsPaletteMapsOntoTheStandardApplicationPalette) {
    TShellHelpWindow window(tv::THelpFile::FromText(kHelp), 0);
    const tv::TPalette& palette = window.GetPalette();
    // An assertion that stops the test, because the loop below reads up to slot 8. Slots count
    // from 1.
    ASSERT_EQ(palette.Size(), 8);
    std::vector<int> entries;
    for (int slot = 1; slot <= 8; ++slot) entries.push_back(palette[slot]);
    EXPECT_EQ(entries, (std::vector<int>{16, 17, 18, 19, 20, 47, 21, 13}));
}

// Unlike a missing file, one that does not parse still opens a window, so the Esc is needed to end
// the call.
TEST_F(ShellHelp, AFileThatDoesNotParseSaysNoHelpIsAvailable) {
    tree.Write(file, "this is not a help file\n");
    s.backend.PushKey(tv::kbEsc);
    ShowHelp(s.app, tree.paths);
    EXPECT_EQ(s.Shown(1, 2, 51, 3), (Rows{"║ No help available in this context.             ▲"}));
    EXPECT_EQ(kq::testing::ReadBytes(file), "this is not a help file\n");
}

TEST_F(ShellHelp, AMissingFileShowsNothingAndEveryUseLeavesNoDescriptorOpen) {
    const Rows before = s.Screen();
    // Starting in the database folder makes the later check on the root prove that ShowHelp moves
    // there itself, even with nothing to show.
    kq::shell::LeaveCurrent(kq::dos::Folder::Open(tree.paths.database));
    s.backend.PushKey(tv::kbEsc);  // not taken: no window runs
    ShowHelp(s.app, tree.paths);
    EXPECT_EQ(s.backend.Pending(), 1u);
    // Drops the untaken Esc; left in the queue, it would make the first count in the loop 1
    // instead of 0.
    s.backend.ClearScript();
    EXPECT_EQ(s.Screen(), before);
    EXPECT_EQ(testing::CurrentFolder(), tree.paths.root);

    tree.Write(file, kHelp);
    // Taken just before the loop, so one descriptor left open per run would show as 50 more.
    const int open = OpenDescriptors();
    for (int i = 0; i < 50; ++i) {
        s.backend.PushKey(tv::kbEsc);
        ShowHelp(s.app, tree.paths);
        ASSERT_EQ(s.backend.Pending(), 0u);
    }
    EXPECT_EQ(OpenDescriptors(), open);
    // The file is read anew each time.
    tree.Write(file, ".topic Other 0\nChanged.\n");
    s.backend.PushKey(tv::kbEsc);
    ShowHelp(s.app, tree.paths);
    EXPECT_EQ(s.Shown(1, 2, 20, 3), (Rows{"║ Changed.         "}));
}

TEST_F(ShellHelp, AHelpFileThatIsAPipeOrAFolderShowsNothingAndNeverWaits) {
    const Rows before = s.Screen();
    // Opening a pipe for reading normally blocks until a writer comes, and here none does.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    alarm(10);  // a reader stuck waiting for a writer ends the test instead of hanging it
    s.backend.PushKey(tv::kbEsc);  // not taken: no window runs
    ShowHelp(s.app, tree.paths);
    // Cancels the alarm, which would otherwise end the whole test program later.
    alarm(0);
    EXPECT_EQ(s.backend.Pending(), 1u);
    s.backend.ClearScript();
    EXPECT_EQ(s.Screen(), before);
    // The pipe has to go before a folder can take the same name.
    std::filesystem::remove(file);

    std::filesystem::create_directory(file);
    s.backend.PushKey(tv::kbEsc);
    ShowHelp(s.app, tree.paths);
    EXPECT_EQ(s.backend.Pending(), 1u);
    EXPECT_EQ(testing::CurrentFolder(), tree.paths.root);
}

TEST_F(ShellHelp, OnASmallDesktopTheWindowTakesTheDesktopsSize) {
    // A second screen of its own size: 40 x 10 is below 50 x 18 both ways, so the window is cut to
    // fill it.
    AppScreen small(40, 10);
    tree.Write(file, kHelp);
    small.backend.PushKey(tv::kbEsc);
    ShowHelp(small.app, tree.paths);
    const Rows rows = small.Shown(0, 0, 40, 10);
    EXPECT_EQ(rows[0], "╔═[■]════════════ Help ════════════[↕]═╗");
    EXPECT_EQ(rows[1], "║ See Keys or Files.                   ▲");
    EXPECT_EQ(rows[9], "╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►═╝");
}

// A missing root is fatal, while a missing help file in an existing root is passed over in
// silence.
TEST_F(ShellHelp, AMissingInstallationRootEndsTheProgram) {
    const kq::InstallPaths gone = kq::MakeInstallPaths(tree.paths.root + "/gone");
    EXPECT_EQ(kq::testing::RuntimeErrorOf([&] { ShowHelp(s.app, gone); }),
              "Runtime error 3: path not found: " + gone.root);
}

}  // namespace
}  // namespace kq::shell
