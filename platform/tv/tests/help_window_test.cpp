/*
 * Drives the help window on an in-memory screen and checks both the picture and the viewer's
 * state. Help text is parsed, wrapped in a window and put on the desktop; keys and clicks are then
 * queued in the backend and handled by the application before anything is compared. Most tests
 * keep the window on the desktop, while one runs it modally and looks at what remains in the input
 * queue. The expected topic numbers, link numbers and click positions all depend on the sample
 * text and the screen size, so a change to either must be carried through the tests.
 */
#include "tv/help/help_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render_rows.h"
#include "tv/backends/memory_backend.h"
#include "tv/views/program.h"

namespace tv {
namespace {

using Picture = std::vector<std::string>;

// Topic indices are Contents 0, Keys 1 and Files 2. Contents has links 0 "the keys", 1 "Files" and
// 2 "Keys" in the table; Keys has one link and Files none. Files also has no context number, so it
// is reached by a link.
constexpr char kHelp[] =
    ".topic Contents 0\n"
    "Welcome. See {the keys:Keys} or {Files}.\n"
    "\n"
    "  {Keys} in a table\n"
    ".topic Keys 5\n"
    "Tab moves on. Back to {Contents}.\n"
    ".topic Files\n"
    "Files.\n";

// A 52 x 20 screen: the desktop covers it, so the 50 x 18 help window
// stands centred at (1, 1).
class HelpWindowTest : public ::testing::Test, public testing::TAppScreen<> {
  protected:
    HelpWindowTest() : TAppScreen(52, 20) {}

