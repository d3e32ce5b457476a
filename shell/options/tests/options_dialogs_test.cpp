// The general and advanced options dialogs: layout, data records, the file
// round trip of "Update", "Default" and cancelling, the Alt-digit labels.
#include "shell/options/options_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "shell/app/commands.h"
#include "shell/app/tests/install_fixture.h"
#include "testing/runtime_error_of.h"
#include "tv/controls/history_list.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/views/window.h"

namespace kq::shell {
namespace {

using testing::InstallTree;

// The backend is declared before the application built on it, so it is constructed first and
// destroyed last. Each fixture has its own install tree, so files written by one test can't reach
// another.
struct OptionsFixture {
    OptionsFixture() : backend(80, 25), app(backend) { app.Init(); }
    std::string Options() const { return InstallTree::Read(tree.paths.options + "/options"); }
    std::string Advopt() const { return InstallTree::Read(tree.paths.options + "/advopt"); }
    // The report box's text, its words joined by single blanks (the box at
    // (20, 5, 60, 12) ended at once).
    std::string Report() const {
        std::string words;
        // Covers the two text rows of the box and the widest line in use: "All advanced option
        // values were set" runs from column 23 to 57, and the right edge 58 is exclusive.
        for (const std::string& row : testing::Shown(backend, 23, 7, 58, 9)) {
            std::istringstream in(row);
            // Reading word by word drops the padding, so a message wrapped over two rows comes
            // back as one line.
            for (std::string w; in >> w;) words += (words.empty() ? "" : " ") + w;
        }
        return words;
    }
    InstallTree tree;
    tv::TMemoryBackend backend;
    tv::TApplication app;
};

TEST(GeneralOptions, DialogShowsEveryControlAsTheDefaultFileLeavesThem) {
    OptionsFixture f;
    tv::TDataRecord record = GeneralOptionsRecord(kq::DefaultGeneralOptions());
    auto dialog = MakeGeneralOptionsDialog();
    // No key is scripted, so the dialog is drawn, ends when it finds no more input, and leaves its
    // picture in the backend.
    f.app.ExecuteDialog(*dialog, &record);
    EXPECT_TRUE(testing::SameRows(
        testing::Shown(f.backend, 5, 1, 75, 22),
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
    // Record order: save flag, save style, screen style, print flag, LPT1
    // flag, port name, print selection.
    EXPECT_EQ(record, (tv::TDataRecord{std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0},
                                       std::uint16_t{0}, std::uint16_t{1}, std::string(),
                                       std::uint16_t{0}}));
}

// The general options dialog on the desktop, run until its script is used
// up and kept there, so its focus and record can be examined between runs.
// Its children in insertion order (0 is the frame): 2 the save box, 3 the
// save style, 4 its label, 5 the screen style, 6 its label, 7 "Print
// results", 8 the LPT1 box, 9 the port box, 10 the print label, 13 the print
// selection, 14 Cancel, 15 Default, 16 Update.
struct GeneralDialog : OptionsFixture {
    // Owned here and not by the desktop. As a member of the derived struct it is destroyed before
    // the application in the base.
    std::unique_ptr<TChoiceDialog> d = MakeGeneralOptionsDialog();
    tv::TView* At(std::size_t i) const { return d->Children().at(i); }
    // Gives null when the child at that index isn't a label, so a changed insertion order shows up
    // as a crash in the tests that use it.
    tv::TLabel* LabelAt(std::size_t i) const { return dynamic_cast<tv::TLabel*>(At(i)); }
    tv::TInputLine* Port() const { return dynamic_cast<tv::TInputLine*>(At(9)); }
    std::uint16_t Run() {
        // Inserted on the first run only. Later runs find an owner and carry on with the focus and
        // values the last one left.
        if (d->Owner() == nullptr)
            app.desktop->InsertUnowned(*d);
        // Returns the command that ended the dialog, or cmCancel when the script ran out while it
        // was still open.
        return app.desktop->ExecView(*d);
    }
    void Set(const tv::TDataRecord& record) {
        // Loads straight into the controls, past GeneralOptionsRecord, so tests can supply values
        // that the conversion functions would change.
        tv::TDataReader r(record);
        d->SetData(r);
    }
    tv::TDataRecord Get() const {
        tv::TDataRecord r;
        d->GetData(r);
        return r;
    }
};

using u16 = std::uint16_t;

// Takes the seven values in record order, which keeps the expected records on one line.
tv::TDataRecord GeneralRecord(u16 save, u16 saveStyle, u16 screenStyle, u16 print, u16 lpt1,
                              std::string port, u16 selection) {
    return {save, saveStyle, screenStyle, print, lpt1, std::move(port), selection};
}

TEST(GeneralOptions, FocusStartsOnTheFirstControlAndTabGoesInInsertionOrder) {
    GeneralDialog g;
    g.Set(GeneralRecord(0, 0, 0, 0, 1, "", 0));
    EXPECT_EQ(g.d->current, g.At(2));
    // The gaps are the labels 4, 6 and 10, the history button 11 and the static text 12, none of
    // which Tab stops at. The tenth step wraps round to the first control.
    const std::vector<tv::TView*> order = {g.At(3),  g.At(5),  g.At(7),  g.At(8),  g.At(9),
                                           g.At(13), g.At(14), g.At(15), g.At(16), g.At(2)};
    std::vector<tv::TView*> seen;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // One key for each run, so the focus can be noted after every single step.
        g.backend.PushKey(tv::kbTab);
        g.Run();
        seen.push_back(g.d->current);
    }
    EXPECT_EQ(seen, order);
    // Going back from the first control wraps to Update, the last child inserted.
    g.backend.PushKey(tv::kbShiftTab);
    g.Run();
    EXPECT_EQ(g.d->current, g.At(16));
}

TEST(GeneralOptions, AltDigitsFocusThroughTheLabels) {
    GeneralDialog g;
    g.Set(GeneralRecord(0, 0, 0, 0, 1, "", 0));
    // `focus` is the child the digit should reach and `lit` its label. The digits are taken out of
    // order, so the focus has to move backwards as well as forwards.
    const struct {
        char digit;
        std::size_t focus;
        std::size_t lit;
    } cases[] = {{'1', 3, 4}, {'3', 7, 10}, {'2', 5, 6}};
    for (const auto& c : cases) {
        g.backend.PushAlt(c.digit);
        g.Run();
        EXPECT_EQ(g.d->current, g.At(c.focus)) << c.digit;
        // Checks all three labels, so a label that stayed lit after the focus had left it would
        // fail too.
        for (std::size_t l : {4U, 6U, 10U})
            EXPECT_EQ(g.LabelAt(l)->Highlighted(), l == c.lit) << c.digit;
    }
    // Attributes: the lit label and the item under the cursor of the focused
    // cluster stand out (screen cells of the dialog at (5, 1)).
    g.backend.PushAlt('1');
    g.Run();
    // Adds the dialog's corner (5, 1), so the positions below are relative to the dialog.
    const auto attr = [&](int x, int y) { return g.backend.CellAt(5 + x, 1 + y).attr; };
    EXPECT_NE(attr(11, 3), attr(41, 3));  // "1 Result..." against "2 Results..."
    EXPECT_EQ(attr(41, 3), attr(11, 8));  // both unlit labels alike
    EXPECT_NE(attr(15, 4), attr(15, 5));  // the cursor's item against the next
    EXPECT_EQ(attr(15, 5), attr(45, 5));  // unfocused items alike
    // From inside the port box the digits are typed, Alt-digits still move.
    g.Port()->Select();
    // Ends in a plain 1, which has to arrive as text; the Alt-1 that follows must move the focus
    // and add nothing to the box.
    g.backend.PushText("lp1");
    g.backend.PushAlt('1');
    g.Run();
    EXPECT_EQ(g.Port()->Text(), "lp1");
    EXPECT_EQ(g.d->current, g.At(3));
}

TEST(GeneralOptions, AltDigitsReachTheDialogBeforeNumberedWindows) {
    GeneralDialog g;
    // Window number 1 competes for Alt-1. The dialog has to take the key for its own label, or the
    // focus would leave it while it runs.
    auto* w1 = g.app.desktop->Insert(std::make_unique<tv::TWindow>(tv::TRect(0, 0, 20, 5), "W", 1));
    g.backend.PushAlt('1');
    g.Run();
    EXPECT_EQ(g.d->current, g.At(3));
    EXPECT_EQ(g.app.desktop->current, g.d.get());
    EXPECT_FALSE(w1->GetState(tv::sfSelected));
}

TEST(GeneralOptions, SpaceArrowsAndTypingSetTheRecordInOrder) {
    GeneralDialog g;
    // The expected changes, in record order: save style 1 to 2, print flag 0 to 1, LPT1 flag 1 to
    // 0, port "com2" to "lpt2", and selection 3 to 1 as bit 1 is cleared. The save flag 3 and the
    // screen style 2 aren't touched.
    g.Set(GeneralRecord(3, 1, 2, 0, 1, "com2", 3));
    g.backend.PushAlt('1');
    g.backend.PushKey(tv::kbDown);  // radio buttons mark the item they move to
    g.backend.PushAlt('3');
    g.backend.PushKey(tv::kbSpace);  // marks "Print results"
    g.backend.PushKey(tv::kbTab);
    g.backend.PushKey(tv::kbSpace);  // clears the LPT1 box
    g.backend.PushKey(tv::kbTab);
    g.backend.PushText("lpt2");  // the whole text was selected, so it is replaced
    g.backend.PushKey(tv::kbTab);
    // In a check box cluster Down moves the cursor without marking anything, so the Space that
    // follows acts on the second box.
    g.backend.PushKey(tv::kbDown);
    g.backend.PushKey(tv::kbSpace);  // clears "Print protein results"
    g.Run();
    // A save flag of 3 shows marked and gives 3 back untouched (the caller
    // keeps bit 0).
    EXPECT_EQ(g.Get(), GeneralRecord(3, 2, 2, 1, 0, "lpt2", 1));
}

TEST(GeneralOptions, ARadioValueOutOfRangeMarksNoneAndComesBackAsItWas) {
    GeneralDialog g;
    // Both values lie beyond the last button, 2. The dialog must neither mark a button for them
    // nor replace them.
    g.Set(GeneralRecord(0, 7, 0xFFFF, 0, 0, "", 0));
    g.Run();
    EXPECT_TRUE(testing::SameRows(
        testing::Shown(g.backend, 5, 5, 75, 8),
        {
            "║          ( ) 1 letter code             ( ) 1 letter code           ║",
            "║          ( ) 3 letters code,           ( ) 3 letters code,         ║",
            "║          ( ) whole names               ( ) whole names             ║",
        }));
    // Turning such a value into 0 is the work of GeneralOptionsFromRecord and happens only when
    // the record is converted for the file.
    EXPECT_EQ(g.Get(), GeneralRecord(0, 7, 0xFFFF, 0, 0, "", 0));
}

TEST(GeneralOptions, ThePortBoxHoldsOneHundredTwentyCharacters) {
    GeneralDialog g;
    // Ten characters too many, to show that the limit holds for loaded data as well as for typing.
    g.Set(GeneralRecord(0, 0, 0, 0, 1, std::string(130, 'p'), 0));
    EXPECT_EQ(g.Port()->Text(), std::string(120, 'p'));
    g.Port()->Select();
    // Empties the box, so the typed text starts from nothing. It has 119 + 2 = 121 characters: "b"
    // is the 120th and stays, "c" is the 121st and is dropped.
    g.backend.PushKey(tv::kbCtrlY);
    g.backend.PushText(std::string(119, 'a') + "bc");
    g.Run();
    EXPECT_EQ(g.Port()->Text(), std::string(119, 'a') + "b");
    EXPECT_EQ(std::get<std::string>(g.Get()[5]), std::string(119, 'a') + "b");
}

TEST(GeneralOptions, EndsWithTheButtonPressedOrEscAndNeverOnEnter) {
    // Shift-Tab walks back over the buttons: once to Update, twice to Default, three times to
    // Cancel. The Cancel button gives cmDialogCancel while Esc gives cmCancel, so the two can be
    // told apart. In the Enter cases cmCancel comes from the extra Esc, which shows that Enter
    // ended nothing.
    const struct {
        const char* name;
        std::vector<u16> keys;
        u16 result;
    } cases[] = {
        {"Esc", {tv::kbEsc}, tv::cmCancel},
        {"Enter on the first control", {tv::kbEnter}, tv::cmCancel},
        {"Space on Update", {tv::kbShiftTab, tv::kbSpace}, cmAccept},
        {"Space on Default", {tv::kbShiftTab, tv::kbShiftTab, tv::kbSpace}, cmSetDefaults},
        {"Space on Cancel",
         {tv::kbShiftTab, tv::kbShiftTab, tv::kbShiftTab, tv::kbSpace},
         cmDialogCancel},
        {"Enter on a focused button", {tv::kbShiftTab, tv::kbEnter}, tv::cmCancel},
    };
    for (const auto& c : cases) {
        GeneralDialog g;
        for (u16 k : c.keys) g.backend.PushKey(k);
        // When a button has already ended the dialog, this key is left unread and does no harm.
        g.backend.PushKey(tv::kbEsc);  // ends whatever is left open
        EXPECT_EQ(g.Run(), c.result) << c.name;
    }
}

TEST(GeneralOptions, EnterInAClusterOrThePortBoxPressesNothing) {
    GeneralDialog g;
    // One of each kind of place: a check box, a radio group, the port box and the cluster of two
    // boxes.
    for (std::size_t i : {2U, 3U, 9U, 13U}) {
        g.At(i)->Select();
        g.backend.PushKey(tv::kbEnter);
        EXPECT_EQ(g.Run(), tv::cmCancel) << i;  // still open when the script ran out
        // The key was taken from the script, so the dialog saw Enter and stayed open, not that the
        // key went unread.
        EXPECT_EQ(g.backend.Pending(), 0U) << i;
        EXPECT_EQ(g.d->current, g.At(i)) << i;
    }
    // A click presses a button wherever the focus is.
    g.backend.PushClick({5 + 50 + 3, 1 + 18});
    EXPECT_EQ(g.Run(), cmSetDefaults);
}

TEST(GeneralOptions, TheMouseOnLabelsItemsAndTheCloseIcon) {
    GeneralDialog g;
    g.Set(GeneralRecord(0, 0, 0, 0, 1, "", 0));
    const tv::TPoint o{5, 1};                  // the dialog's corner on the screen
    g.backend.PushClick({o.x + 45, o.y + 3});  // on "2 Results output:"
    g.backend.PushClick({o.x + 12, o.y + 6});  // on "whole names" of the left group
    // Both clicks are handled in one run. The label moves the focus to the right group, then the
    // item moves it to the left one and marks its third button, value 2. The right group keeps 0,
    // since a click on a label marks nothing.
    g.Run();
    EXPECT_EQ(g.d->current, g.At(3));
    EXPECT_TRUE(g.LabelAt(4)->Highlighted());
    EXPECT_EQ(g.Get(), GeneralRecord(0, 2, 0, 0, 1, "", 0));
    g.backend.PushClick({o.x + 3, o.y});  // the close icon
    // The close icon ends the dialog with the same command as Esc, not with that of the Cancel
    // button.
    EXPECT_EQ(g.Run(), tv::cmCancel);
    EXPECT_EQ(g.backend.Pending(), 0U);
}

TEST(GeneralOptions, ThePortHistoryOffersListZero) {
    GeneralDialog g;
    // The history outlives a dialog, so entries from other tests are cleared first; the list drawn
    // below must hold just the two texts added here.
    tv::ClearHistory();
    g.Set(GeneralRecord(0, 0, 0, 0, 1, "", 0));
    tv::HistoryAdd(0, "lpt2");  // typed into a file dialog's name box earlier
    tv::HistoryAdd(0, "run1");
    g.Port()->Select();
    g.backend.PushKey(tv::kbDown);  // opens the history over the box
    g.Run();                        // ends with the script, the box unchanged
    // From the row above the box, one column wider on each side, eight rows
    // tall, most recent text first.
    EXPECT_TRUE(testing::SameRows(testing::Shown(g.backend, 5 + 9, 1 + 12, 5 + 52, 1 + 20),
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
    EXPECT_EQ(g.Port()->Text(), "");
    // The first Down opens the list on "run1", the second moves to "lpt2", and Enter copies it
    // into the box.
    g.backend.PushKey(tv::kbDown);
    g.backend.PushKey(tv::kbDown);
    g.backend.PushKey(tv::kbEnter);
    g.Run();
    EXPECT_EQ(g.Port()->Text(), "lpt2");
    EXPECT_EQ(g.d->current, g.Port());
}

// Screen positions on the Update buttons: the dialog corners (5, 1) and (5, 5), plus 7 columns and
// the button rows 18 and 8.
const tv::TPoint kGeneralUpdate{12, 19};
const tv::TPoint kAdvancedUpdate{12, 13};

// One run of a command from file to file. `keys` fills the script before the command starts, since
// the command doesn't return until its dialogs have ended.
struct FileCase {
    const char* name;
    const char* before;
    // A std::function rather than a plain pointer, because one of the scripts captures a string.
    std::function<void(tv::TMemoryBackend&)> keys;
    const char* after;
    const char* report;  // "" no box
};

TEST(GeneralOptions, UpdateDefaultAndCancelWriteTheFileAsTheyShould) {
    const std::string port121(121, 'p');
    // The second case traces the clean-up on writing: save flag 3 becomes 1 by its low bit and
    // save style 7 becomes 0, while the selection 3 stays, as both its bits have a box. The file
    // changes although no control was touched.
    const FileCase cases[] = {
        {"Update after changes", "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n",
         [](tv::TMemoryBackend& b) {
             b.PushAlt('3');
             b.PushText(" ");  // "Print results"
             b.PushAlt('2');
             b.PushKey(tv::kbDown);  // "3 letters code," on the screen
             b.PushAlt('1');
             // Each Down marks the next button, so two of them take the save style from 0 to 2.
             // With one Down in the other group, the second and third lines of the file become 2
             // and 1.
             b.PushKey(tv::kbDown);
             b.PushKey(tv::kbDown);  // "whole names" for the saved results
             b.PushClick(kGeneralUpdate);
         },
         "0\r\n2\r\n1\r\n1\r\n1\r\n0\r\n0\r\n", "Updated succesfully"},
        {"values beyond the controls", "3\r\n7\r\n1\r\n1\r\n0\r\nLPT2\r\n3\r\n",
         [](tv::TMemoryBackend& b) { b.PushClick(kGeneralUpdate); },
         "1\r\n0\r\n1\r\n1\r\n0\r\nLPT2\r\n3\r\n", "Updated succesfully"},
        {"a port name of 121 characters keeps 120", "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n",
         [port121](tv::TMemoryBackend& b) {
             // Alt-3 goes to "Print results"; two Tabs pass the LPT1 box and reach the port box.
             b.PushAlt('3');
             b.PushKey(tv::kbTab);
             b.PushKey(tv::kbTab);
             b.PushText(port121);
             b.PushKey(tv::kbTab);
             b.PushText(" ");  // "Print amino acids results"
             b.PushClick(kGeneralUpdate);
         },
         nullptr, "Updated succesfully"},
        {"Default", "1\r\n2\r\n2\r\n1\r\n0\r\nout.txt\r\n3\r\n",
         [](tv::TMemoryBackend& b) {
             // The Default button. The new file has to hold the default values whatever the dialog
             // was showing.
             b.PushClick(tv::TPoint{58, 19});
         },
         "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n", "All option values were set to default"},
        {"Enter then Esc", "1\r\n2\r\n2\r\n1\r\n0\r\nout.txt\r\n3\r\n",
         [](tv::TMemoryBackend& b) {
             // Marks a box so that there is a change to lose; the file must still come out as it
             // went in.
             b.PushAlt('3');
             b.PushText(" ");
             b.PushKey(tv::kbEnter);
             b.PushKey(tv::kbEsc);
             b.PushKey(tv::kbF2);  // left over: nothing came after Esc
         },
         "1\r\n2\r\n2\r\n1\r\n0\r\nout.txt\r\n3\r\n", ""},
        {"Cancel", "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n",
         [](tv::TMemoryBackend& b) {
             b.PushAlt('3');
             b.PushText(" ");
             // The Cancel button, again with a changed box that must not reach the file.
             b.PushClick(tv::TPoint{32, 19});
             // A key that should stay unread. A report box would have taken it from the script.
             b.PushKey(tv::kbF2);
         },
         "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n", ""},
    };
    for (const FileCase& c : cases) {
        OptionsFixture f;
        InstallTree::Write(f.tree.paths.options + "/options", c.before);
        c.keys(f.backend);
        RunGeneralOptions(f.app, f.tree.paths);
        // A null `after` stands for the long port name, whose 120 characters are built here. The
        // last line is 1 because the script also marks "Print amino acids results".
        const std::string after =
            c.after ? c.after : "0\r\n0\r\n0\r\n0\r\n1\r\n" + std::string(120, 'p') + "\r\n1\r\n";
        EXPECT_EQ(f.Options(), after) << c.name;
        if (*c.report) {
            EXPECT_NE(f.Report().find(c.report), std::string::npos) << c.name << "\n"
                                                                    << f.backend.Dump();
            // The click was the last input, so the report box found the script empty and ended by
            // itself, leaving its text on the screen.
            EXPECT_EQ(f.backend.Pending(), 0U) << c.name;
        } else {
            // The one event left is the F2 at the end of the script, which shows that no box
            // opened after the dialog.
            EXPECT_EQ(f.backend.Pending(), 1U) << c.name;
        }
        // Checked for every case, so the options folder stays current after cancelling as well as
        // after writing.
        EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.options);
    }
}

TEST(AdvancedOptions, DialogLayoutAndRecord) {
    OptionsFixture f;
    // The 2 passes into the record unchanged, yet its box is drawn empty below because bit 0 is
    // clear.
    tv::TDataRecord record = AdvancedOptionsRecord(kq::AdvancedOptions{1, 0, 2, 1, 0});
    EXPECT_EQ(record, (tv::TDataRecord{std::uint16_t{1}, std::uint16_t{0}, std::uint16_t{2},
                                       std::uint16_t{1}, std::uint16_t{0}}));
    auto dialog = MakeAdvancedOptionsDialog();
    f.app.ExecuteDialog(*dialog, &record);
    EXPECT_TRUE(testing::SameRows(
        testing::Shown(f.backend, 5, 5, 75, 16),
        {
            "╔═[■]════════════════ Advanced Options KQ V6.01 ═════════════════════╗",
            "║                          Advanced optios:                          ║",
            "║         [X] Do not show amino acids sequence                       ║",
            "║         [ ] Save amino acids counts to \"protein name\" file         ║",
            "║         [ ] Disable precounts in protein analysis option           ║",
            "║         [X] Open results files with DOS editor                     ║",
            "║         [ ] Always calculate molar masses for dsDNA molecule       ║",
            "║                                                                    ║",
            "║        Update    ▄         Cancel    ▄              Default    ▄   ║",
            "║     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀      ▀▀▀▀▀▀▀▀▀▀▀▀▀▀            ▀▀▀▀▀▀▀▀▀▀▀▀▀▀   ║",
            "╚════════════════════════════════════════════════════════════════════╝",
        }));
}

TEST(AdvancedOptions, UpdateDefaultAndCancelWriteTheFileAsTheyShould) {
    // The second case shows the low bit rule on whole lines: 2, 1, 2, 1, 3 are written back as 0,
    // 1, 0, 1, 1 by Update alone.
    const FileCase cases[] = {
        {"only the editor box", "0\r\n0\r\n0\r\n0\r\n0\r\n",
         [](tv::TMemoryBackend& b) {
             // Each option is its own Tab stop, so three Tabs lead from the first box to the
             // fourth, the editor option.
             b.PushKey(tv::kbTab);
             b.PushKey(tv::kbTab);
             b.PushKey(tv::kbTab);
             b.PushText(" ");
             b.PushClick(kAdvancedUpdate);
         },
         "0\r\n0\r\n0\r\n1\r\n0\r\n", "Updated succesfully"},
        {"a 2 shows empty and is written as 0", "2\r\n1\r\n2\r\n1\r\n3\r\n",
         [](tv::TMemoryBackend& b) { b.PushClick(kAdvancedUpdate); }, "0\r\n1\r\n0\r\n1\r\n1\r\n",
         "Updated succesfully"},
        {"Default", "1\r\n1\r\n1\r\n1\r\n1\r\n",
         [](tv::TMemoryBackend& b) {
             b.PushClick(tv::TPoint{58, 13});
         },
         "0\r\n0\r\n0\r\n0\r\n0\r\n", "All advanced option values were set to default"},
        {"Esc", "1\r\n1\r\n1\r\n1\r\n1\r\n",
         [](tv::TMemoryBackend& b) {
             // Space clears the first box, Enter must not accept the change, and Esc then throws
             // it away. F2 stays unread as proof that no report followed.
             b.PushText(" ");
             b.PushKey(tv::kbEnter);
             b.PushKey(tv::kbEsc);
             b.PushKey(tv::kbF2);
         },
         "1\r\n1\r\n1\r\n1\r\n1\r\n", ""},
    };
    for (const FileCase& c : cases) {
        OptionsFixture f;
        InstallTree::Write(f.tree.paths.options + "/advopt", c.before);
        c.keys(f.backend);
        RunAdvancedOptions(f.app, f.tree.paths);
        EXPECT_EQ(f.Advopt(), c.after) << c.name;
        if (*c.report) {
            EXPECT_NE(f.Report().find(c.report), std::string::npos) << c.name << "\n"
                                                                    << f.backend.Dump();
        } else {
            // Only the Esc case gets here, with its F2 still waiting.
            EXPECT_EQ(f.backend.Pending(), 1U) << c.name;
        }
        EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.options);
    }
}

// The advanced options dialog, kept on the desktop between runs: children 2
// to 6 are its five boxes (0 is the frame), 7 Cancel, 8 Default, 9 Update.
struct AdvancedDialog : OptionsFixture {
    std::unique_ptr<TChoiceDialog> d = MakeAdvancedOptionsDialog();
    // Takes the option's index from 0 to 4; the frame and the heading come before the boxes, hence
    // the 2.
    tv::TView* Box(std::size_t i) const { return d->Children().at(2 + i); }
    std::uint16_t Run() {
        if (d->Owner() == nullptr)
            app.desktop->InsertUnowned(*d);
        return app.desktop->ExecView(*d);
    }
};

TEST(AdvancedOptions, OneBoxPerOptionTabbedInOrderAndTheButtonsAfterThem) {
    AdvancedDialog a;
    // Starts with a marked box, a 2 that must look empty, and the fourth option off, so that
    // marking it can be seen both in the picture and in the record.
    const tv::TDataRecord in{u16{0}, u16{1}, u16{2}, u16{0}, u16{0}};
    tv::TDataReader r(in);
    a.d->SetData(r);
    EXPECT_EQ(a.d->current, a.Box(0));
    // Tab to the fourth option and mark it.
    for (int i = 0; i < 3; ++i) a.backend.PushKey(tv::kbTab);
    a.backend.PushKey(tv::kbSpace);
    // The script ends with the dialog still open, which counts as cmCancel. The dialog object
    // keeps its state, so the checks below still see the marked box.
    EXPECT_EQ(a.Run(), tv::cmCancel);
    EXPECT_EQ(a.d->current, a.Box(3));
    EXPECT_TRUE(testing::SameRows(
        testing::Shown(a.backend, 5, 5, 75, 16),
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
    tv::TDataRecord out;
    a.d->GetData(out);
    // A value of 2 shows empty and comes back as it was; bit 0 is the box.
    EXPECT_EQ(out, (tv::TDataRecord{u16{0}, u16{1}, u16{2}, u16{1}, u16{0}}));
    // The buttons follow the boxes in their insertion order: the fifth box,
    // Cancel, Default, Update.
    for (int i = 0; i < 4; ++i) a.backend.PushKey(tv::kbTab);
    // Presses the button the four Tabs led to; cmAccept proves that it is Update.
    a.backend.PushKey(tv::kbSpace);
    EXPECT_EQ(a.Run(), cmAccept);
}

TEST(AdvancedOptions, ThroughExecuteDialogTheRecordChangesOnlyOnUpdate) {
    // In the Update case three of the Shift-Tabs return from the fourth box to the first and the
    // fourth one wraps to Update. In the Esc case the second box is marked, yet its value has to
    // stay 0 in the caller's record.
    const struct {
        const char* name;
        std::vector<u16> keys;
        u16 result;
        tv::TDataRecord after;
    } cases[] = {
        // From the first box to the fourth, mark it, back round to "Update".
        {"Update",
         {tv::kbTab, tv::kbTab, tv::kbTab, tv::kbSpace, tv::kbShiftTab, tv::kbShiftTab,
          tv::kbShiftTab, tv::kbShiftTab, tv::kbSpace},
         cmAccept,
         {u16{0}, u16{0}, u16{0}, u16{1}, u16{0}}},
        // Esc: the record is left as it was loaded.
        {"Esc",
         {tv::kbTab, tv::kbSpace, tv::kbEsc},
         tv::cmCancel,
         {u16{0}, u16{0}, u16{0}, u16{0}, u16{0}}},
    };
    for (const auto& c : cases) {
        OptionsFixture f;
        auto dialog = MakeAdvancedOptionsDialog();
        tv::TDataRecord data{u16{0}, u16{0}, u16{0}, u16{0}, u16{0}};
        for (u16 k : c.keys) f.backend.PushKey(k);
        EXPECT_EQ(f.app.ExecuteDialog(*dialog, &data), c.result) << c.name;
        // ExecuteDialog copies the controls back only for an accepting result, which is what lets
        // the callers ignore the record after a cancel.
        EXPECT_EQ(data, c.after) << c.name;
    }
}

// The report after a file is written: an information box at (20, 5, 60, 12)
// with its message centred, taken by Enter or Esc.
TEST(OptionsDialogs, TheReportBoxesShowTheirMessageCentred) {
    const struct {
        const char* name;
        bool advanced;
        // Where to click in the options dialog; `key` then answers the report box that follows.
        tv::TPoint button;
        u16 key;
        // The longer message doesn't fit on one row, so it also shows that each wrapped line is
        // centred by itself.
        std::vector<std::string> rows;  // of (20, 5, 60, 12)
    } cases[] = {
        {"Update",
         false,
         kGeneralUpdate,
         tv::kbEnter,
         {
             "╔═[■]════════ Information ═════════════╗",
             "║                                      ║",
             "║          Updated succesfully         ║",
             "║                                      ║",
             "║                  OK   ▄              ║",
             "║                ▀▀▀▀▀▀▀▀              ║",
             "╚══════════════════════════════════════╝",
         }},
        {"advanced Default",
         true,
         {5 + 50 + 3, 5 + 8},
         tv::kbEsc,
         {
             "╔═[■]════════ Information ═════════════╗",
             "║                                      ║",
             "║  All advanced option values were set ║",
             "║              to default              ║",
             "║                  OK   ▄              ║",
             "║                ▀▀▀▀▀▀▀▀              ║",
             "╚══════════════════════════════════════╝",
         }},
    };
    for (const auto& c : cases) {
        OptionsFixture f;
        // Both files are put in place for every case, so either command finds the one it reads.
        InstallTree::Write(f.tree.paths.options + "/options",
                           "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n");
        InstallTree::Write(f.tree.paths.options + "/advopt", "0\r\n0\r\n0\r\n0\r\n0\r\n");
        // The click ends the dialog and the key is left for the report. Both are queued beforehand
        // because the command runs the two boxes in one call.
        f.backend.PushClick(c.button);
        f.backend.PushKey(c.key);
        if (c.advanced)
            RunAdvancedOptions(f.app, f.tree.paths);
        else
            RunGeneralOptions(f.app, f.tree.paths);
        // Nothing left over means that the report box itself took the Enter or Esc.
        EXPECT_EQ(f.backend.Pending(), 0U) << c.name;
        EXPECT_TRUE(testing::SameRows(testing::Shown(f.backend, 20, 5, 60, 12), c.rows)) << c.name;
    }
}

// On a screen far smaller than the dialogs, every key and click still lands
// somewhere harmless and Esc ends each of them.
TEST(OptionsDialogs, OnATinyScreenTheyRunClippedWithoutHarm) {
    // The dialogs are 70 columns wide and 21 and 11 rows high, so most of their controls lie
    // outside this screen.
    tv::TMemoryBackend backend(20, 6);
    tv::TApplication app(backend);
    app.Init();
    // Down in the port box can open the history, so the list is emptied to make the run the same
    // each time.
    tv::ClearHistory();
    for (auto make : {MakeGeneralOptionsDialog, MakeAdvancedOptionsDialog}) {
        auto d = make();
        for (u16 key : {tv::kbTab, tv::kbDown, tv::kbRight, tv::kbLeft, tv::kbUp, tv::kbShiftTab,
                        tv::kbEnd, tv::kbHome})
            backend.PushKey(key);
        backend.PushAlt('1');
        backend.PushAlt('2');
        backend.PushText("ab");
        // Seven clicks along row 3, from column 0 to 18, some of which may hit controls and some
        // the frame.
        for (int x = 0; x < 20; x += 3) backend.PushClick({x, 3});
        backend.PushKey(tv::kbEsc);
        app.desktop->InsertUnowned(*d);
        const u16 end = app.desktop->ExecView(*d);
        // Which command comes back depends on what the clicks happened to hit, so any of the
        // regular endings will do.
        EXPECT_TRUE(end == tv::cmCancel || end == cmAccept || end == cmDialogCancel ||
                    end == cmSetDefaults)
            << end;
        // A click may have ended the dialog early; the unread rest must not drive the next one.
        backend.ClearScript();
    }
}

// The general options dialog is drawn exactly as before after any run of
// screen sizes that ends at the first one. While it is small, its labels and
// static texts keep their place and width: one that fits inside the frame is
// shown whole, the rest is cut at the frame.
TEST(GeneralOptions, ComeBackWholeAfterTheScreenShrinksAndGrows) {
    GeneralDialog g;
    g.Set(GeneralRecord(0, 0, 0, 0, 1, "", 0));
    g.Run();
    g.app.FlushScreen();
    // The picture and the bounds at 80 by 25 are the reference for every run of sizes below.
    const std::vector<std::string> before = g.backend.Rows();
    std::vector<tv::TRect> bounds;
    for (tv::TView* v : g.d->Children()) bounds.push_back(v->GetBounds());
    // Includes an empty screen, a single cell and sizes larger than the first, since rounding or
    // clamping at one size must not carry over to the next. Every run ends at 80 by 25, where the
    // reference was taken.
    const std::vector<std::vector<tv::TPoint>> runs = {
        {{40, 12}, {80, 25}},
        {{40, 12}, {0, 0}, {80, 25}},
        {{79, 24}, {3, 40}, {120, 50}, {1, 1}, {80, 25}},
    };
    // While small, the controls are cut at the frame, which stays whole;
    // "1 Result save/print:" and "3 Print options:" fit and are whole.
    g.backend.PushResize(40, 12);
    // Running the dialog again makes it take the queued resize event; until then the layout is the
    // old one.
    g.Run();
    g.app.FlushScreen();
    EXPECT_TRUE(testing::SameRows(g.backend.Rows(), {
                                                        "╔═[■]══════ Options KQ V6.01 ══════════╗",
                                                        "║     Amino acids analysis options:    ║",
                                                        "║          [ ] Save amino acids results║",
                                                        "║         1 Result save/print:         ║",
                                                        "║          (•) 1 letter code           ║",
                                                        "║          ( ) 3 letters code,         ║",
                                                        "║          ( ) whole names             ║",
                                                        "║                                      ║",
                                                        "║          3 Print options:            ║",
                                                        "║          [ ] Print results           ║",
                                                        "║                                      ║",
                                                        "╚══════════════════════════════════════╝",
                                                    }));
    for (const auto& sizes : runs) {
        for (tv::TPoint size : sizes) {
            g.backend.PushResize(size.x, size.y);
            g.Run();
            // While small, nothing is wider than the dialog or negative.
            for (tv::TView* v : g.d->Children()) {
                // A view squeezed past the edge must end at size 0 and not below it.
                EXPECT_GE(v->size.x, 0);
                EXPECT_GE(v->size.y, 0);
                EXPECT_LE(v->size.x, g.d->size.x);
            }
        }
        g.app.FlushScreen();
        EXPECT_TRUE(testing::SameRows(g.backend.Rows(), before)) << sizes.size();
        std::vector<tv::TRect> now;
        for (tv::TView* v : g.d->Children()) now.push_back(v->GetBounds());
        // The bounds are compared besides the picture, because a control could have moved or grown
        // without changing a drawn cell.
        EXPECT_EQ(now, bounds);
    }
}

TEST(OptionsDialogs, AMissingOrMalformedFileEndsTheProgramBeforeTheDialog) {
    {
        OptionsFixture f;
        // With the folder still there and only the file gone, the error is number 2, file not
        // found.
        std::filesystem::remove(f.tree.paths.options + "/options");
        EXPECT_EQ(kq::testing::RuntimeErrorOf([&] { RunGeneralOptions(f.app, f.tree.paths); }),
                  "Runtime error 2: file not found: options");
        // No flush took place, so the error came before anything was drawn.
        EXPECT_EQ(f.backend.Flushes(), 0);
    }
    {
        OptionsFixture f;
        // The first line is a proper number, so the reading gets as far as the second and fails
        // there with 106, invalid numeric format.
        InstallTree::Write(f.tree.paths.options + "/advopt", "0\r\nx\r\n");
        EXPECT_EQ(
            kq::testing::RuntimeErrorNumberOf([&] { RunAdvancedOptions(f.app, f.tree.paths); }),
            106);
        EXPECT_EQ(f.backend.Flushes(), 0);
    }
    {
        OptionsFixture f;
        // With the folder itself gone the number is 3, path not found, which tells this case from
        // a missing file.
        std::filesystem::remove_all(f.tree.paths.options);
        EXPECT_EQ(
            kq::testing::RuntimeErrorNumberOf([&] { RunAdvancedOptions(f.app, f.tree.paths); }), 3);
    }
}

}  // namespace
}  // namespace kq::shell
