// The molar mass counter: the counts of a stretch, the entry checks, the
// result box, the save file and the daily block, and the failure box.
#include "shell/counter/molar_mass_counter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "dos/date.h"
#include "dos/record_file.h"
#include "shared/daily_result_file.h"
#include "shared/file_kinds.h"
#include "shell/app/commands.h"
#include "shell/app/tests/install_fixture.h"
#include "testing/runtime_error_of.h"
#include "tv/controls/history_list.h"

namespace kq::shell {
namespace {

using testing::InstallTree;

// Both ends count from 1 and are inclusive, and To is cut at the end of the file. A single strand
// weighs the sum of its bases less 18 for each join: 4 to 100 of gaattc leaves t, t, c, so 338 +
// 338 + 324 - 2 * 18 = 964. A double strand adds the partner of each base and takes off 36 a join:
// 2 to 4 gives 3 * 685 - 2 * 36 = 1983, with three adenines and three thymines but a total of 3.
TEST(MolarMassCounter, CountsTheStretchFromToByTheStrandKind) {
    struct Case {
        std::int64_t from, to;
        std::uint16_t strand;
        kq::Composition expected;  // total, adenine, thymine, guanine, cytosine, mass
    } cases[] = {
        {1, 6, 0, {6, 2, 2, 1, 1, 1952}},
        {2, 4, 1, {3, 3, 3, 0, 0, 1983}},
        {4, 100, 0, {3, 0, 2, 0, 1, 338 + 338 + 324 - 36}},  // To beyond the end
        {5, 4, 0, {0, 0, 0, 0, 0, 18}},                      // To below From
        {5, 4, 1, {0, 0, 0, 0, 0, 36}},
        {7, 9, 0, {0, 0, 0, 0, 0, 18}},  // From beyond the end
        {6, 6, 1, {1, 0, 0, 1, 1, 672}},
        {1, INT64_MAX, 0, {6, 2, 2, 1, 1, 1952}},        // the largest To
        {INT64_MAX, INT64_MAX, 0, {0, 0, 0, 0, 0, 18}},  // the largest From
        {3, INT64_MIN, 0, {0, 0, 0, 0, 0, 18}},          // the smallest To
    };
    InstallTree tree;
    for (const auto& c : cases) {
        // A new handle for each case keeps the read position of one count from reaching the next.
        kq::dos::RecordFile file =
            kq::dos::RecordFile::OpenRead(tree.paths.database + "/gaattc.prt");
        // An empty stretch has -1 joins in the same formula, so it weighs 18 as a single strand
        // and 36 as a double one, not 0. The INT64 rows pin that neither the length of the stretch
        // nor a step past To may overflow.
        EXPECT_EQ(CountStretch(file, c.from, c.to, c.strand), c.expected) << c.from << ".." << c.to;
    }
}

// Checks that no byte is lost or counted twice where one block ends and the next begins.
TEST(MolarMassCounter, StreamsAStretchAcrossManyBlocks) {
    InstallTree tree;
    const std::size_t size = 3 * kq::dos::RecordFile::kBlockSize + 5;
    std::string bytes(size, 'a');
    // Index kBlockSize is the first byte of the second block, which is position kBlockSize + 1
    // because positions count from 1. A slip of one at the seam would miss the lone g or change
    // the number of a's.
    bytes[kq::dos::RecordFile::kBlockSize] = 'g';
    InstallTree::Write(tree.paths.database + "/big.prt", bytes);
    kq::dos::RecordFile file = kq::dos::RecordFile::OpenRead(tree.paths.database + "/big.prt");
    // The stretch starts on the last two bytes of the first block and runs on for 2^21 more
    // positions. The file has to hold all of them for the expected total, so this start and the
    // size above depend on kBlockSize being about 2^20 or more.
    const std::int64_t from = static_cast<std::int64_t>(kq::dos::RecordFile::kBlockSize) - 1;
    const kq::Composition c = CountStretch(file, from, from + 2 * (1 << 20), 0);
    // Both ends belong to the stretch, hence the + 1: 2097153 positions, made up of one g and
    // 2097152 a's.
    EXPECT_EQ(c.total, 2 * (1 << 20) + 1);
    EXPECT_EQ(c.guanine, 1);
    EXPECT_EQ(c.adenine, 2 * (1 << 20));
}

// Blanks around a number and a leading sign are accepted, and the whole signed 64-bit range can be
// read. Only From has a lower bound. To may be zero, negative or below From, because the count
// treats that as an empty stretch. A lone "-" is no number, and 9223372036854775808 is one past
// the largest value, so it is reported as too large and not wrapped.
TEST(MolarMassCounter, ChecksTheLimitsAndNamesTheProblem) {
    struct Case {
        const char* from;
        const char* to;
        const char* warning;  // "" accepted
        std::int64_t f, t;
    } cases[] = {
        {"1", "6", "", 1, 6},
        {" 2 ", "+4", "", 2, 4},
        {"3", "-1", "", 3, -1},
        {"1", "2147483647", "", 1, 2147483647},
        {"2147483648", "4294967297", "", 2147483648, 4294967297},
        {"1", "9223372036854775807", "", 1, INT64_MAX},
        {"3", "-9223372036854775808", "", 3, INT64_MIN},
        {"", "6", "From is empty", 0, 0},
        {"1", "  ", "To is empty", 0, 0},
        {"x", "6", "From is not a whole number", 0, 0},
        {"1.5", "6", "From is not a whole number", 0, 0},
        {"1", "6a", "To is not a whole number", 0, 0},
        {"1", "-", "To is not a whole number", 0, 0},
        {"0", "6", "From must be 1 or more", 0, 0},
        {"-3", "6", "From must be 1 or more", 0, 0},
        {"1", "9223372036854775808", "To is too large", 0, 0},
        {"99999999999999999999", "6", "From is too large", 0, 0},
    };
    for (const auto& c : cases) {
        std::string warning;
        const auto limits = ParseLimits(c.from, c.to, warning);
        EXPECT_EQ(warning, c.warning) << c.from << " " << c.to;
        // The first character of an empty warning is the terminating zero, so this says that
        // limits come back exactly when there is no warning.
        EXPECT_EQ(limits.has_value(), *c.warning == 0);
        // The f and t of a refused row are fillers and are not compared.
        if (limits) {
            EXPECT_EQ(limits->from, c.f);
            EXPECT_EQ(limits->to, c.t);
        }
    }
}

// The name is what follows the last slash, less the last dot and what comes after it. Earlier dots
// stay, so "a.long.name.prt" gives "a.long.name". The dot is looked for in the file name alone: in
// "/kq/x.y/noext" the one in the folder's name must not cut anything.
TEST(MolarMassCounter, ProteinNameIsTheNamePartOfThePath) {
    EXPECT_EQ(ProteinName("/kq/database/lambda.prt"), "lambda");
    EXPECT_EQ(ProteinName("lambda.prt"), "lambda");
    EXPECT_EQ(ProteinName("/kq/database/a.long.name.prt"), "a.long.name");
    EXPECT_EQ(ProteinName("/kq/x.y/noext"), "noext");
}

// A file name may hold a line end or an escape byte. Written raw, it would split the "Protein
// file" line in two or send a colour code to the terminal that shows the file. Such bytes are
// spelled out as \r, \n and \033, while a backslash already in the name stays single.
TEST(MolarMassCounter, ANameWithControlBytesStaysOnItsLineInBothFiles) {
    CounterState state;
    state.sequencePath = "/kq/database/a\r\nb\033[31m\\c.prt";
    const std::string shown = "Protein file: a\\r\\nb\\033[31m\\c";
    // The name is on the first line of the save file but on the second of the daily block, which
    // opens with a rule of dashes.
    EXPECT_EQ(SaveFileLines(state).at(0), shown);
    EXPECT_EQ(DailyBlockLines(state).at(1), shown);
}

// Members are built in the order they are declared: the folders first, then the screen in memory,
// then the application that draws on it. They go in the reverse order, so the application never
// outlives its screen or its folders. Moving a member changes both orders.
struct CounterFixture {
    CounterFixture() : backend(80, 25), app(backend) {
        app.Init();
        // The path is worked out once, from today's date, so that a test can look for the daily
        // file whether or not the run made one.
        daily = tree.paths.results + "/" + kq::DailyResultFileName(kq::dos::Today());
    }
    // A run of both steps with the keys already scripted.
    void Run() {
        // A cancelled choice returns false and the calculation is skipped, which leaves the rest
        // of the script unread. When the script runs dry the open dialog or box ends by itself and
        // its picture stays on the screen for Text to read.
        if (ChooseSequenceFile(app, tree.paths, state))
            CalculateMolarMass(app, tree.paths, state);
    }
    // The right and bottom edges are exclusive: (10, 5, 60, 18) gives 13 rows of 50 cells, each
    // closed by a line end.
    std::string Text(int x0, int y0, int x1, int y1) const {
        std::string s;
        for (const std::string& row : testing::Shown(backend, x0, y0, x1, y1)) s += row + "\n";
        return s;
    }
    InstallTree tree;
    tv::TMemoryBackend backend;
    tv::TApplication app;
    CounterState state;
    std::string daily;
};

// Screen cells, not cells of the dialog. The optional dialog is drawn from column 11, row 7, so
// row 12 is its sixth row, on the face of "Next>>>". If the dialog or its button moves, this point
// has to move too.
const tv::TPoint kNext{26, 12};
// The parameters dialog starts at row 5, so row 15 is its eleventh row, the one with
// "Calculate>>>".
const tv::TPoint kCalculate{26, 15};

// The counter finds its files from the installation's folders: a count made
// while the process's current folder is an unrelated one writes the same
// save file and daily block, and nothing in that folder.
TEST(MolarMassCounter, ACountFromAnUnrelatedCurrentFolderWritesTheSameFiles) {
    // Both fixtures play the same script, so any difference between their files can come only from
    // where they ran.
    const auto count = [](CounterFixture& f) {
        f.backend.PushText("gaattc\r");
        f.backend.PushText("run1");
        f.backend.PushClick(kNext);
        f.backend.PushText("1\t6");
        f.backend.PushClick(kCalculate);
        f.Run();
    };
    CounterFixture here;
    count(here);
    // An assertion with a fixed text, because the comparisons below would also hold if both runs
    // went wrong in the same way. 22 is the length of "Protein file: gaattc" with its line end.
    ASSERT_EQ(InstallTree::Read(here.tree.paths.results + "/run1.txt").substr(0, 22),
              "Protein file: gaattc\r\n");
    const kq::testing::TestFolder elsewhere;
    CounterFixture there;
    count(there);
    EXPECT_EQ(InstallTree::Read(there.tree.paths.results + "/run1.txt"),
              InstallTree::Read(here.tree.paths.results + "/run1.txt"));
    // The block holds the protein's name and no folder, so two installations in different places
    // give equal bytes.
    EXPECT_EQ(InstallTree::Read(there.daily), InstallTree::Read(here.daily));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));
    EXPECT_EQ(testing::CurrentFolder(), there.tree.paths.results);
}

