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

namespace kq::shell {
namespace {

using testing::InstallTree;

// Members are built in declaration order, so the backend exists before the application that refers
// to it and outlives it on the way down. Each test or case makes its own fixture and so starts
// with a new tree, screen and key queue.
struct OptionsFixture {
    OptionsFixture() : backend(80, 25), app(backend) { app.Init(); }
    std::string Options() const { return InstallTree::Read(tree.paths.options + "/options"); }
    std::string Advopt() const { return InstallTree::Read(tree.paths.options + "/advopt"); }
    // The report box's text, its words joined by single blanks (the box at
    // (20, 5, 60, 12) ended at once).
    std::string Report() const {
        std::string words;
        // Covers the two text rows inside the frame. Both are needed: the text area is 35 columns
        // wide, and "All advanced option values were set to default" has 46 characters and wraps.
        // Joining the words makes the comparison independent of where it breaks.
        for (const std::string& row : testing::Shown(backend, 23, 7, 58, 9)) {
            std::istringstream in(row);
            for (std::string w; in >> w;) words += (words.empty() ? "" : " ") + w;
        }
        return words;
    }
    InstallTree tree;
    tv::TMemoryBackend backend;
    tv::TApplication app;
};

// No key is queued, so the dialog ends by itself and its last picture stays on the screen for the
// comparison. The record has to come back unchanged, with the port "0" of the defaults shown as an
// empty line.
TEST(GeneralOptions, DialogShowsEveryControlAsTheDefaultFileLeavesThem) {
    OptionsFixture f;
    tv::TDataRecord record = GeneralOptionsRecord(kq::DefaultGeneralOptions());
    auto dialog = MakeGeneralOptionsDialog();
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

// Points on the Update buttons in screen coordinates. The general dialog starts at (5, 1) and its
// button at (4, 18) inside it, so the button begins at (9, 19); the advanced one starts at (5, 5)
// with the button at (4, 8), which gives (9, 13).
const tv::TPoint kGeneralUpdate{12, 19};
const tv::TPoint kAdvancedUpdate{12, 13};

// One run of a dialog: the file before it, the input queued for it, the file expected after it and
// the report text. A null after means that the loop builds the expected text itself.
struct FileCase {
    const char* name;
    const char* before;
    std::function<void(tv::TMemoryBackend&)> keys;
    const char* after;
    const char* report;  // "" no box
};

// Runs the whole command for each case and compares the file byte by byte, line ends included. In
// "values beyond the controls" the save flag 3 has bit 0 set and becomes 1, the style 7 has no
// button and becomes 0, and the print selection 3 stays because both of its boxes exist.
TEST(GeneralOptions, UpdateDefaultAndCancelWriteTheFileAsTheyShould) {
    const std::string port121(121, 'p');
    const FileCase cases[] = {
        {"Update after changes", "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n",
         [](tv::TMemoryBackend& b) {
             // Alt-3 moves the focus to "Print results" and the blank ticks it, which turns the
             // fourth line from 0 to 1.
             b.PushAlt('3');
             b.PushText(" ");  // "Print results"
             b.PushAlt('2');
             b.PushKey(tv::kbDown);  // "3 letters code," on the screen
             b.PushAlt('1');
             // Each Down marks the next radio button, so two of them lead from 0 to 2, the second
             // line of the file.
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
             b.PushAlt('3');
             // From "Print results" the first Tab reaches the LPT1 box and the second the port
             // line.
             b.PushKey(tv::kbTab);
             b.PushKey(tv::kbTab);
             b.PushText(port121);
             // The next stop is the print selection; the history button beside the port line is
             // not one. Ticking its first box gives the 1 on the last line.
             b.PushKey(tv::kbTab);
             b.PushText(" ");  // "Print amino acids results"
             b.PushClick(kGeneralUpdate);
         },
         nullptr, "Updated succesfully"},
        {"Default", "1\r\n2\r\n2\r\n1\r\n0\r\nout.txt\r\n3\r\n",
         [](tv::TMemoryBackend& b) {
             // On the Default button, which begins at x = 55 on the screen. The file ends up with
             // the defaults whatever it held before.
             b.PushClick(tv::TPoint{58, 19});
         },
         "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n", "All option values were set to default"},
        {"Enter then Esc", "1\r\n2\r\n2\r\n1\r\n0\r\nout.txt\r\n3\r\n",
         [](tv::TMemoryBackend& b) {
             b.PushAlt('3');
             b.PushText(" ");
             // Enter must not accept the dialog: the ticked box would then reach the file, which
             // has to stay as it was.
             b.PushKey(tv::kbEnter);
             b.PushKey(tv::kbEsc);
             b.PushKey(tv::kbF2);  // left over: nothing came after Esc
         },
         "1\r\n2\r\n2\r\n1\r\n0\r\nout.txt\r\n3\r\n", ""},
        {"Cancel", "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n",
         [](tv::TMemoryBackend& b) {
             b.PushAlt('3');
             b.PushText(" ");
             // On the Cancel button, which begins at x = 29 on the screen.
             b.PushClick(tv::TPoint{32, 19});
             // A bait for a report box: if one opened after Cancel it would take this key, and the
             // count of one pending event would fail.
             b.PushKey(tv::kbF2);
         },
         "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n", ""},
    };
    for (const FileCase& c : cases) {
        OptionsFixture f;
        // Replaces the tree's own options file before the command reads it.
        InstallTree::Write(f.tree.paths.options + "/options", c.before);
        c.keys(f.backend);
        RunGeneralOptions(f.app, f.tree.paths);
        // The name typed had 121 characters; the port line took 120 of them, and the 1 after it
        // comes from the print selection.
        const std::string after =
            c.after ? c.after : "0\r\n0\r\n0\r\n0\r\n1\r\n" + std::string(120, 'p') + "\r\n1\r\n";
        EXPECT_EQ(f.Options(), after) << c.name;
        // An empty report text means that the run was cancelled, so the F2 queued last must still
        // be there. Otherwise the whole script has to be used up.
        if (*c.report) {
            EXPECT_NE(f.Report().find(c.report), std::string::npos) << c.name << "\n"
                                                                    << f.backend.Dump();
            EXPECT_EQ(f.backend.Pending(), 0U) << c.name;
        } else {
            EXPECT_EQ(f.backend.Pending(), 1U) << c.name;
        }
        EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.options);
    }
}

// The third option is 2 on purpose: the record carries it unchanged, yet its box is drawn empty,
// because the box shows bit 0 alone.
TEST(AdvancedOptions, DialogLayoutAndRecord) {
    OptionsFixture f;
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

// The same checks for the five flags of "advopt". In the second case 2, 1, 2, 1, 3 come back as 0,
// 1, 0, 1, 1 although nothing was touched, since Update writes what the boxes show.
TEST(AdvancedOptions, UpdateDefaultAndCancelWriteTheFileAsTheyShould) {
    const FileCase cases[] = {
        {"only the editor box", "0\r\n0\r\n0\r\n0\r\n0\r\n",
         [](tv::TMemoryBackend& b) {
             // The focus starts on the first box, so three Tabs reach the fourth, "Open results
             // files with DOS editor", and the blank changes the fourth line alone.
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
             // The Default button again begins at x = 55, here on row 13.
             b.PushClick(tv::TPoint{58, 13});
         },
         "0\r\n0\r\n0\r\n0\r\n0\r\n", "All advanced option values were set to default"},
        {"Esc", "1\r\n1\r\n1\r\n1\r\n1\r\n",
         [](tv::TMemoryBackend& b) {
             // Clears the first box, so the run has a change to lose; neither Enter nor Esc may
             // write it.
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
        // As in the general test, an empty report text expects the F2 to be left over.
        if (*c.report) {
            EXPECT_NE(f.Report().find(c.report), std::string::npos) << c.name << "\n"
                                                                    << f.backend.Dump();
        } else {
            EXPECT_EQ(f.backend.Pending(), 1U) << c.name;
        }
        EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.options);
    }
}

// Three ways to fail before the dialog: the file is missing (2), a line is not a number (106), or
// the folder itself is gone (3).
TEST(OptionsDialogs, AMissingOrMalformedFileEndsTheProgramBeforeTheDialog) {
    {
        OptionsFixture f;
        std::filesystem::remove(f.tree.paths.options + "/options");
        EXPECT_EQ(kq::testing::RuntimeErrorOf([&] { RunGeneralOptions(f.app, f.tree.paths); }),
                  "Runtime error 2: file not found: options");
        // No flush means that nothing was drawn, so the error came before the dialog could show.
        EXPECT_EQ(f.backend.Flushes(), 0);
    }
    {
        OptionsFixture f;
        // The first line is valid and the second is not, so the reader has to get past a good
        // number before it fails.
        InstallTree::Write(f.tree.paths.options + "/advopt", "0\r\nx\r\n");
        EXPECT_EQ(
            kq::testing::RuntimeErrorNumberOf([&] { RunAdvancedOptions(f.app, f.tree.paths); }),
            106);
        EXPECT_EQ(f.backend.Flushes(), 0);
    }
    {
        OptionsFixture f;
        // With the folder gone the command already fails on making it current, hence 3 and not the
        // 2 of a missing file.
        std::filesystem::remove_all(f.tree.paths.options);
        EXPECT_EQ(
            kq::testing::RuntimeErrorNumberOf([&] { RunAdvancedOptions(f.app, f.tree.paths); }), 3);
    }
}

}  // namespace
}  // namespace kq::shell
