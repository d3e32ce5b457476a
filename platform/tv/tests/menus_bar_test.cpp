// The menu bar and status line on any row: a bar on the bottom row opens
// its boxes upwards, Alt + letter opens an item or runs a bar command,
// status keys become commands, and F10 / Alt-X mean nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tv/backends/memory_backend.h"
#include "tv/menus/menu_view.h"
#include "tv/menus/status_line.h"
#include "tv/views/program.h"
#include "views_rows.h"

namespace tv {
namespace {

using testing::Rows;
using testing::SameRows;

// The front end's menu tree: Analyses, Check source and Dos, then `rest`.
TMenu ShellMenuWith(std::vector<TMenuItem> rest) {
    // Tildes enclose the hot letter; an entry without them, such as "Protein info", has none and
    // is reached with the arrows. The numbers are the commands that the tests expect in the log,
    // so a change here means a change in their lists.
    std::vector<TMenuItem> items{
        SubMenu("~A~nalyses",
                {MenuItem("~P~rotein analysis", 203), MenuItem("~A~mino acids analysis", 205),
                 MenuItem("~M~olar mass counter", 216), MenuLine(), MenuItem("Protein info", 215),
                 MenuItem("Edit list of site search", 217)}),
        MenuItem("~C~heck source", 206),
        SubMenu("~D~os", {MenuItem("Dos call", 204), MenuItem("Dos editor", 219)}),
    };
    // `rest` is passed by value, so its items can be moved out. They go behind the three fixed
    // ones, so whatever is passed last ends the bar, and the tests that wrap round with Left count
    // on that.
    for (TMenuItem& item : rest) items.push_back(std::move(item));
    return TMenu(std::move(items));
}

TMenu ShellMenu() {
    return ShellMenuWith({MenuItem("~Q~uit", cmQuit)});
}

// An application that logs (and clears) every command left to it.
class CommandLogApp : public TApplication {
  public:
    using TApplication::TApplication;
    // The base class goes first: it turns keys and clicks into commands and may use some up, so
    // the log gets what it leaves. Clearing the event then marks the command as dealt with.
    void HandleEvent(TEvent& e) override {
        TApplication::HandleEvent(e);
        if (e.what == evCommand) {
            log.push_back(e.message.command);
            ClearEvent(e);
        }
    }
    // The log is kept from one Run to the next, so a test that runs the loop again either clears
    // it or expects the earlier commands too.
    std::vector<std::uint16_t> log;
};

// Status line on the top row, menu bar on the top or bottom row; logs the
// commands it is given.
class ShellLikeApp : public CommandLogApp {
  public:
    // The flag has to be set before Init is called, because the two functions below read it. Init
    // can't be left to a base constructor: a virtual call made there would not reach these
    // overrides.
    ShellLikeApp(TBackend& b, bool barOnBottom) : CommandLogApp(b), barOnBottom_(barOnBottom) {}
    // With the bar on top there is no status line, so the two don't compete for row 0.
    std::unique_ptr<TView> InitStatusLine(TRect r) override {
        if (!barOnBottom_)
            return nullptr;
        // The lower edge of a TRect lies one past its last row, so this leaves a single row, the
        // top one.
        r.b.y = r.a.y + 1;
        // One definition for contexts 0 to 0xFFFF, so the same keys are served whatever view has
        // the focus.
        return std::make_unique<TStatusLine>(
            r,
            std::vector<TStatusDef>{StatusDef(0, 0xFFFF,
                                              {StatusItem("Help ~F1~", kbF1, 210),
                                               StatusItem("~V~iew results files", kbAltV, 212),
                                               StatusItem("~L~ist of site search", kbAltL, 214)})});
    }
    // Cuts the rectangle to one row at either end. On the 10-row screen of the fixture the bottom
    // bar gets 9 to 10, which is row 9.
    std::unique_ptr<TView> InitMenuBar(TRect r) override {
        if (barOnBottom_)
            r.a.y = r.b.y - 1;
        else
            r.b.y = r.a.y + 1;
        return std::make_unique<TMenuBar>(r, ShellMenu());
    }