// One count has three outputs that must agree: the save file, the daily block and the box on the
// screen.
TEST(MolarMassCounter, ACountWritesTheSaveFileTheDailyBlockAndShowsTheResultBox) {
    CounterFixture f;
    f.backend.PushText("gaattc\r");
    f.backend.PushText("run1");
    f.backend.PushClick(kNext);
    // The second tab leaves To and puts the focus on the strand buttons, where the Down key below
    // moves the choice from single to double. Without that tab the key would go to the To box.
    f.backend.PushText("2\t4\t");
    f.backend.PushKey(tv::kbDown);  // double strand
    f.backend.PushClick(kCalculate);
    f.Run();
    EXPECT_EQ(f.state.sequencePath, f.tree.paths.database + "/gaattc.prt");
    // The two files do not share their wording: the save file has "from 2 and 4" and "Molar
    // mass:", the daily block "from 2 to 4" and "Molar mass =". Both list guanine before thymine,
    // whereas kq::Composition holds thymine first, so a value printed in field order would land on
    // the wrong line.
    EXPECT_EQ(InstallTree::Read(f.tree.paths.results + "/run1.txt"),
              "Protein file: gaattc\r\nCounts for double strand DNA\r\n"
              "Counts from 2 and 4 nucleotides\r\nTotal number of nucleotides: 3\r\n"
              "Molar mass: 1983 g/mol\r\n-----\r\nBase counts:\r\n  Adenine: 3\r\n"
              "  Guanine: 0\r\n  Thymine: 3\r\n  Cytosine: 0\r\n");
    EXPECT_EQ(InstallTree::Read(f.daily),
              "-------------------------\r\nProtein file: gaattc\r\n"
              "Counts for double strand DNA\r\nMolar mass counts from 2 to 4 nucleotides\r\n"
              "Total number of nucleotides: 3\r\nMolar mass = 1983 g/mol\r\n-----\r\n"
              "Base counts:\r\n  Adenine: 3\r\n  Guanine: 0\r\n  Thymine: 3\r\n"
              "  Cytosine: 0\r\n-------------------------\r\n");
    EXPECT_FALSE(std::filesystem::exists(f.tree.paths.root + "/temp"));
    EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.results);
    // No key closes the box, so it is still drawn when the run returns.
    EXPECT_EQ(f.Text(10, 5, 60, 18),
              "╔═[■]═════════════ Information ══════════════════╗\n"
              "║                                                ║\n"
              "║          Counts for double strand DNA          ║\n"
              "║         Total number of nucleotides: 3         ║\n"
              "║             Molar mass: 1983 g/mol             ║\n"
              "║       Base counts:                             ║\n"
              "║                   Adenine: 3                   ║\n"
              "║                   Guanine: 0                   ║\n"
              "║                   Thymine: 3                   ║\n"
              "║                   Cytosine: 0                  ║\n"
              "║                       OK   ▄                   ║\n"
              "║                     ▀▀▀▀▀▀▀▀                   ║\n"
              "╚════════════════════════════════════════════════╝\n");
}

