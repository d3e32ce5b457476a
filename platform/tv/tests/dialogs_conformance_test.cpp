// The dialogs and boxes of the front end and the installer, built from the
// library's controls with their own rectangles, texts and insertion order,
// rendered on an 80 x 25 screen and driven by the keys their users press.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "render_rows.h"
#include "testing/temp_folder.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/history.h"
#include "tv/controls/history_list.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/static_text.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/message_box.h"

namespace tv {
namespace {

using testing::RectRows;
using testing::Rows;
using testing::SameRows;
using Items = std::vector<std::string>;
using u16 = std::uint16_t;

// The accept, cancel and defaults buttons' commands: the ones ChoiceDialog
// ends on.
enum : u16 {
    cmAccept = testing::cmChoiceAccept,
    cmDialogCancel = testing::cmChoiceDismiss,
    cmSetDefaults = testing::cmChoiceReset,
};

// The front end's screen: a status line on the top row and a menu bar on
// the bottom row (plain one-row views here), the desktop in between.
class TShellLikeApp : public TApplication {
  public:
    using TApplication::TApplication;
    // Cuts the rectangle down to its top row. Together with the bottom row taken by InitMenuBar
    // this leaves a desktop of 23 rows on the 80 x 25 screen, starting at screen row 1. The extra
    // 1 in the click positions below and the 23 in the centring checks come from here.
    std::unique_ptr<TView> InitStatusLine(TRect r) override {
        r.b.y = r.a.y + 1;
        return std::make_unique<TView>(r);
    }
    // Works from r.b.y upwards, so the bar follows the bottom edge whatever the height of the
    // screen.
    std::unique_ptr<TView> InitMenuBar(TRect r) override {
        r.a.y = r.b.y - 1;
        return std::make_unique<TView>(r);
    }
};

// The front end's parameter dialogs end with the command of the button
// pressed: cmAccept, cmDialogCancel or cmSetDefaults.
using TChoice = testing::ChoiceDialog;

// The installer's dialog: ends with cmAccept or cmDialogCancel and clears
// every event.
class TInstallerDialog : public TDialog {
  public:
    using TDialog::TDialog;
    // The base class goes first, so that keys and clicks reach the controls and Esc is handled
    // before anything is cleared. A command of 201 or 202 that comes back unhandled ends the modal
    // run with that command as its result.
    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        if (event.what == evCommand &&
            (event.message.command == cmAccept || event.message.command == cmDialogCancel))
            EndModal(event.message.command);
        // Must stay after the test above: clearing wipes the event's type, and the command could
        // no longer be recognised. It is unconditional, so no event leaves this dialog for a view
        // further out.
        ClearEvent(event);
    }
};

// Joins one application type with an in-memory screen, so the same helpers serve the front end,
// whose desktop starts one row down, and the installer, whose desktop is the whole screen. A test
// pushes keys, calls Run, then looks at the dialog's state or at the drawn rows. Googletest builds
// a new fixture for each test, so screen, script and desktop start fresh.
template <class App>
class ConformanceBase : public ::testing::Test {
  protected:
    // The history lists are reached through free functions and belong to no screen, so they would
    // carry texts from one test into the next. Tests that count entries or compare the history
    // window need them empty.
    ConformanceBase() : screen(80, 25) { ClearHistory(); }
    // Runs the dialog over the desktop until it ends or the script is used
    // up; the dialog stays inserted so that its state can be examined.
    u16 Run(TDialog& d) {
        // A dialog goes onto the desktop once; later runs find an owner and enter the modal loop
        // again with the focus and values left by the run before. InsertUnowned is used because
        // the dialogs are locals of the tests, which keep the ownership. When the script runs out,
        // the result is cmCancel, the same as for Esc, so tests that must tell the two apart also
        // look at Pending().
        if (d.Owner() == nullptr)
            app().desktop->InsertUnowned(d);
        return app().desktop->ExecView(d);
    }
    // The rows of a rectangle given in desktop coordinates.
    Rows Desk(TRect r) {
        // Adds the desktop's origin to get screen coordinates. In the front end TRect(5, 1, 75,
        // 22) becomes screen rows 2 to 22; in the installer the rectangle stays as it is. The
        // parameter is a copy, so moving it does not touch the caller's rectangle.
        const TPoint o = app().desktop->origin;
        r.Move(o.x, o.y);
        return RectRows(screen.backend, r);
    }
    App& app() { return screen.app; }
    // One backend serves both directions: the scripted keys, clicks and resizes go in here, and
    // the drawn cells are read back from it.
    TMemoryBackend& keys() { return screen.backend; }

    // Outlives the locals of a test body, so a dialog that is destroyed there can still leave a
    // living desktop.
    testing::TAppScreen<App> screen;
};

using ShellDialogs = ConformanceBase<TShellLikeApp>;
using InstallerDialogs = ConformanceBase<TApplication>;

// ---------------------------------------------------------------------------
// General options

struct GeneralOptions {
    // Must be the first member: the initialisers below call d.Make, and members are initialised in
    // the order of their declaration. That order is also the insertion order, which fixes the Tab
    // order, the opening focus and the order of the values in the record. Moving a member
    // therefore changes the tests' results even if its rectangle stays the same.
    TChoice d{TRect(5, 1, 75, 22), "Options KQ V6.01"};
    TStaticText* heading = d.Make<TStaticText>(TRect(1, 1, 69, 3),
                                               "\x03"
                                               "Amino acids analysis options:");
    TCheckBoxes* save = d.Make<TCheckBoxes>(TRect(10, 2, 60, 3), Items{"Save amino acids results"});
    // Three rows for three items. The cluster contributes one number to the record, the index of
    // the marked item, so 0 stands for "1 letter code".
    TRadioButtons* saveStyle = d.Make<TRadioButtons>(
        TRect(10, 4, 30, 7), Items{"1 letter code", "3 letters code,", "whole names"});
    // Takes a pointer to the cluster it belongs to, so it has to follow that cluster in the
    // declaration. The character between the tildes is the one that Alt selects. Labels do not
    // take the focus, so their place in between does not disturb the Tab order.
    TLabel* label1 = d.Make<TLabel>(TRect(9, 3, 30, 4), "~1~ Result save/print:", saveStyle);
    TRadioButtons* screenStyle = d.Make<TRadioButtons>(
        TRect(40, 4, 60, 7), Items{"1 letter code", "3 letters code,", "whole names"});
    TLabel* label2 = d.Make<TLabel>(TRect(40, 3, 65, 4), "~2~ Results output:", screenStyle);
    TCheckBoxes* print = d.Make<TCheckBoxes>(TRect(10, 9, 50, 10), Items{"Print results"});
    TCheckBoxes* lpt1 =
        d.Make<TCheckBoxes>(TRect(10, 11, 50, 12), Items{"Print results as default (to LPT1)"});
    // The box is 40 cells wide but holds 120 characters; a longer text scrolls inside it.
    TInputLine* port = d.Make<TInputLine>(TRect(10, 13, 50, 14), 120);
    TLabel* label3 = d.Make<TLabel>(TRect(10, 8, 50, 9), "~3~ Print options:", print);
    // Sits directly right of the box it serves, from column 50, and uses history list 0. The file
    // dialogs and the other boxes below use the same list, so a text entered in one is offered in
    // the others.
    THistory* history = d.Make<THistory>(TRect(50, 13, 52, 14), port, 0);
    TStaticText* or_ = d.Make<TStaticText>(TRect(10, 12, 50, 13), "or identify port in box below:");
    // Two items share one number: bit 0 is the first item and bit 1 the second, so 3 shows both
    // marked.
    TCheckBoxes* selection = d.Make<TCheckBoxes>(
        TRect(10, 15, 60, 17), Items{"Print amino acids results", "Print protein results"});
    // The buttons are inserted from "Cancel" over "Default" to "Update", although "Update" stands
    // leftmost on the screen. Tab follows this order and not the columns, and "Update", being
    // last, has the focus when the dialog opens.
    TButton* cancel = d.Make<TButton>(TRect(24, 18, 40, 20), "Cancel", cmDialogCancel, bfNormal);
    TButton* defaults = d.Make<TButton>(TRect(50, 18, 66, 20), "Default", cmSetDefaults, bfNormal);
    TButton* update = d.Make<TButton>(TRect(4, 18, 20, 20), "Update", cmAccept, bfNormal);