  private:
    bool barOnBottom_;
};

// The backend is declared before the app that refers to it, so it is built first and destroyed
// last; swapping the two would break that. Init runs in the body, when both exist. The default
// argument gives plain MenuBarTest cases the bar on the bottom row.
class MenuBarTest : public ::testing::Test {
  protected:
    explicit MenuBarTest(bool bottom = true) : backend(44, 10), app(backend, bottom) { app.Init(); }
    TMemoryBackend backend;
    ShellLikeApp app;
};

TEST_F(MenuBarTest, ScreenShowsStatusLineOnTopAndMenuBarOnTheBottomRow) {
    // Draws without running the event loop, so this is the screen before any input.
    app.FlushScreen();
    EXPECT_TRUE(SameRows(backend.Rows(), Rows{
                                             " Help F1  View results files  List of site s",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "  Analyses  Check source  Dos  Quit         ",
                                         }));
    // Hot letters in red on light grey.
    EXPECT_EQ(backend.AttrRow(0).substr(0, 18), "707070707070747470");
    // Two hex digits stand for a cell. On row 0 the cells 6 and 7, "F1", have 74 among the 70s; on
    // row 9 it is cell 2, the A of Analyses.
    EXPECT_EQ(backend.AttrRow(9).substr(0, 10), "7070747070");
}

TEST_F(MenuBarTest, AltLetterOpensTheSubmenuUpwardsFromTheBottomRow) {
    // Alt-A opens the box with its first entry chosen, and Down moves to "Amino acids analysis".
    // Six entries and two frame rows make eight, which just fill rows 1 to 8 between the status
    // line and the bar.
    backend.PushAlt('a');
    backend.PushKey(kbDown);
    app.Run();  // the script ends with the box open: the last flush shows it
    EXPECT_TRUE(SameRows(backend.Rows(), Rows{
                                             " Help F1  View results files  List of site s",
                                             "┌──────────────────────────┐░░░░░░░░░░░░░░░░",
                                             "│ Protein analysis         │░░░░░░░░░░░░░░░░",
                                             "│ Amino acids analysis     │░░░░░░░░░░░░░░░░",
                                             "│ Molar mass counter       │░░░░░░░░░░░░░░░░",
                                             "├──────────────────────────┤░░░░░░░░░░░░░░░░",
                                             "│ Protein info             │░░░░░░░░░░░░░░░░",
                                             "│ Edit list of site search │░░░░░░░░░░░░░░░░",
                                             "└──────────────────────────┘░░░░░░░░░░░░░░░░",
                                             "  Analyses  Check source  Dos  Quit         ",
                                         }));
    // The open item on the bar and the chosen entry are highlighted.
    EXPECT_EQ(backend.AttrRow(9).substr(2, 22), "2024202020202020202070");
    // Cell 0 is the frame in 70; the highlight starts at cell 1 with 20, and the hot A in cell 2
    // keeps its own colour as 24.
    EXPECT_EQ(backend.AttrRow(3).substr(0, 10), "7020242020");
    // Opening a box and moving in it give no command; that takes a choice.
    EXPECT_TRUE(app.log.empty());
}

TEST(MenuBarResize, ABoxOpenAboveTheBottomBarFollowsItWhenTheScreenShrinks) {
    // The app is built here and not by the fixture, whose screen is fixed at 10 rows. With 14 rows
    // the bar is on row 13 and the box on rows 5 to 12.
    TMemoryBackend backend(44, 14);
    ShellLikeApp app(backend, true);
    app.Init();
    backend.PushAlt('a');
    // The new size comes while the box is open. The bar moves to row 9 and the box to rows 1 to 8,
    // which gives the same picture as opening it on a 10-row screen.
    backend.PushResize(44, 10);
    app.Run();  // the script ends with the box open
    EXPECT_TRUE(SameRows(backend.Rows(), Rows{
                                             " Help F1  View results files  List of site s",
                                             "┌──────────────────────────┐░░░░░░░░░░░░░░░░",
                                             "│ Protein analysis         │░░░░░░░░░░░░░░░░",
                                             "│ Amino acids analysis     │░░░░░░░░░░░░░░░░",
                                             "│ Molar mass counter       │░░░░░░░░░░░░░░░░",
                                             "├──────────────────────────┤░░░░░░░░░░░░░░░░",
                                             "│ Protein info             │░░░░░░░░░░░░░░░░",
                                             "│ Edit list of site search │░░░░░░░░░░░░░░░░",
                                             "└──────────────────────────┘░░░░░░░░░░░░░░░░",
                                             "  Analyses  Check source  Dos  Quit         ",
                                         }));
}

// One script of events and the commands it should leave in the log, in order; an empty list means
// that the keys have no effect there.
struct MenuCase {
    const char* name;
    std::vector<TEvent> script;
    std::vector<std::uint16_t> commands;
};

TEST_F(MenuBarTest, KeysChooseCommandsFromTheBarAndItsBoxes) {
    // These events are pushed ready-made, so the Alt state has to be given by hand; PushAlt and
    // PushKey work it out themselves.
    const TEvent altA = KeyEvent(kbAltA, 0, kbAltShift);
    // In the Analyses box Down goes from 203 to 205 to 216, and a third Down passes the line and
    // lands on 215. On the bar, Right from Analyses reaches Check source and the next Right
    // reaches Dos, whose second entry is 219. In the case with no box open, Alt-C first runs 206,
    // then cmMenu enters the bar at Analyses, so two Rights highlight Dos, Enter opens its box,
    // and Down with Enter picks 219.
    const MenuCase cases[] = {
        {"Alt-A Enter", {altA, KeyEvent(kbEnter)}, {203}},
        {"Alt-A Down Down Enter",
         {altA, KeyEvent(kbDown), KeyEvent(kbDown), KeyEvent(kbEnter)},
         {216}},
        {"Down skips the line",
         {altA, KeyEvent(kbDown), KeyEvent(kbDown), KeyEvent(kbDown), KeyEvent(kbEnter)},
         {215}},
        {"Up wraps to the last", {altA, KeyEvent(kbUp), KeyEvent(kbEnter)}, {217}},
        {"hot letter in the box", {altA, CharEvent(U'm')}, {216}},
        {"Right onto a bar command", {altA, KeyEvent(kbRight), KeyEvent(kbEnter)}, {206}},
        {"Left wraps to Quit", {altA, KeyEvent(kbLeft), KeyEvent(kbEnter)}, {cmQuit}},
        // Moving on with a box open passes over the bar command: the next
        // box opens at once.
        {"Right Right opens Dos",
         {altA, KeyEvent(kbRight), KeyEvent(kbRight), KeyEvent(kbDown), KeyEvent(kbEnter)},
         {219}},
        {"and Left Left back into Analyses",
         {altA, KeyEvent(kbRight), KeyEvent(kbRight), KeyEvent(kbLeft), KeyEvent(kbLeft),
          KeyEvent(kbDown), KeyEvent(kbEnter)},
         {205}},
        {"with no box open Right only highlights",
         {KeyEvent(kbAltC, 0, kbAltShift), CommandEvent(cmMenu), KeyEvent(kbRight),
          KeyEvent(kbRight), KeyEvent(kbEnter), KeyEvent(kbDown), KeyEvent(kbEnter)},
         {206, 219}},
        {"Alt-D in an open box", {altA, KeyEvent(kbAltD, 0, kbAltShift), KeyEvent(kbEnter)}, {204}},
        {"Esc closes", {altA, KeyEvent(kbEsc), KeyEvent(kbEnter)}, {}},
        {"Alt-C runs at once", {KeyEvent(kbAltC, 0, kbAltShift)}, {206}},
        {"F10 and Alt-X do nothing",
         {KeyEvent(kbF10), KeyEvent(kbAltX, 0, kbAltShift), KeyEvent(kbEnter)},
         {}},
        {"status keys",
         {KeyEvent(kbF1), KeyEvent(kbAltV, 0, kbAltShift), KeyEvent(kbAltL, 0, kbAltShift)},
         {210, 212, 214}},
    };
    for (const auto& c : cases) {
        // The cases share one app, so the log is emptied here, and a script has to leave the menu
        // closed for the next one.
        app.log.clear();
        for (const auto& e : c.script) backend.Push(e);
        app.Run();
        if (!app.log.empty() && app.log.back() == cmQuit)
            app.log.pop_back();  // the end of the script
        // A copy, because the case is const. The closing cmQuit is taken off here as it is off the
        // log, so the case that chooses Quit compares as empty; the next test looks at what Run
        // returns for it.
        std::vector<std::uint16_t> expected = c.commands;
        if (!expected.empty() && expected.back() == cmQuit)
            expected.pop_back();
        EXPECT_EQ(app.log, expected) << c.name;
    }
}

TEST_F(MenuBarTest, AltQRunsQuitOnTheBarAndEndsTheLoop) {
    backend.PushAlt('q');
    backend.PushAlt('c');
    // Run returns the command that ended it, and it stops at once: the second key is still in the
    // queue.
    EXPECT_EQ(app.Run(), cmQuit);
    EXPECT_EQ(backend.Pending(), 1u);  // Alt-C is left for later
}

TEST_F(MenuBarTest, TheMouseOpensAnItemAndChoosesAnEntry) {
    // "Dos" covers columns 26 to 28 of the bar, so 27 is inside it. A click is a press and a
    // release, and the box stays open after the release, ready for the next press.
    backend.PushClick({27, 9});      // " Dos " on the bar
    backend.PushMouseDown({28, 7});  // "Dos editor": the box stands on rows 5..8
    backend.PushMouseUp({28, 7});
    app.Run();
    // The box has two entries between its frame rows 5 and 8, so row 6 is "Dos call" and row 7,
    // the one pressed, is "Dos editor" with 219.
    EXPECT_EQ(app.log, (std::vector<std::uint16_t>{219}));
    app.log.clear();
    backend.PushClick({15, 9});  // " Check source "
    // Column 5 is inside "Help F1", which starts at column 1. The click gives the same 210 as the
    // F1 key.
    backend.PushClick({5, 0});   // "Help F1" on the status line
    app.Run();
    EXPECT_EQ(app.log, (std::vector<std::uint16_t>{206, 210}));
}

TEST_F(MenuBarTest, StatusKeysWorkWhileAWindowHasTheFocus) {
    // The desktop takes ownership of the window. With it inserted, the keys below must still
    // become commands, not end in the window.
    app.desktop->Insert(std::make_unique<TWindow>(TRect(2, 1, 30, 7), "Viewer", 1));
    backend.PushKey(kbF1);
    backend.PushAlt('v');
    app.Run();
    EXPECT_EQ(app.log, (std::vector<std::uint16_t>{210, 212}));
}

// TEST_F needs a fixture without constructor arguments, so this class exists to pass false for the
// bar on the bottom.
class TopMenuBarTest : public MenuBarTest {
  protected:
    TopMenuBarTest() : MenuBarTest(false) {}
};

TEST_F(TopMenuBarTest, ABarOnTheTopRowOpensItsBoxesDownwards) {
    // The box starts at column 24, two to the left of "Dos", so its entries line up under the word
    // on the bar. It takes rows 1 to 4, right below the bar.
    backend.PushAlt('d');
    app.Run();
    EXPECT_TRUE(SameRows(backend.Rows(), Rows{
                                             "  Analyses  Check source  Dos  Quit         ",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░┌────────────┐░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░│ Dos call   │░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░│ Dos editor │░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░└────────────┘░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                         }));
}

TEST(StatusLine, ShowsAndServesTheDefinitionOfTheFocusedViewsHelpContext) {
    TMemoryBackend backend(24, 3);
    // Two definitions with ranges that meet without a gap: contexts 0 to 9 get F2, those from 10
    // on get F3 and F4.
    struct App : TApplication {
        using TApplication::TApplication;
        std::unique_ptr<TView> InitStatusLine(TRect r) override {
            r.b.y = r.a.y + 1;
            return std::make_unique<TStatusLine>(
                r, std::vector<TStatusDef>{
                       StatusDef(0, 9, {StatusItem("~F2~ Save", kbF2, 300)}),
                       StatusDef(10, 0xFFFF,
                                 {StatusItem("~F3~ Open", kbF3, 301), StatusItem("", kbF4, 302)})});
        }
        // Logs what the base class leaves, as CommandLogApp does, but doesn't clear the event.
        void HandleEvent(TEvent& e) override {
            TApplication::HandleEvent(e);
            if (e.what == evCommand)
                log.push_back(e.message.command);
        }
        std::vector<std::uint16_t> log;
    } app(backend);
    app.Init();
    app.FlushScreen();
    // No window is there yet and the context falls in the first range. The row is filled with
    // blanks to the full 24 columns.
    EXPECT_EQ(backend.Row(0), " F2 Save                ");
    // Insert hands back a plain pointer to the window that the desktop now owns, so it is good for
    // as long as the window stays there.
    auto* w = app.desktop->Insert(std::make_unique<TWindow>(TRect(0, 0, 16, 2), "", 0));
    // The lowest number of the second range, so this checks the border between the two as well.
    // Nothing is redrawn by hand: the status line has to pick up the change while Run works
    // through the script.
    w->helpCtx = 10;
    backend.PushKey(kbF2);  // not in this context
    backend.PushKey(kbF3);
    backend.PushKey(kbF4);  // an item without text is a key only
    app.Run();
    EXPECT_EQ(backend.Row(0), " F3 Open                ");
    // F2 leaves no 300 in the log, since its definition isn't the one in force; F4 gives 302
    // although the row doesn't show it.
    EXPECT_EQ(app.log, (std::vector<std::uint16_t>{301, 302}));
}

// The whole tree of the front end, with every top-level item.
TMenu FullShellMenu() {
    // The hot letter of "About" is its b, as the A already opens Analyses. Six items in this order
    // need 51 columns, so they fit on a 60-column bar but not on one of 40.
    return ShellMenuWith({
        SubMenu("~O~ptions", {MenuItem("General Options", 207), MenuItem("Advanced Options", 218)}),
        SubMenu("A~b~out",
                {MenuItem("Install information", 209), MenuLine(), MenuItem("Readme", 211),
                 MenuItem("Help", 210), MenuItem("About the program", 208)}),
        MenuItem("~Q~uit", cmQuit),
    });
}

TEST(FullMenuBar, AHotLetterInsideAWordOpensItsBoxUpwardsAndTheLastEntryIsReachedByUp) {
    // "About" starts at column 40, so its box would start at 38 like the others, two to the left.
    // It is 23 columns wide and would end past column 60, so it moves one to the left, to 37.
    TMemoryBackend backend(60, 11);
    struct App : CommandLogApp {
        using CommandLogApp::CommandLogApp;
        std::unique_ptr<TView> InitMenuBar(TRect r) override {
            r.a.y = r.b.y - 1;
            return std::make_unique<TMenuBar>(r, FullShellMenu());
        }
    } app(backend);
    app.Init();
    backend.PushAlt('b');
    app.Run();
    EXPECT_TRUE(
        SameRows(backend.Rows(), Rows{
                                     "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                     "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                     "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                     "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░┌─────────────────────┐",
                                     "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░│ Install information │",
                                     "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░├─────────────────────┤",
                                     "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░│ Readme              │",
                                     "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░│ Help                │",
                                     "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░│ About the program   │",
                                     "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░└─────────────────────┘",
                                     "  Analyses  Check source  Dos  Options  About  Quit         ",
                                 }));
    // The box keeps within the screen's right edge; the hot letter b is lit.
    EXPECT_EQ(backend.AttrRow(10).substr(78, 10), "2020242020");
    EXPECT_TRUE(app.log.empty());
    // The box of the first run doesn't carry over, so Alt-B opens it afresh with its first entry
    // chosen. Up then wraps round to the last, 208; in Options the same keys give 218.
    backend.PushAlt('b');
    backend.PushKey(kbUp);
    backend.PushKey(kbEnter);
    backend.PushAlt('o');
    backend.PushKey(kbUp);
    backend.PushKey(kbEnter);
    app.Run();
    EXPECT_EQ(app.log, (std::vector<std::uint16_t>{208, 218}));
}

// At 40 columns the bar shows what fits and "»"; Right, Left, the hot
// letters and a click on a mark reach the rest, and the bar shows the
// selected item, "«" marking the items before the first shown.
TEST(NarrowMenuBar, ShowsWhatFitsWithAMarkAndReachesTheRest) {
    TMemoryBackend backend(40, 12);
    struct App : CommandLogApp {
        using CommandLogApp::CommandLogApp;
        std::unique_ptr<TView> InitMenuBar(TRect r) override {
            r.a.y = r.b.y - 1;
            return std::make_unique<TMenuBar>(r, FullShellMenu());
        }
    } app(backend);
    app.Init();
    // "Options" ends at column 37 and "About" would need 40 to 44, so the mark takes the last
    // column, 39.
    const std::string start = "  Analyses  Check source  Dos  Options »";
    // Dropping Analyses is enough to bring About in, but Quit would run one column past the edge,
    // so the right-hand mark stays.
    const std::string atAbout = "« Check source  Dos  Options  About    »";
    // Check source has to go as well before Quit fits. Nothing is left to the right, so the rest
    // of the 40 columns is blank and has no mark.
    const std::string atQuit = "« Dos  Options  About  Quit" + std::string(13, ' ');
    app.FlushScreen();
    EXPECT_EQ(backend.Row(11), start);

    struct Step {
        std::vector<std::uint16_t> keys;
        std::string bar;  // while the script's last key holds the bar open
    } steps[] = {
        {{kbRight, kbRight, kbRight}, start},                     // Options
        {{kbRight, kbRight, kbRight, kbRight}, atAbout},          // About
        {{kbRight, kbRight, kbRight, kbRight, kbRight}, atQuit},  // Quit
        {{kbLeft}, atQuit},                                       // Quit, round the end
        {{kbLeft, kbLeft}, atQuit},                               // About, still in view
        {{kbRight, kbRight, kbRight, kbRight, kbLeft}, atAbout},  // back from Quit to About
    };
    // Alt-A starts each step from Analyses. When the script runs out inside Run, the last flush
    // shows the bar still open, and that is the state compared first. The view moves just as far
    // as the selected item needs: after Left, Left it stays where Quit put it, because About is
    // already in sight.
    for (const Step& step : steps) {
        backend.PushAlt('a');
        for (auto key : step.keys) backend.PushKey(key);
        app.Run();
        EXPECT_EQ(backend.Row(11), step.bar) << step.keys.size();
        app.FlushScreen();  // closed, the bar shows its start again
        EXPECT_EQ(backend.Row(11), start);
    }
    // Chosen from the keyboard: About's entry by Right, Quit by its hot
    // letter, About's entry after a click on the mark.
    backend.PushAlt('a');
    // Four Rights go from Analyses to About and its box is open by then, so Up wraps to the last
    // entry, 208.
    for (int i = 0; i < 4; ++i) backend.PushKey(kbRight);
    backend.PushKey(kbUp);
    backend.PushKey(kbEnter);
    // Column 39 of the bottom row is the mark. The click selects About, the first item hidden
    // behind it, and the bar moves to show it.
    backend.PushClick({39, 11});
    app.Run();
    EXPECT_EQ(backend.Row(11), atAbout);
    // The bar went back to its start when the last Run ended, so the mark is clicked again. This
    // click just highlights About: the first Enter opens the box, Up goes to the last entry and
    // the second Enter chooses it. Had the click opened the box, the first Enter would have given
    // 209.
    backend.PushClick({39, 11});
    backend.PushKey(kbEnter);
    backend.PushKey(kbUp);
    backend.PushKey(kbEnter);
    app.Run();
    EXPECT_EQ(app.log, (std::vector<std::uint16_t>{208, 208}));
    // Quit isn't among the items shown at this point, yet its hot letter still runs it and ends
    // the loop.
    backend.PushAlt('q');
    EXPECT_EQ(app.Run(), cmQuit);
}

}  // namespace
}  // namespace tv
