// TShellApp: the status line and the menu bar with every item, the keys
// that do nothing, the dispatch and the folder each command leaves current.
#include "shell/app/shell_app.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dos/folders.h"
#include "shell/app/commands.h"
#include "shell/app/tests/install_fixture.h"
#include "shell/children/run_child.h"
#include "testing/scoped_env.h"
#include "tv/menus/menu_view.h"
#include "tv/menus/status_line.h"

namespace kq::shell {
namespace {

using kq::testing::ScopedEnv;
using testing::InstallTree;
using testing::Pump;

// The members are declared in the order they must be built: the tree first, because the
// environment values and the startup scan take their paths from it, and the app last, because it
// is given the backend. Destruction runs the other way, so the folders and the backend outlive the
// app.
struct ShellFixture {
    ShellFixture()
        : comspec("COMSPEC", tree.paths.root + "/fakeshell"),
          visual("VISUAL", tree.paths.root + "/fakeeditor"),
          backend(80, 25),
          app(backend, RunStartupScan(tree.paths)) {
        // The fakes go in after the startup scan has run in the initialiser list, but before a
        // test can push a command that starts a child.
        tree.FakeChildPrograms();
        app.Init();
    }
    // An empty result means that no fake child wrote its record, which is how the tests tell that
    // nothing was started.
    std::string Record() const {
        return std::filesystem::exists(tree.Record()) ? InstallTree::Read(tree.Record()) : "";
    }
    InstallTree tree;
    ScopedEnv comspec;
    ScopedEnv visual;
    tv::TMemoryBackend backend;
    TShellApp app;
};

TEST(ShellApp, StatusLineOnTheTopRowAndMenuBarOnTheBottomRow) {
    ShellFixture f;
    f.app.FlushScreen();
    // The text takes 49 columns and the 31 blanks fill the row to 80, so leftovers to the right
    // would fail too.
    EXPECT_EQ(f.backend.Row(0),
              " Help F1  View results files  List of site search" + std::string(31, ' '));
    EXPECT_EQ(f.backend.Row(24),
              "  Analyses  Check source  Dos  Options  About  Quit" + std::string(29, ' '));
    // The lower right corner is exclusive: the desktop covers rows 1 to 23 and leaves rows 0 and
    // 24 to the two bars.
    EXPECT_EQ(f.app.desktop->GetBounds(), tv::TRect(0, 1, 80, 24));
}

TEST(ShellApp, MenuTreeHasEveryItemWithItsCommand) {
    ShellFixture f;
    auto* bar = dynamic_cast<tv::TMenuBar*>(f.app.menuBar);
    ASSERT_NE(bar, nullptr);
    std::string tree;
    // Flattens the menu into one string, so a single comparison checks names, commands and order.
    // A submenu shows no command and its entries end in ";", with "-" for a separator: Dos becomes
    // "~D~os|Dos call=204;Dos editor=219;".
    for (const tv::TMenuItem& item : bar->menu.items) {
        tree += item.name + (item.isSubMenu ? "" : "=" + std::to_string(item.command)) + "|";
        for (const tv::TMenuItem& sub : item.items)
            tree += (sub.IsSeparator() ? std::string("-")
                                       : sub.name + "=" + std::to_string(sub.command)) +
                    ";";
        EXPECT_EQ(item.keyCode, tv::kbNoKey);
        EXPECT_EQ(item.helpCtx, tv::hcNoContext);
        EXPECT_TRUE(item.param.empty());
    }
    EXPECT_EQ(tree,
              "~A~nalyses|~P~rotein analysis=203;~A~mino acids analysis=205;~M~olar mass "
              "counter=216;-;Protein info=215;Edit list of site search=217;"
              "~C~heck source=206|~D~os|Dos call=204;Dos editor=219;"
              "~O~ptions|General Options=207;Advanced Options=218;"
              "A~b~out|Install information=209;-;Readme=211;Help=210;About the program=208;"
              "~Q~uit=1|");
    auto* status = dynamic_cast<tv::TStatusLine*>(f.app.statusLine);
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->defs.size(), 1U);
    // The one definition spans the whole 16-bit range of help contexts, so the status line stays
    // the same whichever view has the focus.
    EXPECT_EQ(status->defs[0].min, 0);
    EXPECT_EQ(status->defs[0].max, 0xFFFF);
    const auto& items = status->defs[0].items;
    ASSERT_EQ(items.size(), 4U);
    EXPECT_EQ(items[0].text, "Help ~F1~");
    EXPECT_EQ(items[0].keyCode, 0x3B00);
    EXPECT_EQ(items[0].command, 210);
    EXPECT_EQ(items[1].text, "~V~iew results files");
    EXPECT_EQ(items[1].keyCode, 0x2F00);
    EXPECT_EQ(items[1].command, 212);
    EXPECT_EQ(items[2].text, "~L~ist of site search");
    EXPECT_EQ(items[2].keyCode, 0x2600);
    EXPECT_EQ(items[2].command, 214);
    // An unshown key: Alt-F3 closes the focused window.
    EXPECT_EQ(items[3].text, "");
    EXPECT_EQ(items[3].keyCode, 0x6A00);
    EXPECT_EQ(items[3].command, tv::cmClose);
}

TEST(ShellApp, F10AltXAndCommand213DoNothingAltQEndsTheLoop) {
    ShellFixture f;
    f.app.FlushScreen();
    // The whole screen is kept, so a menu or a box opened by one of the three events would show up
    // as a difference.
    const auto before = f.backend.Rows();
    f.backend.PushKey(tv::kbF10);
    f.backend.PushAlt('x');
    f.backend.PushCommand(cmSetDefaults);
    Pump(f.app);
    f.app.FlushScreen();
    EXPECT_EQ(f.backend.Rows(), before);
    f.backend.PushAlt('q');
    // If the loop ran on past Alt-Q, this command would start the fake engine and leave a record,
    // which the last check would catch.
    f.backend.PushCommand(cmRunProtein);  // never reached
    EXPECT_EQ(f.app.Run(), tv::cmQuit);
    EXPECT_EQ(f.Record(), "");
}

TEST(ShellApp, AltCStartsTheSourceCheckAtOnceFromTheRoot) {
    ShellFixture f;
    // Starting outside the root makes the recorded folder meaningful: the root can appear there
    // only because RunEngine changed to it before the start.
    kq::dos::ChangeDir(f.tree.paths.utils);
    f.backend.PushAlt('c');
    Pump(f.app);
    // The fake engine writes its folder and then its argument, here the mode 3 that selects the
    // source check.
    EXPECT_EQ(f.Record(), f.tree.paths.root + "\n3\n");
    // One child run gives the screen away once and takes it back once.
    EXPECT_EQ(f.backend.Suspends(), 1);
    EXPECT_EQ(f.backend.Resumes(), 1);
}

TEST(ShellApp, EachCommandLeavesItsFolderCurrent) {
    struct Case {
        std::uint16_t command;
        // A pointer to member, because the real paths differ with the tree and are known only once
        // the case's own fixture exists.
        std::string InstallPaths::*folder;  // nullptr: unchanged (utils)
        const char* record;                 // what the child recorded, "" none; % is the folder
    } cases[] = {
        {cmRunProtein, &InstallPaths::root, "%root\n1\n"},
        {cmRunAminoAcids, &InstallPaths::root, "%root\n2\n"},
        {cmRunCheckSource, &InstallPaths::root, "%root\n3\n"},
        {cmShell, nullptr, "%utils\n"},
        {cmDosEditor, &InstallPaths::root, "%utils\n"},
        {cmEditSiteList, &InstallPaths::root, "%database\nrslist\n"},
        {cmGeneralOptions, &InstallPaths::options, ""},
        {cmAdvancedOptions, &InstallPaths::options, ""},
        {cmViewResults, &InstallPaths::results, ""},
        {cmReadme, &InstallPaths::root, ""},
        {cmShowHelp, &InstallPaths::root, ""},
        {cmSiteLists, &InstallPaths::database, ""},
        {cmProteinInfo, &InstallPaths::root, ""},
        {cmMolarMass, &InstallPaths::database, ""},
        {cmAbout, nullptr, ""},
        {cmInstallInfo, nullptr, ""},
        {cmSetDefaults, nullptr, ""},
    };
    for (const Case& c : cases) {
        // A new fixture for each case gives it its own tree, so a record or an open window from
        // the case before can't leak in.
        ShellFixture f;
        kq::dos::ChangeDir(f.tree.paths.utils);
        f.backend.PushCommand(c.command);
        Pump(f.app);
        const std::string expected = c.folder ? f.tree.paths.*c.folder : f.tree.paths.utils;
        EXPECT_EQ(testing::CurrentFolder(), expected) << c.command;
        std::string record = c.record;
        // Puts the real path in place of the marker: "%database\nrslist\n" becomes the database
        // folder, a line end and "rslist". Records without a marker pass through unchanged.
        for (auto [name, folder] :
             {std::pair{"%root", &InstallPaths::root}, std::pair{"%utils", &InstallPaths::utils},
              std::pair{"%database", &InstallPaths::database}}) {
            const std::size_t at = record.find(name);
            if (at != std::string::npos)
                record.replace(at, std::string(name).size(), f.tree.paths.*folder);
        }
        EXPECT_EQ(f.Record(), record) << c.command;
    }
}

TEST(ShellApp, ReadmeOpensAViewerWindowTitledWithItsName) {
    ShellFixture f;
    InstallTree::Write(f.tree.paths.root + "/readme.txt", "KQ readme\r\n");
    f.backend.PushCommand(cmReadme);
    Pump(f.app);
    EXPECT_EQ(f.app.FileToShow, "readme.txt");
    f.app.FlushScreen();
    // The desktop begins at row 1, so that row holds the window's frame with the title, and row 2
    // the first line of the file.
    EXPECT_NE(f.backend.Row(1).find("readme.txt"), std::string::npos) << f.backend.Dump();
    EXPECT_NE(f.backend.Row(2).find("KQ readme"), std::string::npos) << f.backend.Dump();
}

// The titles of the desktop's windows, front first.
std::vector<std::string> WindowTitles(const tv::TDesktop& desktop) {
    std::vector<std::string> titles;
    // The frontmost view is last in Children(), hence the reverse walk. The cast skips children
    // that aren't windows.
    for (auto it = desktop.Children().rbegin(); it != desktop.Children().rend(); ++it)
        if (auto* w = dynamic_cast<const tv::TWindow*>(*it))
            titles.push_back(w->title);
    return titles;
}

TEST(ShellApp, AltF3ClosesTheFocusedWindow) {
    ShellFixture f;
    InstallTree::Write(f.tree.paths.root + "/readme.txt", "KQ readme\r\n");
    InstallTree::Write(f.tree.paths.root + "/info.txt", "KQ info\r\n");
    f.backend.PushCommand(cmReadme);
    f.backend.PushCommand(cmProteinInfo);
    // The same command again opens a second window instead of raising the first, so the title list
    // holds "readme.txt" twice.
    f.backend.PushCommand(cmReadme);
    Pump(f.app);
    using Titles = std::vector<std::string>;
    EXPECT_EQ(WindowTitles(*f.app.desktop), (Titles{"readme.txt", "Protein info", "readme.txt"}));
    f.backend.PushKey(tv::kbAltF3);
    Pump(f.app);
    EXPECT_EQ(WindowTitles(*f.app.desktop), (Titles{"Protein info", "readme.txt"}));
    f.backend.PushKey(tv::kbAltF3);
    f.backend.PushKey(tv::kbAltF3);
    Pump(f.app);
    EXPECT_EQ(WindowTitles(*f.app.desktop), Titles{});
    // With no window open the key does nothing; the program goes on, and
    // the status line shows no item for it.
    f.backend.PushKey(tv::kbAltF3);
    f.backend.PushCommand(cmReadme);
    Pump(f.app);
    EXPECT_EQ(WindowTitles(*f.app.desktop), Titles{"readme.txt"});
    EXPECT_EQ(f.backend.Row(0),
              " Help F1  View results files  List of site search" + std::string(31, ' '));
}

TEST(ShellApp, ClosingBoxIsAButtonlessWarningThatEnterDoesNotClose) {
    ShellFixture f;
    f.backend.PushKey(tv::kbEnter);
    ShowClosingBox();
    EXPECT_EQ(f.backend.Pending(),
              0U);  // Enter was taken and did nothing; the script's end closed it
    // The box is 40 columns by 9 rows and centred on the 80 by 25 screen: (80 - 40) / 2 = 20 and
    // (25 - 9) / 2 = 8.
    EXPECT_TRUE(testing::SameRows(testing::Shown(f.backend, 20, 8, 60, 17),
                                  {
                                      "╔═[■]══════════ Warning ═══════════════╗",
                                      "║                                      ║",
                                      "║  KQ V6.01 program will now stop its  ║",
                                      "║               execution              ║",
                                      "║                                      ║",
                                      "║                                      ║",
                                      "║                                      ║",
                                      "║                                      ║",
                                      "╚══════════════════════════════════════╝",
                                  }));
    f.backend.PushKey(tv::kbEsc);
    f.backend.PushKey(tv::kbF1);  // stays in the script: Esc ended the box
    ShowClosingBox();
    EXPECT_EQ(f.backend.Pending(), 1U);
}

}  // namespace
}  // namespace kq::shell