// Three rounds of the same dialog: From empty, From 0, then From 1. To is typed only in the first,
// so the 6 at the end shows that the dialog came back with what it held.
TEST(MolarMassCounter, BadLimitsGetAWarningAndTheDialogAgainWithWhatWasTyped) {
    CounterFixture f;
    f.backend.PushText("gaattc\r");
    f.backend.PushClick(kNext);  // no save name
    f.backend.PushText("\t6");   // From empty
    f.backend.PushClick(kCalculate);
    // Enter must leave the warning open. If it closed the box, the Esc after it would cancel the
    // parameters dialog and the count would never be made.
    f.backend.PushKey(tv::kbEnter);  // the warning box has no button
    f.backend.PushKey(tv::kbEsc);
    f.backend.PushText("0");  // From below 1; To still 6
    f.backend.PushClick(kCalculate);
    f.backend.PushKey(tv::kbEsc);
    f.backend.PushText("1");
    f.backend.PushClick(kCalculate);
    f.Run();
    EXPECT_EQ(f.state.from, 1);
    EXPECT_EQ(f.state.to, 6);
    EXPECT_EQ(f.state.result, (kq::Composition{6, 2, 2, 1, 1, 1952}));
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(f.tree.paths.results))
        files.push_back(e.path().filename().string());
    // The daily file is the only one: without a save name there is no save file, and the two
    // refused rounds leave nothing behind.
    EXPECT_EQ(files, std::vector<std::string>{kq::DailyResultFileName(kq::dos::Today())});
}