    // The desktop takes over the window, and the pointer returned is only borrowed: it must not be
    // used once the window has been closed and FlushDeletedViews has run.
    THelpWindow* Open(std::unique_ptr<THelpWindow> w) { return app.desktop->Insert(std::move(w)); }
    THelpWindow* Open(std::string_view text, std::uint16_t context) {
        return Open(std::make_unique<THelpWindow>(THelpFile::FromText(text), context));
    }
};

// Holds characters but no colours, so it matches whichever link is selected. The selection has to
// be checked through SelectedRef.
const Picture kContents = {
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
    "░╔═[■]═════════════════ Help ═════════════════[↑]═╗░",
    "░║ Welcome. See the keys or Files.                ▲░",
    "░║                                                ■░",
    "░║   Keys in a table                              ▒░",
    "░║                                                ▒░",
    "░║                                                ▒░",
    "░║                                                ▒░",
    "░║                                                ▒░",
    "░║                                                ▒░",
    "░║                                                ▒░",
    "░║                                                ▒░",
    "░║                                                ▒░",
    "░║                                                ▒░",
    "░║                                                ▒░",
    "░║                                                ▒░",
    "░║                                                ▒░",
    "░║                                                ▼░",
    "░╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►═╝░",
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
};

// These are the first text row of their topics, found at index 2 of the screen: below one desktop
// row and the window's frame.
constexpr char kKeysRow[] = "░║ Tab moves on. Back to Contents.                ▲░";
constexpr char kFilesRow[] = "░║ Files.                                         ▲░";

TEST_F(HelpWindowTest, OpensCentredOnTheTopicOfTheContext) {
    auto* w = Open(kHelp, 0);
    EXPECT_EQ(w->GetBounds(), TRect(1, 1, 51, 19));
    EXPECT_EQ(Screen(), kContents);
    // The first link is selected on opening, so Enter can follow it without a Tab before it.
    EXPECT_EQ(w->viewer->SelectedRef(), 0);
}

TEST_F(HelpWindowTest, ContextsMissingTopicsAndFilesThatDoNotParse) {
    const std::string noHelp = "░║ No help available in this context.             ▲░";
    // The cases go down the order of choice: the topic with the context asked for, then the one
    // with context 0, then the first topic. Text that is empty or does not parse leaves no topics,
    // and the window still opens, with a message in place of a topic.
    struct Case {
        const char* text;
        std::uint16_t context;
        std::string row;
    } cases[] = {
        {kHelp, 5, kKeysRow},
        {kHelp, 9, kContents[2]},  // no topic 9: the topic of context 0
        {".topic A 3\nFirst.\n.topic B 4\nx\n", 7,
         "░║ First.                                         ▲░"},
        {"", 0, noHelp},
        {".topic A\nsee {Nowhere}\n", 0, noHelp},
        {"\x01\x02 not a help file", 0, noHelp},
    };
    for (const auto& c : cases) {
        auto* w = Open(c.text, c.context);
        EXPECT_EQ(Screen()[2], c.row) << c.text;
        // Closing and flushing gives the next case an empty desktop. After the flush w no longer
        // points to a window.
        w->Close();
        FlushDeletedViews();
    }

    auto missing = std::make_unique<TDosStream>("/nonexistent/helpdos.hlp", stOpenRead);
    // The status is read here because the move below leaves this pointer null.
    EXPECT_NE(missing->status, stOk);
    Open(std::make_unique<THelpWindow>(std::make_unique<THelpFile>(std::move(missing)), 0));
    EXPECT_EQ(Screen()[2], noHelp);
}

TEST_F(HelpWindowTest, TabShiftTabAndEnterFollowCrossReferences) {
    auto* w = Open(kHelp, 0);
    THelpViewer* v = w->viewer;
    // The steps build on each other: each starts from the topic and selection the one before left
    // behind. A selection of -1 means that the topic has no links, and there Tab and Enter change
    // nothing.
    struct Step {
        std::uint16_t key;
        int topic, selected;
    } steps[] = {
        {kbTab, 0, 1},      {kbTab, 0, 2},    {kbTab, 0, 0},  // wraps round
        {kbShiftTab, 0, 2}, {kbEnter, 1, 0},                  // "Keys" in the table
        {kbEnter, 0, 0},                                      // back to Contents
        {kbTab, 0, 1},      {kbEnter, 2, -1},                 // Files: no references
        {kbTab, 2, -1},     {kbEnter, 2, -1},
    };
    for (const auto& s : steps) {
        Keys({s.key});
        EXPECT_EQ(v->Topic(), s.topic) << s.key;
        EXPECT_EQ(v->SelectedRef(), s.selected) << s.key;
    }
    EXPECT_EQ(Screen()[2], kFilesRow);
}

TEST_F(HelpWindowTest, AltF1AndBackspaceGoBackStepByStep) {
    auto* w = Open(kHelp, 0);
    THelpViewer* v = w->viewer;
    // Alt-F1 and Backspace take steps from the same history. A step back restores the link that
    // was selected when the topic was left, while following a link selects the new topic's first
    // one. Before the three steps back the history holds Contents with link 2, Keys with link 0
    // and Contents with link 0, and they come back in reverse order.
    struct Step {
        std::uint16_t key;
        int topic, selected;
    } steps[] = {
        {kbTab, 0, 1},   {kbEnter, 2, -1},                   // to Files
        {kbBack, 0, 1},                                      // back, "Files" selected again
        {kbAltF1, 0, 1},                                     // nothing further back
        {kbTab, 0, 2},   {kbEnter, 1, 0},  {kbEnter, 0, 0},  // Keys, then Contents
        {kbEnter, 1, 0},                                     // Keys again
        {kbAltF1, 0, 0}, {kbBack, 1, 0},   {kbAltF1, 0, 2},  // three steps back
        {kbBack, 0, 2},
    };
    for (const auto& s : steps) {
        Keys({s.key});
        EXPECT_EQ(v->Topic(), s.topic) << s.key;
        EXPECT_EQ(v->SelectedRef(), s.selected) << s.key;
    }
    // Same picture as on opening, although link 2 is now selected.
    EXPECT_EQ(Screen(), kContents);
}

TEST_F(HelpWindowTest, GoingBackRestoresTheScrollAndKeepsTheLastSteps) {
    std::string text = ".topic Long\n";
    // Thirty literal rows and the last line make 31. The page shows 16, so the bottom position is
    // 15.
    for (int i = 1; i <= 30; ++i) text += "  row " + std::to_string(i) + "\n";
    text += "Last {Long}.\n";
    auto* w = Open(text, 0);
    THelpViewer* v = w->viewer;
    Keys({kbTab});  // the reference on the last row scrolls into view
    EXPECT_EQ(v->delta.y, 31 - 16);
    // Enter stores the position at the bottom and shows the same topic from its top; Tab then
    // scrolls down to its only link again. Four rounds more than the history can hold show that
    // its depth stops at kHistorySize.
    for (int i = 0; i < THelpViewer::kHistorySize + 4; ++i) {
        Keys({kbEnter});  // the topic again, from its top
        EXPECT_EQ(v->delta.y, 0);
        Keys({kbTab});
    }
    EXPECT_EQ(v->HistoryDepth(), THelpViewer::kHistorySize);
    for (int i = 0; i < THelpViewer::kHistorySize; ++i) {
        Keys({kbBack});
        // Each stored step was taken at the bottom, so each step back must return there and not to
        // the top.
        EXPECT_EQ(v->delta.y, 31 - 16) << i;
    }
    EXPECT_EQ(v->HistoryDepth(), 0);
    // With the history used up, going back reports false and leaves the view as it was.
    EXPECT_FALSE(v->GoBack());
    EXPECT_EQ(Screen()[17], "░║ Last Long.                                     ▼░");
}

TEST_F(HelpWindowTest, WideCharactersTakeTwoCellsInTheLayout) {
    std::string a;
    // Thirty characters of two cells take 60 cells. The first row holds 23 of them in its 46
    // cells, and the other seven go to the next row ahead of the link.
    for (int i = 0; i < 30; ++i) a += "あ";
    auto* w = Open(".topic Start 0\n" + a + " {見出し:Keys}\n.topic Keys\nx\n", 0);
    std::string row1 = "░║ ";
    for (int i = 0; i < 23; ++i) row1 += "あ";  // 46 cells: the text's width
    const auto rows = Screen();
    EXPECT_EQ(rows[2], row1 + " ▲░");
    EXPECT_EQ(rows[3], "░║ あああああああ 見出し                          ■░");
    // The cross-reference is coloured over its six cells, and a click on
    // its last one follows it.
    const TAttr selected = w->viewer->MapColor(3);
    // The text starts at x = 3. Seven wide characters fill 3 to 16, the blank is at 17 and the
    // three characters of the link cover 18 to 23. Counting characters instead of cells would end
    // the colour at 20.
    for (int x = 18; x < 24; ++x) EXPECT_EQ(backend.CellAt(x, 3).attr, selected) << x;
    EXPECT_NE(backend.CellAt(17, 3).attr, selected);
    EXPECT_NE(backend.CellAt(24, 3).attr, selected);
    // The click lands on the right half of the last character, so hits must be measured in cells
    // as well.
    backend.PushClick({23, 3});
    Pump();
    EXPECT_EQ(w->viewer->Topic(), 1);
}

TEST_F(HelpWindowTest, AClickOnACrossReferenceFollowsIt) {
    auto* w = Open(kHelp, 0);
    // On this row "the keys" covers x = 16 to 23 and "Files" 28 to 32. So 12 lies outside both
    // links and 30 inside the second.
    backend.PushClick({12, 2});  // a blank before "the keys": nothing
    Pump();
    EXPECT_EQ(w->viewer->Topic(), 0);
    backend.PushClick({30, 2});  // inside "Files"
    Pump();
    EXPECT_EQ(w->viewer->Topic(), 2);
    EXPECT_EQ(Screen()[2], kFilesRow);
}

TEST_F(HelpWindowTest, LongTopicsWrapScrollAndBringTheSelectionIntoView) {
    std::string text = ".topic Long\n";
    text += "This paragraph is long enough to be wrapped at a blank into a second row.\n";
    for (int i = 1; i <= 20; ++i) text += "  row " + std::to_string(i) + "\n";
    text += "Last {Long}.\n";
    auto* w = Open(text, 0);
    auto rows = Screen();
    // The words up to "at" are exactly 46 characters and fill the text width to its last cell.
    EXPECT_EQ(rows[2], "░║ This paragraph is long enough to be wrapped at ▲░");
    EXPECT_EQ(rows[3], "░║ a blank into a second row.                     ■░");
    // The only cross-reference is on the last row (23 rows in all): it is
    // selected, and Tab scrolls it into view at the bottom.
    Keys({kbTab});
    // Two wrapped rows, twenty literal ones and the last line give 23 rows, of which 16 fit. The
    // top row shown is then layout row 7, counted from 0, which is "row 6".
    EXPECT_EQ(w->viewer->delta.y, 23 - 16);
    rows = Screen();
    EXPECT_EQ(rows[2], "░║   row 6                                        ▲░");
    EXPECT_EQ(rows[17], "░║ Last Long.                                     ▼░");
    Keys({kbCtrlPgUp});
    EXPECT_EQ(w->viewer->delta.y, 0);
    Keys({kbPgDn, kbDown});
    EXPECT_EQ(w->viewer->delta.y, 7);  // 15 clamped at the last page
}

TEST_F(HelpWindowTest, ResizingWrapsTheTextAgain) {
    auto* w = Open(kHelp, 0);
    Keys({kbTab});
    // "Welcome. See the" would fit in 16 exactly, but "the keys" is one link and moves down whole.
    // "Files." then needs a third row, as "the keys or Files." is 18 long.
    w->Locate(TRect(1, 1, 21, 8));  // an interior 18 wide: text wrapped at 16
    EXPECT_EQ(w->viewer->size, (TPoint{18, 5}));
    auto rows = Screen();
    EXPECT_EQ(rows[2], "░║ Welcome. See     ▲░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(rows[3], "░║ the keys or      ■░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(rows[4], "░║ Files.           ▒░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    // The selection is kept by link number, so it survives the new layout although the link now
    // stands on another row.
    EXPECT_EQ(w->viewer->SelectedRef(), 1);  // still "Files"
}

TEST_F(HelpWindowTest, EscAndTheCloseIconEndTheModalRun) {
    auto w = std::make_unique<THelpWindow>(THelpFile::FromText(kHelp), 0);
    backend.PushKey(kbTab);
    backend.PushKey(kbEsc);
    backend.PushKey(kbTab);  // after the run: not the window's
    // The window is passed by reference and stays with the test, which is why it can be inspected
    // afterwards and run a second time.
    EXPECT_EQ(app.desktop->ExecView(*w), cmCancel);
    // Had the second Tab reached the window, the selection would be 2. The one event still pending
    // confirms that the run stopped at Esc.
    EXPECT_EQ(w->viewer->SelectedRef(), 1);
    EXPECT_EQ(backend.Pending(), 1u);
    EXPECT_EQ(backend.Rows(), kContents);  // the last picture shown before Esc
    // Drops the Tab left over from the first run, which would otherwise be the first event of the
    // second.
    backend.ClearScript();

    backend.PushClick({4, 1});  // the close icon "[■]"
    backend.PushKey(kbTab);
    EXPECT_EQ(app.desktop->ExecView(*w), cmCancel);
    // Still 1 from the first run: a new run does not reset the viewer, and the Tab behind the
    // click is not taken.
    EXPECT_EQ(w->viewer->SelectedRef(), 1);
}

// A derived window maps the eight slots onto other application entries; the
// frame, the bars and the text follow. This mapping is the front end's.
class TRemappedHelpWindow : public THelpWindow {
  public:
    TRemappedHelpWindow(std::unique_ptr<THelpFile> file, TPalette slots)
        : THelpWindow(std::move(file), 0), palette_(std::move(slots)) {}
    // Returns the member by reference, so the palette lives as long as the window. While the
    // THelpWindow constructor runs, palette_ does not exist yet and the base version is called.
    const TPalette& GetPalette() const override { return palette_; }

  private:
    // Eight application palette entries, one for each slot of the window.
    TPalette palette_;
};

TEST_F(HelpWindowTest, ADerivedWindowRemapsTheEightSlots) {
    struct Case {
        int appPalette;
        TPalette palette;
        // Attributes of: active frame, close icon, page, arrow, text,
        // cross-reference, selected cross-reference, inactive frame.
        std::vector<TAttr> attrs;
    } cases[] = {
        {apColor,
         TPalette{16, 17, 18, 19, 20, 47, 21, 13},
         {0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E, 0x1E, 0x37}},
        {apBlackWhite,
         TPalette{16, 17, 18, 19, 20, 47, 21, 13},
         {0x0F, 0x07, 0x70, 0x70, 0x07, 0x07, 0x07, 0x07}},
        {apMonochrome,
         TPalette{16, 17, 18, 19, 20, 47, 21, 13},
         {0x0F, 0x07, 0x70, 0x70, 0x07, 0x07, 0x07, 0x07}},
        // The blue window's entries instead.
        {apColor,
         TPalette{8, 9, 10, 11, 12, 13, 14, 14},
         {0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x71, 0x17}},
    };
    // The attributes are listed in the order they are sampled, not in slot order. Entry 13 shows
    // this: as the eighth slot of the first case it gives the selected link 0x1E, and as the sixth
    // slot of the last case it gives the text the same 0x1E.
    for (const auto& c : cases) {
        app.appPalette = c.appPalette;
        auto* w =
            Open(std::make_unique<TRemappedHelpWindow>(THelpFile::FromText(kHelp), c.palette));
        Keys({kbTab});  // "Files" selected, "the keys" a plain cross-reference
        // The cells are read straight from the backend, so what has been drawn must be flushed to
        // it first.
        app.FlushScreen();
        auto at = [&](int x, int y) { return backend.CellAt(x, y).attr; };
        // The points are the frame's corner, the close icon, the bar's page area, its upper arrow,
        // the first letter of the text, "the keys" and "Files".
        EXPECT_EQ((std::vector<TAttr>{at(1, 1), at(4, 1), at(50, 4), at(50, 2), at(3, 2), at(16, 2),
                                      at(29, 2), 0}),
                  (std::vector<TAttr>{c.attrs[0], c.attrs[1], c.attrs[2], c.attrs[3], c.attrs[4],
                                      c.attrs[5], c.attrs[6], 0}))
            << c.appPalette;
        // Behind another window the frame turns inactive.
        auto* other = app.desktop->Insert(std::make_unique<TWindow>(TRect(51, 19, 52, 20), "", 0));
        // The other window is a single cell at (51, 19), just outside the help window, so it takes
        // over as the active one without covering the corner sampled next.
        app.FlushScreen();
        EXPECT_EQ(at(1, 1), c.attrs[7]) << c.appPalette;
        other->Close();
        w->Close();
        FlushDeletedViews();
    }
}

}  // namespace
}  // namespace tv