    // Hands the values out in insertion order. The seven controls that hold data take one value
    // each; headings, labels, the history button and the push buttons take none. A record must
    // therefore have exactly the layout that GeneralRecord builds.
    void Set(const TDataRecord& record) {
        TDataReader r(record);
        d.SetData(r);
    }
    // Starts from an empty record, which the controls fill in the same order that Set reads, so
    // the result can be compared with a GeneralRecord directly.
    TDataRecord Get() {
        TDataRecord r;
        d.GetData(r);
        return r;
    }
};

// Lists the values in the order the controls are inserted, which puts the port text at index 5.
// The u16 parameters turn the plain numbers of the callers into 16-bit entries; an entry of
// another type would not compare equal to what the clusters give back.
TDataRecord GeneralRecord(u16 save, u16 saveStyle, u16 screenStyle, u16 print, u16 lpt1,
                          std::string port, u16 selection) {
    return {save, saveStyle, screenStyle, print, lpt1, std::move(port), selection};
}

TEST_F(ShellDialogs, GeneralOptionsAsTheDefaultsLeaveThem) {
    GeneralOptions g;
    // Marks one check box, "Print results as default"; the two radio values of 0 mark the first
    // item of each group, as the picture shows.
    g.Set(GeneralRecord(0, 0, 0, 0, 1, "", 0));
    EXPECT_EQ(Run(g.d), cmCancel);  // the script is used up
    EXPECT_TRUE(
        SameRows(Desk(TRect(5, 1, 75, 22)),
                 {
                     "╔═[■]═════════════════════ Options KQ V6.01 ═════════════════════════╗",
                     "║                   Amino acids analysis options:                    ║",
                     "║          [ ] Save amino acids results                              ║",
                     "║         1 Result save/print:           2 Results output:           ║",
                     "║          (•) 1 letter code             (•) 1 letter code           ║",
                     "║          ( ) 3 letters code,           ( ) 3 letters code,         ║",
                     "║          ( ) whole names               ( ) whole names             ║",
                     "║                                                                    ║",
                     "║          3 Print options:                                          ║",
                     "║          [ ] Print results                                         ║",
                     "║                                                                    ║",
                     "║          [X] Print results as default (to LPT1)                    ║",
                     "║         or identify port in box below:                             ║",
                     "║                                                 ▐↓                 ║",
                     "║                                                                    ║",
                     "║          [ ] Print amino acids results                             ║",
                     "║          [ ] Print protein results                                 ║",
                     "║                                                                    ║",
                     "║        Update    ▄         Cancel    ▄              Default    ▄   ║",
                     "║     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀      ▀▀▀▀▀▀▀▀▀▀▀▀▀▀            ▀▀▀▀▀▀▀▀▀▀▀▀▀▀   ║",
                     "╚════════════════════════════════════════════════════════════════════╝",
                 }));
    // The control inserted last that takes the focus has it.
    EXPECT_EQ(g.d.current, g.update);
    // Drawing and running without input leave the values as they were set.
    EXPECT_EQ(g.Get(), GeneralRecord(0, 0, 0, 0, 1, "", 0));
}

TEST_F(ShellDialogs, GeneralOptionsTabOrderIsTheInsertionOrder) {
    GeneralOptions g;
    g.Set(GeneralRecord(0, 0, 0, 0, 1, "", 0));
    // Starts with the second stop in a sense: the dialog opens on "Update", the last control, so
    // the first Tab wraps round to the first box. The ten controls that take the focus are
    // followed by g.save again, which proves the cycle closes.
    const std::vector<TView*> order = {g.save,     g.saveStyle, g.screenStyle, g.print,
                                       g.lpt1,     g.port,      g.selection,   g.cancel,
                                       g.defaults, g.update,    g.save};
    std::vector<TView*> seen;
    // One key for each run. Every Run returns once its single Tab is used up, and the focus is
    // noted before the next run goes on from there.
    for (std::size_t i = 0; i < order.size(); ++i) {
        keys().PushKey(kbTab);
        Run(g.d);
        seen.push_back(g.d.current);
    }
    EXPECT_EQ(seen, order);
    // Shift-Tab goes back.
    keys().PushKey(kbShiftTab);
    // The focus is on g.save again, so one step back wraps the other way, to the last control.
    Run(g.d);
    EXPECT_EQ(g.d.current, g.update);
}

TEST_F(ShellDialogs, GeneralOptionsAltDigitsFocusThroughTheLabels) {
    GeneralOptions g;
    g.Set(GeneralRecord(0, 0, 0, 0, 1, "", 0));
    struct Case {
        char digit;
        TView* focus;
        TLabel* lit;
    } cases[] = {
        {'1', g.saveStyle, g.label1}, {'3', g.print, g.label3}, {'2', g.screenStyle, g.label2}};
    for (const auto& c : cases) {
        // The digits come in the order 1, 3, 2, so the focus jumps forwards and back again and
        // cannot be following the Tab order.
        keys().PushAlt(c.digit);
        Run(g.d);
        EXPECT_EQ(g.d.current, c.focus) << c.digit;
        // Checks the two other labels as well: a label that stayed lit after the focus moved on
        // would fail here.
        for (TLabel* l : {g.label1, g.label2, g.label3})
            EXPECT_EQ(l->Highlighted(), l == c.lit) << c.digit;
    }
    // Attributes: the lit label and the item under the cursor of the focused
    // cluster stand out (screen cells of the dialog at (5, 1) on a desktop
    // one row down).
    keys().PushAlt('1');
    Run(g.d);
    // Column 5 is the dialog's left edge; row 2 is its top row 1 plus the status line. A label
    // draws its text one column inside its rectangle, and a cluster's item text starts five
    // columns in, so (15, 4) is the first letter of an item in the left group and (45, 5) one in
    // the right group.
    const auto attr = [&](int x, int y) { return keys().CellAt(5 + x, 2 + y).attr; };
    EXPECT_NE(attr(11, 3), attr(41, 3));  // "1 Result..." against "2 Results..."
    // Both cells hold the digit of their label, so like is compared with like.
    EXPECT_EQ(attr(41, 3), attr(11, 8));  // both unlit labels alike
    EXPECT_NE(attr(15, 4), attr(15, 5));  // the cursor's item against the next
    EXPECT_EQ(attr(15, 5), attr(45, 5));  // unfocused items alike
    // From inside the port box the digits are typed, Alt-digits still move.
    g.port->Select();
    // The first "1" in the script is a plain character and belongs to the text; the second comes
    // with Alt and passes through the box to the label.
    keys().PushText("lp1");
    keys().PushAlt('1');
    Run(g.d);
    EXPECT_EQ(g.port->Text(), "lp1");
    EXPECT_EQ(g.d.current, g.saveStyle);
}

TEST_F(ShellDialogs, AltDigitsReachTheModalDialogBeforeNumberedWindows) {
    // A window numbered 1 on the desktop does not take Alt-1 from the dialog.
    auto* w1 = app().desktop->Insert(std::make_unique<TWindow>(TRect(0, 0, 20, 5), "W", 1));
    GeneralOptions g;
    keys().PushAlt('1');
    Run(g.d);
    EXPECT_EQ(g.d.current, g.saveStyle);
    // The dialog is still the desktop's current view, and the window has not been selected behind
    // it.
    EXPECT_EQ(app().desktop->current, &g.d);
    EXPECT_FALSE(w1->GetState(sfSelected));
}

TEST_F(ShellDialogs, GeneralOptionsSpaceAndArrowsSetTheRecordInOrder) {
    GeneralOptions g;
    // The starting values differ from the defaults in nearly every place, so a value that was lost
    // or stored in its neighbour's place would show. The keys then change five of the seven: the
    // left group goes from 1 to 2, print from 0 to 1, lpt1 from 1 to 0, the port from "com2" to
    // "lpt2" and the selection from 3 to 1. The save flag and the right group are not touched.
    g.Set(GeneralRecord(3, 1, 2, 0, 1, "com2", 3));
    keys().PushAlt('1');
    keys().PushKey(kbDown);  // radio buttons mark the item they move to
    keys().PushAlt('3');
    keys().PushKey(kbSpace);  // marks "Print results"
    keys().PushKey(kbTab);
    keys().PushKey(kbSpace);  // clears the LPT1 box
    keys().PushKey(kbTab);
    keys().PushText("lpt2");  // the whole text was selected, so it is replaced
    keys().PushKey(kbTab);
    // Moves the cursor to the second item without changing a mark; in check boxes it takes Space
    // to do that. Clearing bit 1 of 3 leaves 1.
    keys().PushKey(kbDown);
    keys().PushKey(kbSpace);  // clears "Print protein results"
    Run(g.d);
    // A save flag of 3 shows marked and gives 3 back untouched (the caller
    // keeps bit 0).
    EXPECT_EQ(g.Get(), GeneralRecord(3, 2, 2, 1, 0, "lpt2", 1));
}

TEST_F(ShellDialogs, GeneralOptionsRadioValueOutOfRangeMarksNone) {
    GeneralOptions g;
    // Three items allow 0 to 2. Both 7 and the largest 16-bit value lie outside, and the record
    // must give them back unchanged instead of forcing them into the range.
    g.Set(GeneralRecord(0, 7, 0xFFFF, 0, 0, "", 0));
    Run(g.d);
    // Rows 5 to 7 of the desktop are the dialog's rows 4 to 6, where the two groups stand.
    const Rows rows = Desk(TRect(5, 5, 75, 8));
    EXPECT_TRUE(
        SameRows(rows, {
                           "║          ( ) 1 letter code             ( ) 1 letter code           ║",
                           "║          ( ) 3 letters code,           ( ) 3 letters code,         ║",
                           "║          ( ) whole names               ( ) whole names             ║",
                       }));
    EXPECT_EQ(g.Get(), GeneralRecord(0, 7, 0xFFFF, 0, 0, "", 0));
}

TEST_F(ShellDialogs, GeneralOptionsPortBoxHoldsOneHundredTwentyCharacters) {
    GeneralOptions g;
    // Loading cuts as well as typing does: ten of the 130 characters are dropped.
    g.Set(GeneralRecord(0, 0, 0, 0, 1, std::string(130, 'p'), 0));
    EXPECT_EQ(g.port->Text(), std::string(120, 'p'));
    g.port->Select();
    // Empties the box first, so the count starts at zero. The 119 letters and "b" make 120, the
    // limit, and "c" finds no room; the text already there must not be pushed out by it.
    keys().PushKey(kbCtrlY);
    keys().PushText(std::string(119, 'a') + "bc");
    Run(g.d);
    EXPECT_EQ(g.port->Text(), std::string(119, 'a') + "b");
    EXPECT_EQ(std::get<std::string>(g.Get()[5]), std::string(119, 'a') + "b");
}

TEST_F(ShellDialogs, GeneralOptionsEndWithTheButtonCommandsAndEsc) {
    struct Case {
        std::vector<u16> keys;
        u16 result;
    } cases[] = {
        {{kbEsc}, cmCancel},
        // The dialog opens with the focus on "Update", the control inserted
        // last, and a focused button is the default: Enter presses it.
        {{kbEnter}, cmAccept},
        {{kbSpace}, cmAccept},                                // Space on "Update"
        {{kbShiftTab, kbShiftTab, kbSpace}, cmDialogCancel},  // "Cancel"
        {{kbShiftTab, kbSpace}, cmSetDefaults},               // "Default"
        {{kbShiftTab, kbEnter}, cmSetDefaults},               // a focused button is the default
    };
    // Each case gets a new dialog, because the focus and the modal result of the last one would
    // carry over.
    for (const auto& c : cases) {
        GeneralOptions g;
        for (auto k : c.keys) keys().PushKey(k);
        // Without this a case whose keys press no button would end by the script running out,
        // which also gives cmCancel. When a button did end the dialog, this key is left over.
        keys().PushKey(kbEsc);  // ends whatever is left open
        EXPECT_EQ(Run(g.d), c.result) << c.keys.size();
        // Drops the Esc that was not read; otherwise the next case would begin with it and end at
        // once with cmCancel.
        keys().ClearScript();
    }
}

TEST_F(ShellDialogs, GeneralOptionsEnterInAClusterOrTheBoxPressesNothing) {
    GeneralOptions g;
    // None of the buttons was made the default; a button becomes it by having the focus. With the
    // focus on a cluster or in the box there is none, so Enter has nothing to press.
    for (TView* v : std::vector<TView*>{g.save, g.saveStyle, g.port, g.selection}) {
        v->Select();
        keys().PushKey(kbEnter);
        EXPECT_EQ(Run(g.d), cmCancel);  // still open when the script ran out
        // Shows that Enter was really read. The result alone cannot tell, since cmCancel also
        // stands for an unfinished dialog.
        EXPECT_EQ(keys().Pending(), 0u);
        EXPECT_EQ(g.d.current, v);
    }
    // A click presses a button wherever the focus is.
    keys().PushClick({5 + 50 + 3, 1 + 1 + 18});
    EXPECT_EQ(Run(g.d), cmSetDefaults);
}

TEST_F(ShellDialogs, GeneralOptionsCloseIconAndMouseOnLabelsAndItems) {
    GeneralOptions g;
    g.Set(GeneralRecord(0, 0, 0, 0, 1, "", 0));
    const TPoint o{5, 1 + 1};               // the dialog's corner on the screen
    // The label spans columns 40 to 64 on row 3. A click on it moves the focus to its group but
    // marks nothing, which is why the right group is still 0 in the record below.
    keys().PushClick({o.x + 45, o.y + 3});  // on "2 Results output:"
    // Row 6 is the third row of the group that starts at row 4, so the click both takes the focus
    // and marks item 2.
    keys().PushClick({o.x + 12, o.y + 6});  // on "whole names" of the left group
    Run(g.d);
    EXPECT_EQ(g.d.current, g.saveStyle);
    EXPECT_TRUE(g.label1->Highlighted());
    EXPECT_EQ(g.Get(), GeneralRecord(0, 2, 0, 0, 1, "", 0));
    // Column 3 of the top row is the middle of the three-cell icon, which begins at column 2.
    keys().PushClick({o.x + 3, o.y});  // the close icon
    EXPECT_EQ(Run(g.d), cmCancel);
    EXPECT_EQ(keys().Pending(), 0u);
}

TEST_F(ShellDialogs, GeneralOptionsPortHistoryOffersListZero) {
    GeneralOptions g;
    g.Set(GeneralRecord(0, 0, 0, 0, 1, "", 0));
    // Added before the other text, so it comes second in the list.
    HistoryAdd(0, "lpt2");  // typed into a file dialog's name box earlier
    HistoryAdd(0, "run1");
    g.port->Select();
    keys().PushKey(kbDown);  // opens the history over the box
    Run(g.d);                // ends with the script, the box unchanged
    // From the row above the box, one column wider on each side, eight rows
    // tall, most recent text first.
    EXPECT_TRUE(SameRows(Desk(TRect(5 + 9, 1 + 12, 5 + 52, 1 + 20)),
                         {
                             "╔═[■]════════════════════════════════════╗ ",
                             "║ run1                                   ▲↓",
                             "║ lpt2                                   ▒ ",
                             "║                                        ▒ ",
                             "║                                        ▒ ",
                             "║                                        ■ ",
                             "║                                        ▼ ",
                             "╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►═╝ ",
                         }));
    EXPECT_EQ(g.port->Text(), "");
    // Opens the history again from the box; the keys after it choose the older entry. Enter copies
    // that entry into the box, which has the focus once the window is closed.
    keys().PushKey(kbDown);
    keys().PushKey(kbDown);
    keys().PushKey(kbEnter);
    Run(g.d);
    EXPECT_EQ(g.port->Text(), "lpt2");
    EXPECT_EQ(g.d.current, g.port);
}

// ---------------------------------------------------------------------------
// Advanced options

struct AdvancedOptions {
    // Declared first for the same reason as in GeneralOptions: the members below insert themselves
    // into it.
    TChoice d{TRect(5, 5, 75, 16), "Advanced Options KQ V6.01"};
    TStaticText* heading = d.Make<TStaticText>(TRect(1, 1, 69, 3),
                                               "\x03"
                                               "Advanced optios:");
    // Five clusters of one item instead of one cluster of five: each is a Tab stop of its own and
    // has its own number in the record. The elements of a braced list are evaluated from left to
    // right, so the boxes are inserted in the order they are written.
    std::vector<TCheckBoxes*> boxes = {
        d.Make<TCheckBoxes>(TRect(9, 2, 62, 3), Items{"Do not show amino acids sequence"}),
        d.Make<TCheckBoxes>(TRect(9, 3, 62, 4),
                            Items{"Save amino acids counts to \"protein name\" file"}),
        d.Make<TCheckBoxes>(TRect(9, 4, 62, 5),
                            Items{"Disable precounts in protein analysis option"}),
        d.Make<TCheckBoxes>(TRect(9, 5, 62, 6), Items{"Open results files with DOS editor"}),
        d.Make<TCheckBoxes>(TRect(9, 6, 62, 7),
                            Items{"Always calculate molar masses for dsDNA molecule"}),
    };
    // Inserted after the boxes, with "Update" last again, so the dialog opens on "Update" and the
    // first Tab goes to the first box.
    TButton* cancel = d.Make<TButton>(TRect(24, 8, 40, 10), "Cancel", cmDialogCancel, bfNormal);
    TButton* defaults = d.Make<TButton>(TRect(50, 8, 66, 10), "Default", cmSetDefaults, bfNormal);
    TButton* update = d.Make<TButton>(TRect(4, 8, 20, 10), "Update", cmAccept, bfNormal);
};

TEST_F(ShellDialogs, AdvancedOptionsOneBoxPerOptionTabbedInOrder) {
    AdvancedOptions a;
    // The braces with u16 make 16-bit entries. The value 2 has bit 0 clear, so its box must be
    // drawn empty although the number is not zero.
    TDataRecord in{u16{0}, u16{1}, u16{2}, u16{0}, u16{0}};
    TDataReader r(in);
    a.d.SetData(r);
    // Tab to the fourth option, mark it, press "Update".
    for (int i = 0; i < 4; ++i) keys().PushKey(kbTab);
    // The focus starts on "Update", so four Tabs lead to boxes 0, 1, 2 and 3. Space turns the
    // fourth value from 0 to 1.
    keys().PushKey(kbSpace);
    EXPECT_EQ(Run(a.d), cmCancel);
    EXPECT_EQ(a.d.current, a.boxes[3]);
    EXPECT_TRUE(
        SameRows(Desk(TRect(5, 5, 75, 16)),
                 {
                     "╔═[■]════════════════ Advanced Options KQ V6.01 ═════════════════════╗",
                     "║                          Advanced optios:                          ║",
                     "║         [ ] Do not show amino acids sequence                       ║",
                     "║         [X] Save amino acids counts to \"protein name\" file         ║",
                     "║         [ ] Disable precounts in protein analysis option           ║",
                     "║         [X] Open results files with DOS editor                     ║",
                     "║         [ ] Always calculate molar masses for dsDNA molecule       ║",
                     "║                                                                    ║",
                     "║        Update    ▄         Cancel    ▄              Default    ▄   ║",
                     "║     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀      ▀▀▀▀▀▀▀▀▀▀▀▀▀▀            ▀▀▀▀▀▀▀▀▀▀▀▀▀▀   ║",
                     "╚════════════════════════════════════════════════════════════════════╝",
                 }));
    TDataRecord out;
    a.d.GetData(out);
    // A value of 2 shows empty and comes back as it was; bit 0 is the box.
    EXPECT_EQ(out, (TDataRecord{u16{0}, u16{1}, u16{2}, u16{1}, u16{0}}));
    // The buttons follow the boxes in their insertion order.
    for (int i = 0; i < 4; ++i) keys().PushKey(kbTab);
    keys().PushKey(kbSpace);
    EXPECT_EQ(Run(a.d), cmAccept);
}

TEST_F(ShellDialogs, AdvancedOptionsThroughExecuteDialog) {
    // Compares the caller's record after the call. ExecuteDialog loads the record into the dialog,
    // runs it, and writes the values back if the dialog was accepted; after Esc the mark made in
    // the first box must not reach the record.
    struct Case {
        std::vector<u16> keys;
        u16 result;
        TDataRecord after;
    } cases[] = {
        // From "Update" (focused at the opening) round to the fourth box,
        // mark it, and back to "Update".
        {{kbTab, kbTab, kbTab, kbTab, kbSpace, kbShiftTab, kbShiftTab, kbShiftTab, kbShiftTab,
          kbSpace},
         cmAccept,
         {u16{0}, u16{0}, u16{0}, u16{1}, u16{0}}},
        // Esc: the record is left as it was loaded.
        {{kbTab, kbSpace, kbEsc}, cmCancel, {u16{0}, u16{0}, u16{0}, u16{0}, u16{0}}},
    };
    for (const auto& c : cases) {
        AdvancedOptions a;
        // Built anew for each case, since an accepted dialog writes into it.
        TDataRecord data{u16{0}, u16{0}, u16{0}, u16{0}, u16{0}};
        for (auto k : c.keys) keys().PushKey(k);
        EXPECT_EQ(app().ExecuteDialog(a.d, &data), c.result);
        EXPECT_EQ(data, c.after);
        // Nothing may be left over for the next dialog.
        keys().ClearScript();
    }
}

// ---------------------------------------------------------------------------
// The molar mass counter

TEST_F(ShellDialogs, CounterOptionalDialog) {
    TChoice d(TRect(11, 7, 63, 15), "Optional:");
    d.Make<TStaticText>(TRect(1, 1, 70, 2), "      If you want to save the result,");
    d.Make<TStaticText>(TRect(1, 2, 70, 3), "     identify the name of file in box below:");
    // As wide as its limit, 20 cells for 20 characters. It still has to scroll when full, because
    // the outer cells are kept for the arrows and the cursor needs a place after the text.
    auto* name = d.Make<TInputLine>(TRect(20, 3, 40, 4), 20);
    d.Make<THistory>(TRect(41, 3, 43, 4), name, 0);
    d.Make<TButton>(TRect(32, 5, 47, 7), "Cancel", cmDialogCancel, bfNormal);
    // Inserted last to have the opening focus, although it stands left of "Cancel".
    auto* next = d.Make<TButton>(TRect(12, 5, 27, 7), "Next>>>", cmAccept, bfNormal);
    TDataRecord in{std::string()};
    TDataReader r(in);
    d.SetData(r);
    EXPECT_EQ(d.current, next);
    // Wraps from "Next>>>" to the name box, the first control that takes the focus.
    keys().PushKey(kbTab);
    // Has 25 characters, of which 20 are taken, up to the "t" of the last word. With the cursor
    // behind them the box shows 17 letters and a blank between its arrow cells, so "run" has
    // scrolled out on the left and the arrow there is lit.
    keys().PushText("run1 and more than twenty");
    EXPECT_EQ(Run(d), cmCancel);
    // The static texts reach past the dialog's right edge and cover the
    // frame there.
    EXPECT_TRUE(SameRows(Desk(TRect(11, 7, 63, 15)),
                         {
                             "╔═[■]═══════════════ Optional: ════════════════════╗",
                             "║      If you want to save the result,              ",
                             "║     identify the name of file in box below:       ",
                             "║                   ◄1 and more than t   ▐↓        ║",
                             "║                                                  ║",
                             "║               Next>>>   ▄         Cancel    ▄    ║",
                             "║             ▀▀▀▀▀▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀▀▀▀▀▀    ║",
                             "╚══════════════════════════════════════════════════╝",
                         }));
    TDataRecord out;
    d.GetData(out);
    EXPECT_EQ(out, (TDataRecord{std::string("run1 and more than t")}));
    // Pressing "Next>>>" records the name in history list 0.
    keys().PushKey(kbTab);
    // The first step goes from the box to "Cancel", the second to "Next>>>". The recorded text is
    // the whole one, not the part that was visible.
    keys().PushKey(kbTab);
    keys().PushKey(kbEnter);
    EXPECT_EQ(Run(d), cmAccept);
    EXPECT_EQ(HistoryStr(0, 0), "run1 and more than t");
}

TEST_F(ShellDialogs, AHistoryTextLongerThanTheBoxIsCutToItsMaximum) {
    TChoice d(TRect(11, 7, 63, 15), "Optional:");
    // There is no button in this dialog, so the line is the one control that can take the focus,
    // and Down goes straight to it.
    auto* name = d.Make<TInputLine>(TRect(20, 3, 40, 4), 20);
    d.Make<THistory>(TRect(41, 3, 43, 4), name, 0);
    HistoryAdd(0, std::string(120, 'p'));  // a port name typed earlier
    keys().PushKey(kbDown);
    keys().PushKey(kbEnter);
    keys().PushText("x");  // the text came in selected: typing replaces it
    Run(d);
    EXPECT_EQ(name->Text(), "x");
    // Opening records "x" first; the window offers the entry after it.
    keys().PushKey(kbDown);
    keys().PushKey(kbEnter);
    Run(d);
    // The entry itself has 120 characters; the box takes the first 20. The "x" typed before is
    // replaced, not added to.
    EXPECT_EQ(name->Text(), std::string(20, 'p'));
}

TEST_F(ShellDialogs, CounterParametersDialog) {
    TChoice d(TRect(11, 5, 63, 18), "Set parameters:");
    d.Make<TStaticText>(TRect(1, 1, 69, 2), "                   Set limits:");
    d.Make<TStaticText>(TRect(10, 2, 19, 3),
                        "\x03"
                        "From:");
    d.Make<TStaticText>(TRect(10, 4, 19, 5),
                        "\x03"
                        "To:");
    auto* from = d.Make<TInputLine>(TRect(20, 2, 30, 3), 100);
    auto* to = d.Make<TInputLine>(TRect(20, 4, 30, 5), 100);
    d.Make<TStaticText>(TRect(10, 6, 50, 7), "Caluclate as:");
    auto* strand = d.Make<TRadioButtons>(
        TRect(7, 7, 45, 9), Items{"Single strand sequence", "Double (original DNA) sequnece"});
    d.Make<TButton>(TRect(12, 10, 27, 12), "Calculate>>>", cmAccept, bfNormal);
    d.Make<TButton>(TRect(32, 10, 47, 12), "Cancel", cmDialogCancel, bfNormal);
    TDataRecord in{std::string(), std::string(), u16{0}};
    TDataReader r(in);
    d.SetData(r);
    keys().PushKey(kbTab);
    keys().PushText("2");
    keys().PushKey(kbTab);
    keys().PushText("4");
    keys().PushKey(kbTab);
    keys().PushKey(kbDown);
    EXPECT_EQ(Run(d), cmCancel);
    EXPECT_EQ(d.current, strand);
    EXPECT_EQ(from->Text(), "2");
    EXPECT_EQ(to->Text(), "4");
    EXPECT_TRUE(SameRows(Desk(TRect(11, 5, 63, 18)),
                         {
                             "╔═[■]════════════ Set parameters: ═════════════════╗",
                             "║                   Set limits:                     ",
                             "║           From:    2                             ║",
                             "║                                                  ║",
                             "║            To:     4                             ║",
                             "║                                                  ║",
                             "║         Caluclate as:                            ║",
                             "║       ( ) Single strand sequence                 ║",
                             "║       (•) Double (original DNA) sequnece         ║",
                             "║                                                  ║",
                             "║            Calculate>>> ▄         Cancel    ▄    ║",
                             "║             ▀▀▀▀▀▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀▀▀▀▀▀    ║",
                             "╚══════════════════════════════════════════════════╝",
                         }));
    TDataRecord out;
    d.GetData(out);
    EXPECT_EQ(out, (TDataRecord{std::string("2"), std::string("4"), u16{1}}));
    keys().PushKey(kbTab);
    keys().PushKey(kbTab);
    keys().PushKey(kbEnter);  // "Cancel" has the focus
    EXPECT_EQ(Run(d), cmDialogCancel);
}

TEST_F(ShellDialogs, CounterResultBoxCentresAllButTheFourthLine) {
    // The key has to be in the script before the call, because the message box runs modally inside
    // it and returns when the box has ended.
    keys().PushKey(kbEnter);
    // In a box 50 wide the text has 45 cells, starting at column 3. The 28 letters of the heading
    // get an indent of (45 - 28) / 2 = 8 and so start at column 11. "Base counts:" has no mark in
    // front and keeps its own five blanks, starting at column 8. The box is 13 rows tall, which is
    // just enough for the eight lines above the button. Where a line begins with A or C the
    // literal is split, since those letters would be read as part of the hex escape.
    EXPECT_EQ(MessageBoxRect(TRect(10, 5, 60, 18),
                             "\x03"
                             "Counts for single strand DNA\n"
                             "\x03Total number of nucleotides: 6\n"
                             "\x03Molar mass: 1952 g/mol\n"
                             "     Base counts:\n"
                             "\x03"
                             "Adenine: 2\n"
                             "\x03Guanine: 1\n"
                             "\x03Thymine: 2\n"
                             "\x03"
                             "Cytosine: 1",
                             mfInformation | mfOKButton),
              cmOK);
    EXPECT_TRUE(SameRows(Desk(TRect(10, 5, 60, 18)),
                         {
                             "╔═[■]═════════════ Information ══════════════════╗",
                             "║                                                ║",
                             "║          Counts for single strand DNA          ║",
                             "║         Total number of nucleotides: 6         ║",
                             "║             Molar mass: 1952 g/mol             ║",
                             "║       Base counts:                             ║",
                             "║                   Adenine: 2                   ║",
                             "║                   Guanine: 1                   ║",
                             "║                   Thymine: 2                   ║",
                             "║                   Cytosine: 1                  ║",
                             "║                       OK   ▄                   ║",
                             "║                     ▀▀▀▀▀▀▀▀                   ║",
                             "╚════════════════════════════════════════════════╝",
                         }));
}

TEST_F(ShellDialogs, CounterFailureBoxHasNoButtonAndClosesWithEsc) {
    // Does nothing, since the box has no button to press; the Esc after it ends the box. Had Enter
    // closed the box, the Esc would still be pending.
    keys().PushKey(kbEnter);
    keys().PushKey(kbEsc);
    EXPECT_EQ(MessageBox("\x03"
                         "File not found!!!!!",
                         mfWarning),
              cmCancel);
    EXPECT_EQ(keys().Pending(), 0u);
    // The standard box is 40 x 9. On the desktop of 80 x 23 it stands at (80 - 40) / 2 = 20 and
    // (23 - 9) / 2 = 7.
    const TRect box = StandardMessageBoxRect(app().desktop->GetExtent());
    EXPECT_EQ(box, TRect(20, 7, 60, 16));
    // Row 9 of the desktop is row 2 of the box, the first row of its text.
    EXPECT_EQ(Desk(TRect(20, 9, 60, 10))[0], "║          File not found!!!!!         ║");
}

// The file choices of the counter and of the result files: centred on the
// desktop, an Open button beside Cancel, the name box on history list 0.
TEST_F(ShellDialogs, FileChoicesStandCentredWithOpenAndCancel) {
    kq::testing::TempFolder folder;
    const std::string& dir = folder.Path().string();
    std::ofstream(dir + "/lambda.prt") << "gaattc";
    {
        TFileDialog d("*.prt", "Choose protein file:", "Name of file:", fdOpenButton, 0,
                      folder.Path().string());
        keys().PushKey(kbEsc);
        EXPECT_EQ(Run(d), cmCancel);
        const TRect r = d.GetBounds();
        EXPECT_EQ(r.a.x, (80 - (r.b.x - r.a.x)) / 2);
        EXPECT_EQ(r.a.y, (23 - (r.b.y - r.a.y)) / 2);
        const Rows rows = Desk(r);
        EXPECT_NE(rows[0].find(" Choose protein file: "), std::string::npos) << rows[0];
        EXPECT_NE(rows[2].find("Name of file:"), std::string::npos) << rows[2];
        std::string all;
        for (const auto& row : rows) all += row;
        EXPECT_NE(all.find("Open"), std::string::npos);
        EXPECT_NE(all.find("Cancel"), std::string::npos);
        EXPECT_EQ(all.find(" OK "), std::string::npos);
    }
    {
        TFileDialog d("*.res", "Choose result file:", "Name of file:", fdOpenButton, 0,
                      folder.Path().string());
        keys().PushText("run1\r");
        EXPECT_EQ(Run(d), cmFileOpen);
        EXPECT_EQ(d.GetFileName(), dir + "/run1.res");
        EXPECT_EQ(HistoryStr(0, 0), "run1");  // offered by the port box too
    }
}

// On a screen too low for the file choice, the list's scroll bar stays right
// under the list instead of moving up under it.
TEST_F(ShellDialogs, TheFileListsBarStaysUnderTheListOnALowScreen) {
    kq::testing::TempFolder folder;
    std::ofstream(folder.Path().string() + "/lambda.prt") << "gaattc";
    TFileDialog d("*.prt", "Choose protein file:", "Name of file:", fdOpenButton, 0,
                  folder.Path().string());
    keys().PushResize(60, 20);
    keys().PushKey(kbEsc);
    EXPECT_EQ(Run(d), cmCancel);
    const Rows rows = Desk(d.GetBounds());
    ASSERT_GT(rows.size(), 14u);
    for (std::size_t y = 0; y < rows.size(); ++y)
        EXPECT_EQ(rows[y].find("◄■"), y == 14 ? 2 + std::string("║").size() : std::string::npos)
            << y << ": " << rows[y];
}

// ---------------------------------------------------------------------------
// Boxes after an options file is written, and the install information

TEST_F(ShellDialogs, OptionsConfirmationBox) {
    keys().PushKey(kbEnter);
    EXPECT_EQ(
        MessageBoxRect(TRect(20, 5, 60, 12), "\x03Updated succesfully", mfInformation | mfOKButton),
        cmOK);
    EXPECT_TRUE(SameRows(Desk(TRect(20, 5, 60, 12)), {
                                                         "╔═[■]════════ Information ═════════════╗",
                                                         "║                                      ║",
                                                         "║          Updated succesfully         ║",
                                                         "║                                      ║",
                                                         "║                  OK   ▄              ║",
                                                         "║                ▀▀▀▀▀▀▀▀              ║",
                                                         "╚══════════════════════════════════════╝",
                                                     }));
    // Esc gives cmCancel even though the box has nothing but an OK button, so a caller cannot
    // count on cmOK.
    keys().PushKey(kbEsc);
    // A box 40 wide leaves 35 cells for the text. "All advanced option values were set" is exactly
    // 35 long and fills the first row; the ten letters of "to default" wrap and are centred on
    // their own, with an indent of 12.
    EXPECT_EQ(MessageBoxRect(TRect(20, 5, 60, 12),
                             "\x03"
                             "All advanced option values were set to default",
                             mfInformation | mfOKButton),
              cmCancel);
    EXPECT_TRUE(SameRows(Desk(TRect(20, 6, 60, 9)), {
                                                        "║                                      ║",
                                                        "║  All advanced option values were set ║",
                                                        "║              to default              ║",
                                                    }));
}

TEST_F(ShellDialogs, InstallInformationBox) {
    // A line holding just the mark gives an empty row. The line on restriction sites before its
    // number is 36 cells long, one more than the 35 available, so "base: 345" moves to the next
    // row. The lines begin with letters that are not hex digits, so these literals need no split.
    const std::string text =
        "\x03Install information:\n\x03\n\x03KQ Version 6.01\n\x03\n"
        "\x03Number of proteins in base: 12\n"
        "\x03Number of restriction sites in base: 345\n"
        "\x03Last update: 2.1:first:x";
    keys().PushKey(kbEnter);
    EXPECT_EQ(MessageBoxRect(TRect(20, 3, 60, 20), text, mfInformation | mfOKButton), cmOK);
    EXPECT_TRUE(SameRows(Desk(TRect(20, 3, 60, 20)), {
                                                         "╔═[■]════════ Information ═════════════╗",
                                                         "║                                      ║",
                                                         "║         Install information:         ║",
                                                         "║                                      ║",
                                                         "║            KQ Version 6.01           ║",
                                                         "║                                      ║",
                                                         "║    Number of proteins in base: 12    ║",
                                                         "║    Number of restriction sites in    ║",
                                                         "║               base: 345              ║",
                                                         "║       Last update: 2.1:first:x       ║",
                                                         "║                                      ║",
                                                         "║                                      ║",
                                                         "║                                      ║",
                                                         "║                                      ║",
                                                         "║                  OK   ▄              ║",
                                                         "║                ▀▀▀▀▀▀▀▀              ║",
                                                         "╚══════════════════════════════════════╝",
                                                     }));
}

// ---------------------------------------------------------------------------
// The installer (no menu bar, no status line: the desktop is the screen)

struct Installer {
    // First again, since the members below insert themselves into it. The lines come before the
    // buttons, and "Cancel" comes last.
    TInstallerDialog d{TRect(5, 5, 75, 17), "Installation KQ V.6.01."};
    TStaticText* t1 =
        d.Make<TStaticText>(TRect(1, 1, 69, 3), "\x03Set path to \"install.exe\" program:");
    TInputLine* from = d.Make<TInputLine>(TRect(10, 3, 50, 4), 120);
    // Both lines have a history button on list 0, so a path typed into one is offered in the
    // other.
    THistory* h1 = d.Make<THistory>(TRect(50, 3, 52, 4), from, 0);
    TStaticText* t2 = d.Make<TStaticText>(TRect(1, 5, 69, 6), "\x03Set the installation dir:");
    TInputLine* into = d.Make<TInputLine>(TRect(10, 6, 50, 7), 120);
    THistory* h2 = d.Make<THistory>(TRect(50, 6, 52, 7), into, 0);
    TButton* install = d.Make<TButton>(TRect(10, 8, 30, 10), "Install>>>", cmAccept, bfNormal);
    // As the last control inserted it has the opening focus, so a plain Enter leaves the installer
    // instead of starting the installation.
    TButton* cancel = d.Make<TButton>(TRect(35, 8, 55, 10), "Cancel", cmDialogCancel, bfNormal);
};

TEST_F(InstallerDialogs, OpensOnCancelAndEnterPressesIt) {
    Installer i;
    TDataRecord in{std::string(), std::string()};
    TDataReader r(in);
    i.d.SetData(r);
    EXPECT_EQ(i.d.current, i.cancel);
    // The result is 202, the button's command, and not cmCancel, which stands for Esc or the end
    // of the script.
    keys().PushKey(kbEnter);
    EXPECT_EQ(Run(i.d), cmDialogCancel);
    EXPECT_TRUE(
        SameRows(Desk(TRect(5, 5, 75, 17)),
                 {
                     "╔═[■]═════════════════ Installation KQ V.6.01. ══════════════════════╗",
                     "║                 Set path to \"install.exe\" program:                 ║",
                     "║                                                                    ║",
                     "║                                                 ▐↓                 ║",
                     "║                                                                    ║",
                     "║                     Set the installation dir:                      ║",
                     "║                                                 ▐↓                 ║",
                     "║                                                                    ║",
                     "║              Install>>>    ▄            Cancel      ▄              ║",
                     "║           ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀              ║",
                     "║                                                                    ║",
                     "╚════════════════════════════════════════════════════════════════════╝",
                 }));
}

TEST_F(InstallerDialogs, TabCyclesLinesAndButtonsEnterInALineDoesNothing) {
    Installer i;
    // The first Tab leaves "Cancel" and wraps to the upper line. The repeated i.from at the end
    // checks the wrap a second time.
    const std::vector<TView*> order = {i.from, i.into, i.install, i.cancel, i.from};
    for (TView* expected : order) {
        keys().PushKey(kbTab);
        Run(i.d);
        EXPECT_EQ(i.d.current, expected);
    }
    // The text goes into the upper line, where the loop left the focus. The "\r" presses no
    // button, since neither one has the focus, and it does not become part of the text.
    keys().PushText("/media/dist\r");  // Enter in the line
    EXPECT_EQ(Run(i.d), cmCancel);     // still open
    keys().PushKey(kbTab);
    keys().PushText("/opt\r");
    // Column 15 and row 8 of the dialog. There is no status line here, so the dialog's corner at
    // (5, 5) is its place on the screen without a further row.
    keys().PushClick({5 + 15, 5 + 8});  // a click on "Install>>>"
    EXPECT_EQ(Run(i.d), cmAccept);
    TDataRecord out;
    i.d.GetData(out);
    EXPECT_EQ(out, (TDataRecord{std::string("/media/dist"), std::string("/opt")}));
    // Both lines use list 0: each offers what was typed into either.
    EXPECT_EQ(HistoryCount(0), 2u);
    // Either order is accepted: the test asks that both paths are there, not which line is
    // recorded first.
    const std::vector<std::string> both = {HistoryStr(0, 0), HistoryStr(0, 1)};
    EXPECT_TRUE(both == (std::vector<std::string>{"/opt", "/media/dist"}) ||
                both == (std::vector<std::string>{"/media/dist", "/opt"}));
}

TEST_F(InstallerDialogs, EscEndsWithCancel) {
    Installer i;
    keys().PushKey(kbTab);
    // Ends the dialog although TInstallerDialog itself tests for 201 and 202 alone: the base class
    // has dealt with Esc before the event is cleared.
    keys().PushKey(kbEsc);
    EXPECT_EQ(Run(i.d), cmCancel);
    EXPECT_EQ(keys().Pending(), 0u);
}

TEST_F(InstallerDialogs, TheStandardBoxesStandCentredOnTheWholeScreen) {
    keys().PushKey(kbEnter);
    // The text wraps at 35 cells. "Installer. Press <enter> to" is 27 long, and with " continue"
    // it would be 36, one too many.
    EXPECT_EQ(MessageBox("\x03Welcome to KQ Version 6.01 DOS Installer. Press <enter> to continue",
                         mfInformation | mfOKButton),
              cmOK);
    // The desktop is 25 rows tall here, so the same 40 x 9 box starts at row (25 - 9) / 2 = 8, one
    // row lower than in the front end.
    EXPECT_TRUE(SameRows(Desk(TRect(20, 8, 60, 17)), {
                                                         "╔═[■]════════ Information ═════════════╗",
                                                         "║                                      ║",
                                                         "║    Welcome to KQ Version 6.01 DOS    ║",
                                                         "║      Installer. Press <enter> to     ║",
                                                         "║               continue               ║",
                                                         "║                                      ║",
                                                         "║                  OK   ▄              ║",
                                                         "║                ▀▀▀▀▀▀▀▀              ║",
                                                         "╚══════════════════════════════════════╝",
                                                     }));
}

// On a screen far smaller than the dialogs, every key and click still lands
// somewhere harmless and Esc ends each of them.
TEST(SmallScreen, TheDialogsRunClippedWithoutHarm) {
    // Has its own screen instead of the fixture's, because the fixture is fixed at 80 x 25. With
    // both bars the desktop is left with 20 x 4 cells. It is declared before the dialogs so that
    // they are destroyed first.
    testing::TAppScreen<TShellLikeApp> small(20, 6);
    ClearHistory();
    GeneralOptions g;
    AdvancedOptions a;
    Installer i;
    for (TDialog* d : std::vector<TDialog*>{&g.d, &a.d, &i.d}) {
        auto& b = small.backend;
        for (auto key : {kbTab, kbDown, kbRight, kbLeft, kbUp, kbShiftTab, kbEnd, kbHome})
            b.PushKey(key);
        b.PushAlt('1');
        b.PushAlt('2');
        b.PushText("ab");
        // Clicks at columns 0, 3 and so on up to 18 in one row, which may hit controls, the frame
        // or nothing.
        for (int x = 0; x < 20; x += 3) b.PushClick({x, 3});
        b.PushKey(kbEsc);
        small.app.desktop->InsertUnowned(*d);
        const u16 end = small.app.desktop->ExecView(*d);
        // One of the keys or clicks may press a button before Esc is reached, so the result is
        // checked against the set of commands the dialogs can end with, not against one value.
        EXPECT_TRUE(end == cmCancel || end == cmAccept || end == cmDialogCancel ||
                    end == cmSetDefaults)
            << end;
        // A dialog that ended early leaves input behind, which must not run into the next one.
        b.ClearScript();
    }
}

// ---------------------------------------------------------------------------
// The screen shrinking and growing under an open dialog

// The general options dialog is drawn exactly as before after any run of
// screen sizes that ends at the first one. While it is small, its labels and
// static texts keep their place and width: one that fits inside the frame is
// shown whole, the rest is cut at the frame.
TEST_F(ShellDialogs, GeneralOptionsComeBackWholeAfterTheScreenShrinksAndGrows) {
    GeneralOptions g;
    g.Set(GeneralRecord(0, 0, 0, 0, 1, "", 0));
    Run(g.d);
    // Takes the whole screen, not just the dialog, so traces left outside it after a resize would
    // show as well.
    const Rows before = screen.Screen();
    std::vector<TRect> bounds;
    // The bounds are kept besides the picture, because two different rectangles can look the same
    // when the extra cells are blank.
    for (TView* v : g.d.Children()) bounds.push_back(v->GetBounds());
    // Every run ends at 80 x 25. In between come a size of nothing at all, sizes narrow in one
    // direction and large in the other, and one larger than the start, so that shrinking and
    // growing mix.
    const std::vector<std::vector<TPoint>> runs = {
        {{40, 12}, {80, 25}},
        {{40, 12}, {0, 0}, {80, 25}},
        {{79, 24}, {3, 40}, {120, 50}, {1, 1}, {80, 25}},
    };
    // While small, the controls are cut at the frame, which stays whole;
    // "1 Result save/print:" and "3 Print options:" fit and are whole.
    keys().PushResize(40, 12);
    Run(g.d);
    EXPECT_TRUE(SameRows(screen.Screen(), {
                                              "                                        ",
                                              "╔═[■]══════ Options KQ V6.01 ══════════╗",
                                              "║     Amino acids analysis options:    ║",
                                              "║          [ ] Save amino acids results║",
                                              "║         1 Result save/print:         ║",
                                              "║          (•) 1 letter code           ║",
                                              "║          ( ) 3 letters code,         ║",
                                              "║          ( ) whole names             ║",
                                              "║                                      ║",
                                              "║          3 Print options:            ║",
                                              "╚══════════════════════════════════════╝",
                                              "                                        ",
                                          }));
    for (const auto& sizes : runs) {
        for (TPoint s : sizes) {
            keys().PushResize(s.x, s.y);
            // Each size gets its own run, so the checks after it see the layout at that size and
            // not just the last one.
            Run(g.d);
            // While small, nothing is wider than the dialog or negative.
            for (TView* v : g.d.Children()) {
                EXPECT_GE(v->size.x, 0);
                EXPECT_GE(v->size.y, 0);
                EXPECT_LE(v->size.x, g.d.size.x);
            }
        }
        EXPECT_TRUE(SameRows(screen.Screen(), before)) << sizes.size();
        std::vector<TRect> now;
        for (TView* v : g.d.Children()) now.push_back(v->GetBounds());
        EXPECT_EQ(now, bounds);
    }
}

// A window with a viewer, scroll bars and a corner view following it: each
// is back at its own bounds once the window is back at its size, however
// small it was made in between.
TEST(GrowModes, ChildrenComeBackAtTheirBoundsWhenTheOwnerIsBackAtItsSize) {
    // Needs no application or screen: the window is resized by calling ChangeBounds directly.
    TWindow w(TRect(0, 0, 30, 10), "W", 1);
    struct Child {
        std::uint8_t mode;
        TRect r;
    };
    // The flags name the edges that move with the owner's right and lower side. When the window
    // goes from 30 x 10 to 20 x 8, the viewer's right and lower edges move by 10 and 2, to (1, 1,
    // 19, 7), while a mode of 0 leaves the last view where it is, outside the window.
    const Child kids[] = {
        {gfGrowHiX | gfGrowHiY, TRect(1, 1, 29, 9)},               // viewer
        {gfGrowLoX | gfGrowHiX | gfGrowHiY, TRect(29, 1, 30, 9)},  // vertical bar
        {gfGrowLoY | gfGrowHiX | gfGrowHiY, TRect(2, 9, 28, 10)},  // horizontal bar
        {gfGrowAll, TRect(20, 6, 28, 8)},                          // corner
        {gfGrowHiX, TRect(10, 2, 25, 3)},                          // label
        {gfGrowAll | gfGrowRel, TRect(3, 3, 27, 7)},               // in proportion
        {0, TRect(40, 1, 50, 2)},                                  // outside
    };
    std::vector<TView*> views;
    for (const Child& k : kids) {
        views.push_back(w.Make<TView>(k.r));
        // Set before the first resize, since the mode decides how a child follows its owner.
        views.back()->growMode = k.mode;
    }
    // The sizes go below what the children need, down to nothing. If a child just added each
    // change to its cut-down bounds, it would not come back: the viewer, 28 wide, would need a
    // width of -2 in an empty window, and 0 plus 30 is not 28.
    const std::vector<std::vector<TPoint>> runs = {
        {{16, 6}, {30, 10}},
        {{0, 0}, {30, 10}},
        {{5, 40}, {100, 2}, {17, 7}, {30, 10}},
    };
    for (const auto& sizes : runs) {
        for (TPoint s : sizes) {
            w.ChangeBounds(TRect(0, 0, s.x, s.y));
            for (TView* v : views) {
                EXPECT_GE(v->size.x, 0);
                EXPECT_GE(v->size.y, 0);
            }
        }
        for (std::size_t i = 0; i < views.size(); ++i)
            EXPECT_EQ(views[i]->GetBounds(), kids[i].r) << i << " after " << sizes.size();
    }
    // Put somewhere else while the window is small, a view keeps its new
    // place from then on.
    w.ChangeBounds(TRect(0, 0, 20, 8));
    // The window is 20 x 8 at this point, so the new rectangle is understood relative to that
    // size. Growing by 10 and 2 moves its right and lower edges to 20 and 7, and going back to 20
    // x 8 gives the same rectangle again.
    views[0]->ChangeBounds(TRect(2, 2, 10, 5));
    w.ChangeBounds(TRect(0, 0, 30, 10));
    EXPECT_EQ(views[0]->GetBounds(), TRect(2, 2, 20, 7));
    w.ChangeBounds(TRect(0, 0, 20, 8));
    EXPECT_EQ(views[0]->GetBounds(), TRect(2, 2, 10, 5));
}

// A box that stood centred when it opened stays centred on every desktop
// it fits in, stays inside the desktop where it does not, and is drawn as
// before once the screen is back at its size; a box moved off the centre
// keeps its own place.
TEST_F(ShellDialogs, ACentredBoxStaysCentredWhileTheScreenIsResized) {
    // The pointer keeps the ownership; Run puts the box on the desktop without handing it over.
    // With no key in the script the box stays open from one run to the next.
    std::unique_ptr<TDialog> box =
        MakeMessageBox(StandardMessageBoxRect(app().desktop->GetExtent()), "File not found!!!!!",
                       mfError | mfOKButton);
    TDialog& d = *box;
    Run(d);
    const Rows before = screen.Screen();
    const TRect opened = d.GetBounds();
    // The box is 40 x 9. At 60 x 20 the desktop has 18 rows and the box belongs at (10, 4); at 41
    // x 12 it fits with one cell to spare each way and stands at (0, 0); at 30 x 8 it does not
    // fit.
    const TPoint sizes[] = {{60, 20}, {41, 12}, {30, 8}, {120, 50}, {0, 0}, {80, 25}};
    for (TPoint s : sizes) {
        keys().PushResize(s.x, s.y);
        Run(d);
        // The desktop's size counts, not the screen's: the status line and the menu bar take two
        // rows.
        const TPoint ds = app().desktop->size;
        // Width and height are judged separately, since the box may fit in one direction and not
        // in the other. Where it does not fit, it starts at 0, so its upper left part stays
        // visible.
        if (ds.x >= d.size.x) {
            EXPECT_EQ(d.origin.x, (ds.x - d.size.x) / 2) << s.x;
        } else {
            EXPECT_EQ(d.origin.x, 0) << s.x;
        }
        if (ds.y >= d.size.y) {
            EXPECT_EQ(d.origin.y, (ds.y - d.size.y) / 2) << s.y;
        } else {
            EXPECT_EQ(d.origin.y, 0) << s.y;
        }
    }
    EXPECT_EQ(d.GetBounds(), opened);
    EXPECT_TRUE(SameRows(screen.Screen(), before));
    // Moved by the user: no longer centred, it keeps its place.
    d.MoveTo(2, 3);
    // The centre would now be (10, 4), but the box fits at (2, 3) and has to stay there, also
    // after the screen has grown back.
    keys().PushResize(60, 20);
    Run(d);
    EXPECT_EQ(d.GetBounds(), TRect(2, 3, 42, 12));
    keys().PushResize(80, 25);
    Run(d);
    EXPECT_EQ(d.GetBounds(), TRect(2, 3, 42, 12));
}

}  // namespace
}  // namespace tv