TEST(MolarMassCounter, TheWarningNamesTheProblem) {
    CounterFixture f;
    f.backend.PushText("gaattc\r");
    f.backend.PushClick(kNext);
    f.backend.PushText("abc\t6");
    f.backend.PushClick(kCalculate);
    f.Run();  // the script ends in the warning box
    EXPECT_NE(f.Text(20, 8, 60, 17).find("From is not a whole number"), std::string::npos)
        << f.backend.Dump();
    // The limits are checked before any output is made, so a refused count leaves no empty daily
    // file.
    EXPECT_FALSE(std::filesystem::exists(f.daily));
}

// A name typed in the file choice need not exist: the dialogs still follow, and the failure shows
// when the count opens the file.
TEST(MolarMassCounter, AFileThatCannotBeOpenedGetsTheFailureBoxAndNothingIsWritten) {
    CounterFixture f;
    f.backend.PushText("nofile.prt\r");
    f.backend.PushText("run1");
    f.backend.PushClick(kNext);
    f.backend.PushText("1\t6");
    f.backend.PushClick(kCalculate);
    f.Run();
    // A warning with no button, in the standard place.
    EXPECT_EQ(f.Text(20, 8, 60, 17),
              "╔═[■]══════════ Warning ═══════════════╗\n"
              "║                                      ║\n"
              "║          File not found!!!!!         ║\n"
              "║                                      ║\n"
              "║                                      ║\n"
              "║                                      ║\n"
              "║                                      ║\n"
              "║                                      ║\n"
              "╚══════════════════════════════════════╝\n");
    EXPECT_FALSE(std::filesystem::exists(f.daily));
    // A save name was given, yet no such file may appear. An unreadable sequence must therefore be
    // found out before either output is put in place.
    EXPECT_FALSE(std::filesystem::exists(f.tree.paths.results + "/run1.txt"));
    EXPECT_FALSE(std::filesystem::exists(f.tree.paths.root + "/temp"));
    // The folder left current differs by outcome: the root after this failure, the database folder
    // after a cancel and the results folder after a finished count.
    EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.root);
}

// Step 0 presses Esc in the file choice, step 1 in the optional dialog and step 2 in the
// parameters dialog.
TEST(MolarMassCounter, CancelInAnyDialogEndsWithNothingWritten) {
    for (int step = 0; step < 3; ++step) {
        CounterFixture f;
        if (step > 0)
            f.backend.PushText("gaattc\r");
        if (step > 1)
            f.backend.PushClick(kNext);
        f.backend.PushKey(tv::kbEsc);
        // A marker key behind the Esc. One pending event at the end means that the Esc ended the
        // whole run; a further dialog or box would have read the F2.
        f.backend.PushKey(tv::kbF2);
        f.Run();
        EXPECT_EQ(f.backend.Pending(), 1U) << step;
        EXPECT_FALSE(std::filesystem::exists(f.daily));
        EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.database);
    }
}