namespace kq::shell {
namespace {

TEST(ShellApp, ResizesKeepTheStatusLineOnTopAndTheMenuBarOnTheBottomRow) {
    ShellFixture f;
    // From 80 by 25 the screen first grows both ways, then loses height alone, then width alone.
    // Opening and closing a menu at each size makes the bar work between the resizes.
    for (auto [w, h] : {std::pair{100, 30}, {100, 20}, {60, 20}}) {
        f.backend.PushResize(w, h);
        f.backend.PushAlt('a');
        f.backend.PushKey(tv::kbEsc);
    }
    f.backend.PushAlt('a');
    Pump(f.app);  // the script ends with the box open: the last picture shows it
    // The last size is 60 by 20: 49 columns of text and 11 blanks here, and 51 and 9 on row 19,
    // the new bottom row.
    EXPECT_EQ(f.backend.Row(0),
              " Help F1  View results files  List of site search" + std::string(11, ' '));
    EXPECT_EQ(f.backend.Row(19),
              "  Analyses  Check source  Dos  Options  About  Quit" + std::string(9, ' '));
    // The box has six entries and two frame rows, so above the bar on row 19 it covers rows 11 to
    // 18 and its first entry is on row 12. The length is counted in bytes, as the frame characters
    // take several each in UTF-8.
    EXPECT_EQ(f.backend.Row(12).substr(0, std::string("│ Protein analysis         │").size()),
              "│ Protein analysis         │");
}

}  // namespace
}  // namespace kq::shell