// The dialogs are only inserted and drawn, not run, so these pictures show them as they are before
// any key.
TEST(MolarMassCounter, DialogLayouts) {
    {
        CounterFixture f;
        f.app.desktop->Insert(MakeOptionalDialog());
        f.app.FlushScreen();
        EXPECT_EQ(f.Text(11, 7, 63, 15),
                  "╔═[■]═══════════════ Optional: ════════════════════╗\n"
                  "║      If you want to save the result,             ║\n"
                  "║     identify the name of file in box below:      ║\n"
                  "║                                        ▐↓        ║\n"
                  "║                                                  ║\n"
                  "║               Next>>>   ▄         Cancel    ▄    ║\n"
                  "║             ▀▀▀▀▀▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀▀▀▀▀▀    ║\n"
                  "╚══════════════════════════════════════════════════╝\n");
    }
    {
        CounterFixture f;
        auto dialog = MakeParametersDialog();
        // The fields must come in the order and with the types the dialog reads: From, To, then
        // the strand as a 16-bit number. Here 1 marks the second button, double.
        const tv::TDataRecord record{std::string("1"), std::string("6"), std::uint16_t{1}};
        tv::TDataReader reader(record);
        // The data goes in before the dialog is handed over, since the pointer is empty after the
        // move.
        dialog->SetData(reader);
        f.app.desktop->Insert(std::move(dialog));
        f.app.FlushScreen();
        EXPECT_EQ(f.Text(11, 5, 63, 18),
                  "╔═[■]════════════ Set parameters: ═════════════════╗\n"
                  "║                   Set limits:                    ║\n"
                  "║           From:    1                             ║\n"
                  "║                                                  ║\n"
                  "║            To:     6                             ║\n"
                  "║                                                  ║\n"
                  "║         Caluclate as:                            ║\n"
                  "║       ( ) Single strand sequence                 ║\n"
                  "║       (•) Double (original DNA) sequnece         ║\n"
                  "║                                                  ║\n"
                  "║            Calculate>>> ▄         Cancel    ▄    ║\n"
                  "║             ▀▀▀▀▀▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀▀▀▀▀▀    ║\n"
                  "╚══════════════════════════════════════════════════╝\n");
    }
}

// A dialog of the counter on the desktop, kept there between runs.
struct CounterDialog : CounterFixture {
    // The dialog is a member of the derived class, so it is destroyed before the application of
    // the base class, while the desktop it was inserted in still exists.
    explicit CounterDialog(std::unique_ptr<TChoiceDialog> dialog) : d(std::move(dialog)) {}
    std::unique_ptr<TChoiceDialog> d;
    tv::TView* At(std::size_t i) const { return d->Children().at(i); }
    std::uint16_t RunDialog() {
        // The first run inserts the dialog and later runs find it in place. The desktop does not
        // own it, so text and focus last from one run to the next and d alone frees it.
        if (d->Owner() == nullptr)
            app.desktop->InsertUnowned(*d);
        return app.desktop->ExecView(*d);
    }
    tv::TDataRecord Get() const {
        tv::TDataRecord r;
        d->GetData(r);
        return r;
    }
};

// Children of the optional dialog: 0 the frame, 3 the name box, 5 Cancel,
// 6 "Next>>>".
TEST(MolarMassCounter, TheOptionalDialogTakesTwentyCharactersAndNextRecordsThemInHistoryZero) {
    CounterDialog f(MakeOptionalDialog());
    // The history lists are shared by the whole process, so entries of an earlier test have to go
    // before the newest one is looked at.
    tv::ClearHistory();
    const tv::TDataRecord in{std::string()};
    tv::TDataReader r(in);
    f.d->SetData(r);
    EXPECT_EQ(f.d->current, f.At(3));
    // 25 characters for a box that takes 20: "wenty" is dropped but the t before it stays. The box
    // is narrower than the text, so the picture below shows it scrolled, with an arrow for the
    // part out of sight on the left.
    f.backend.PushText("run1 and more than twenty");
    // No button was pressed. tv::cmCancel is what a run gives when the script is used up, while
    // the dialog's own Cancel button gives cmDialogCancel.
    EXPECT_EQ(f.RunDialog(), tv::cmCancel);
    EXPECT_EQ(f.Text(11, 7, 63, 15),
              "╔═[■]═══════════════ Optional: ════════════════════╗\n"
              "║      If you want to save the result,             ║\n"
              "║     identify the name of file in box below:      ║\n"
              "║                   ◄1 and more than t   ▐↓        ║\n"
              "║                                                  ║\n"
              "║               Next>>>   ▄         Cancel    ▄    ║\n"
              "║             ▀▀▀▀▀▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀▀▀▀▀▀    ║\n"
              "╚══════════════════════════════════════════════════╝\n");
    EXPECT_EQ(f.Get(), (tv::TDataRecord{std::string("run1 and more than t")}));
    // Tab goes to Cancel, then "Next>>>"; Space presses it, and pressing it
    // records the name in history list 0.
    f.backend.PushKey(tv::kbTab);
    f.backend.PushKey(tv::kbTab);
    f.backend.PushKey(tv::kbSpace);
    // The second run goes on from the first: the name is still in the box and the focus still on
    // it, which is where the two tabs start.
    EXPECT_EQ(f.RunDialog(), cmAccept);
    EXPECT_EQ(tv::HistoryStr(0, 0), "run1 and more than t");
}

// Children of the parameters dialog: 0 the frame, 4 From, 5 To, 7 the
// strand buttons, 8 "Calculate>>>", 9 Cancel.
TEST(MolarMassCounter, TheParametersDialogTakesTheLimitsAndTheStrandInOrder) {
    CounterDialog f(MakeParametersDialog());
    // Two strings and a 16-bit number, the same layout that Get returns below. An equal value of
    // another type would not make the records equal.
    const tv::TDataRecord in{std::string(), std::string(), std::uint16_t{0}};
    tv::TDataReader r(in);
    f.d->SetData(r);
    EXPECT_EQ(f.d->current, f.At(4));
    f.backend.PushText("2");
    f.backend.PushKey(tv::kbTab);
    f.backend.PushText("4");
    f.backend.PushKey(tv::kbTab);
    f.backend.PushKey(tv::kbDown);
    EXPECT_EQ(f.RunDialog(), tv::cmCancel);
    // The two tabs went from From to To and on to the strand buttons, and the focus rests there
    // when the run ends. The next script counts its tabs from this point: one to "Calculate>>>",
    // two to "Cancel".
    EXPECT_EQ(f.d->current, f.At(7));
    EXPECT_EQ(f.Text(11, 5, 63, 18),
              "╔═[■]════════════ Set parameters: ═════════════════╗\n"
              "║                   Set limits:                    ║\n"
              "║           From:    2                             ║\n"
              "║                                                  ║\n"
              "║            To:     4                             ║\n"
              "║                                                  ║\n"
              "║         Caluclate as:                            ║\n"
              "║       ( ) Single strand sequence                 ║\n"
              "║       (•) Double (original DNA) sequnece         ║\n"
              "║                                                  ║\n"
              "║            Calculate>>> ▄         Cancel    ▄    ║\n"
              "║             ▀▀▀▀▀▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀▀▀▀▀▀    ║\n"
              "╚══════════════════════════════════════════════════╝\n");
    EXPECT_EQ(f.Get(), (tv::TDataRecord{std::string("2"), std::string("4"), std::uint16_t{1}}));
    f.backend.PushKey(tv::kbTab);
    f.backend.PushKey(tv::kbTab);
    f.backend.PushKey(tv::kbSpace);  // "Cancel" has the focus
    EXPECT_EQ(f.RunDialog(), cmDialogCancel);
}

// The row of a file choice that shows the folder and the wildcard.
std::string PathRow(const std::string& shown) {
    // Pads the text to 46 cells, so that the row is 49 wide with its borders and the blank before
    // the text. Bytes are taken as cells, and shown must not be longer than 46 bytes, because the
    // unsigned subtraction would wrap.
    return "║ " + shown + std::string(46 - shown.size(), ' ') + "║";
}

// The choice of the sequence file: centred on the desktop, an Open button
// beside Cancel, the name box on history list 0.
TEST(MolarMassCounter, TheFileChoiceStandsCentredWithOpenAndCancel) {
    CounterFixture f;
    tv::ClearHistory();
    EXPECT_FALSE(ChooseSequenceFile(f.app, f.tree.paths, f.state));  // no keys: it ends at once
    // 49 columns centred on 80 leave 15 on the left and 16 on the right.
    EXPECT_TRUE(testing::SameRows(testing::Shown(f.backend, 15, 3, 64, 22),
                                  {
                                      "╔═[■]════════ Choose protein file: ═════════════╗",
                                      "║                                               ║",
                                      "║  Name of file:                                ║",
                                      "║   *.prt                      ▐↓▌    Open   ▄  ║",
                                      "║                                    ▀▀▀▀▀▀▀▀▀  ║",
                                      "║  Files                                        ║",
                                      "║   gaattc.prt   │                   Cancel  ▄  ║",
                                      "║   ../          │                   ▀▀▀▀▀▀▀▀▀  ║",
                                      "║                │                              ║",
                                      "║                │                              ║",
                                      "║                │                              ║",
                                      "║                │                              ║",
                                      "║                │                              ║",
                                      "║                │                              ║",
                                      "║  ◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►              ║",
                                      "║                                               ║",
                                      PathRow(f.tree.paths.database + "/*.prt"),
                                      "║                                               ║",
                                      "╚═══════════════════════════════════════════════╝",
                                  }));
    CounterFixture g;
    g.backend.PushText("gaattc\r");
    g.backend.PushClick(kNext);  // the optional dialog, no save name
    EXPECT_TRUE(ChooseSequenceFile(g.app, g.tree.paths, g.state));
    // The history keeps the name as it was typed, without the ".prt" that the choice adds to the
    // path.
    EXPECT_EQ(tv::HistoryStr(0, 0), "gaattc");  // offered by the port box too
}

// A save name has to be one plain file name. Dots and blanks are allowed within it, and "..." is
// an ordinary name; only "." and ".." stand for folders. An empty name is accepted because it
// means that no save file is wanted.
TEST(MolarMassCounter, SaveNamesThatNameNoFileOfTheResultsFolderAreRefused) {
    const struct {
        std::string name;
        const char* problem;  // "" accepted
    } cases[] = {
        {"", ""},
        {"run1", ""},
        {"run 1.x", ""},
        {"...", ""},
        {"x/y", "The save name holds a \"/\""},
        {"/tmp/x", "The save name holds a \"/\""},
        {".", "The save name cannot be \".\""},
        {"..", "The save name cannot be \"..\""},
        {std::string("a\0b", 3), "The save name holds a NUL byte"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveNameProblem(c.name).value_or(""), c.problem) << c.name;
}

// The "x" kept from the refused name and the new "z" make "xz". A dialog that came back empty
// would have given "z".
TEST(MolarMassCounter, ABadSaveNameGetsAWarningAndTheDialogAgainWithWhatWasTyped) {
    CounterFixture f;
    f.backend.PushText("gaattc\r");
    f.backend.PushText("x/y");
    f.backend.PushClick(kNext);
    f.backend.PushKey(tv::kbEsc);  // closes the warning
    f.backend.PushKey(tv::kbEnd);  // the name comes back (selected): keep it
    f.backend.PushKey(tv::kbBack);
    f.backend.PushKey(tv::kbBack);  // "x/y" becomes "x"
    f.backend.PushText("z");
    f.backend.PushClick(kNext);
    f.backend.PushText("1\t6");
    f.backend.PushClick(kCalculate);
    f.Run();
    EXPECT_EQ(f.state.saveName, "xz");
    EXPECT_EQ(InstallTree::Read(f.tree.paths.results + "/xz.txt").substr(0, 22),
              "Protein file: gaattc\r\n");
    // The refused "x/y" must not have left a file or a folder "x" behind.
    EXPECT_FALSE(std::filesystem::exists(f.tree.paths.results + "/x"));
}

TEST(MolarMassCounter, TheWarningNamesTheSaveNameProblem) {
    CounterFixture f;
    f.backend.PushText("gaattc\r");
    f.backend.PushText("..");
    f.backend.PushClick(kNext);
    f.Run();  // the script ends in the warning box
    EXPECT_NE(f.Text(20, 8, 60, 17).find("The save name cannot be \"..\""), std::string::npos)
        << f.backend.Dump();
}

// A link named "temp" in the root leads to another file. Writing a work file of that name would
// change the target, and clearing one away would remove the link, so both are looked at after the
// count.
TEST(MolarMassCounter, NoWorkFileIsWrittenSoALinkNamedTempIsNeverFollowed) {
    CounterFixture f;
    const std::string victim = f.tree.paths.root + "/victim";
    InstallTree::Write(victim, "precious\r\n");
    std::filesystem::create_symlink(victim, f.tree.paths.root + "/temp");
    f.backend.PushText("gaattc\r");
    f.backend.PushClick(kNext);
    f.backend.PushText(" 2 \t 4 ");
    f.backend.PushClick(kCalculate);
    f.Run();
    // The blanks typed around 2 and 4 do not matter: the stretch is a, a, t on a single strand,
    // 347 + 347 + 338 less two joins of 18, which is 996.
    EXPECT_EQ(f.state.result, (kq::Composition{3, 2, 1, 0, 0, 347 + 347 + 338 - 36}));
    EXPECT_EQ(InstallTree::Read(victim), "precious\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(f.tree.paths.root + "/temp"));
}

TEST(MolarMassCounter, TheSaveFileIsTheRunsOwnAndReplacesTheOldOneWhole) {
    CounterFixture f;
    InstallTree::Write(f.tree.paths.results + "/run1.txt", "an older count\r\n");
    f.backend.PushText("gaattc\r");
    f.backend.PushText("run1");
    f.backend.PushClick(kNext);
    f.backend.PushText("1\t6");
    f.backend.PushClick(kCalculate);
    // Another front end writing the same save file at this moment.
    std::optional<kq::OutputFile> other = kq::CreateCounterSaveFile(f.tree.paths.Results(), "run1");
    // The name is already claimed by the other writer, so the run ends with a runtime error. It
    // neither waits nor writes over the other's work.
    EXPECT_EQ(kq::testing::RuntimeErrorOf([&] { f.Run(); }),
              "Runtime error 5: file in use: run1.txt");
    // The older text is still there while the other writer has the file open: new contents take
    // the name in one step at Close, so a reader never finds half a file.
    EXPECT_EQ(InstallTree::Read(f.tree.paths.results + "/run1.txt"), "an older count\r\n");
    other->WriteLine("the other count");
    other->Close();
    other.reset();
    EXPECT_EQ(InstallTree::Read(f.tree.paths.results + "/run1.txt"), "the other count\r\n");
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(f.tree.paths.results))
        files.push_back(e.path().filename().string());
    // No daily file is listed, so the save file is claimed before the daily block is written. Nor
    // does either writer leave a file of another name behind.
    EXPECT_EQ(files, std::vector<std::string>{"run1.txt"});
}

TEST(MolarMassCounter, AStretchPast2To31PositionsWithFromAndToBeyond2To31IsExact) {
    // A sparse file of 2^32 + 16 bytes (tmpfs where there is one: its holes
    // read at memory speed): gaattc at positions 2^31 + 1 and 2^32 + 1,
    // zero bytes elsewhere. From 2^31 + 1, To past the end.
    CounterFixture f;
    // The size needs more than 32 bits, so an offset, count or mass held in 32 bits anywhere on
    // the way would spoil the results below.
    const std::int64_t size = (std::int64_t{1} << 32) + 16;
    std::string shm = "/dev/shm/kq-counter-XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs the string's own buffer; shm holds
    // the real path afterwards.
    int fd = ::mkstemp(shm.data());
    if (fd >= 0 && ::ftruncate(fd, size) == 0) {
        // The link gives the file a name in the database folder, where the counter looks for
        // "big.prt".
        std::filesystem::create_symlink(shm, f.tree.paths.database + "/big.prt");
    } else {
        if (fd >= 0)
            ::close(fd);
        // An empty shm marks the fallback, a sparse file in the database folder itself, so that
        // the unlink after the run is skipped.
        shm.clear();
        fd = ::open((f.tree.paths.database + "/big.prt").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_EQ(::ftruncate(fd, size), 0);
    }
    // pwrite counts bytes from 0 and the counter positions from 1: offset 2^31 is position
    // 2147483649, the very first of the stretch.
    ASSERT_EQ(::pwrite(fd, "gaattc", 6, std::int64_t{1} << 31), 6);
    ASSERT_EQ(::pwrite(fd, "gaattc", 6, std::int64_t{1} << 32), 6);
    ::close(fd);
    f.backend.PushText("big.prt\r");
    f.backend.PushText("big");
    f.backend.PushClick(kNext);
    f.backend.PushText("2147483649\t4294967400\t");
    f.backend.PushKey(tv::kbDown);  // double strand
    f.backend.PushClick(kCalculate);
    f.Run();
    if (!shm.empty())
        ::unlink(shm.c_str());
    // To lies past the last position, 4294967312, so the stretch ends there: 4294967312 -
    // 2147483648 = 2147483664 positions.
    const std::int64_t total = size - (std::int64_t{1} << 31);
    // Each gaattc gives four a-t pairs of 685 and two g-c pairs of 672. The zero bytes weigh
    // nothing but still count as positions, so 36 is taken off for every join: 8168 - 36 *
    // 2147483663 = -77309403700. The result is negative and far outside 32 bits, and it has to be
    // printed as it is.
    const std::int64_t mass = 2 * (4 * 685 + 2 * 672) - 36 * (total - 1);
    // The limits line repeats To as it was typed, 4294967400, while the total counts only
    // positions that exist.
    EXPECT_EQ(InstallTree::Read(f.tree.paths.results + "/big.txt"),
              "Protein file: big\r\nCounts for double strand DNA\r\n"
              "Counts from 2147483649 and 4294967400 nucleotides\r\n"
              "Total number of nucleotides: 2147483664\r\n"
              "Molar mass: " +
                  std::to_string(mass) +
                  " g/mol\r\n-----\r\nBase counts:\r\n  Adenine: 8\r\n"
                  "  Guanine: 4\r\n  Thymine: 8\r\n  Cytosine: 4\r\n");
    EXPECT_NE(InstallTree::Read(f.daily).find("Molar mass counts from 2147483649 to 4294967400 "
                                              "nucleotides\r\nTotal number of nucleotides: "
                                              "2147483664\r\nMolar mass = " +
                                              std::to_string(mass) + " g/mol\r\n"),
              std::string::npos);
    EXPECT_NE(f.Text(10, 5, 60, 18).find("Molar mass: " + std::to_string(mass) + " g/mol"),
              std::string::npos)
        << f.backend.Dump();
}

}  // namespace
}  // namespace kq::shell
