// kqmenu in a real terminal, on a sample installation laid out from the
// distribution in a temporary folder, with a fake editor and command
// interpreter that record their arguments and folder: the information box,
// the menus, an analysis on lambda, a failing engine run, both options
// dialogs, the counter, the editor and the interpreter, a result file in the
// editor, the site lists, help, signals, a missing update log, a resize,
// and the terminal given back after each way out.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_fixtures.h"
#include "testing/file_bytes.h"
#include "tmux_session.h"

namespace kq::e2e {
namespace {

namespace fs = std::filesystem;
using kq::testing::ReadBytes;

const std::string kStatusLine = " Help F1  View results files  List of site search";
const std::string kMenuBar = "  Analyses  Check source  Dos  Options  About  Quit";

void WriteScript(const fs::path& p, const std::string& body) {
    std::ofstream(p) << "#!/bin/sh\n" << body;
    ::chmod(p.c_str(), 0755);
}

class Kqmenu : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available())
            GTEST_SKIP() << "tmux is missing";
        ASSERT_FALSE(folder_.Path().empty());
        MakeSample(KQ_MAKE_SAMPLE, KQ_DISTRIBUTION, folder_ / "sample");
        if (HasFatalFailure())
            return;
        root_ = folder_ / "sample" / "ruziv";
        record_ = folder_ / "record";
        // The fake editor and interpreter: their folder, then each argument.
        const std::string recorder = "pwd >> '" + record_.string() +
                                     "'\nfor a in \"$@\"; do echo \"$a\" >> '" + record_.string() +
                                     "'; done\n";
        WriteScript(folder_ / "editor", recorder);
        WriteScript(folder_ / "shell", recorder);
    }
    void TearDown() override { session_.reset(); }

    // kqmenu on the sample installation, with the fake editor and
    // interpreter.
    TmuxSession::Options KqmenuOptions(int width = 80, int height = 25) const {
        TmuxSession::Options options;
        options.width = width;
        options.height = height;
        options.command = {(root_ / "kqmenu").string()};
        options.workingFolder = folder_.Path();
        options.env["KQD"] = root_.string();
        options.env["KQ_SYSTEM_DRIVE"] = (folder_ / "sample" / "c").string();
        options.env["VISUAL"] = (folder_ / "editor").string();
        options.env["COMSPEC"] = (folder_ / "shell").string();
        return options;
    }

    // Starts kqmenu and waits for the information box.
    void Start(bool closeInfoBox = true, int width = 80, int height = 25) {
        Start(KqmenuOptions(width, height), closeInfoBox);
    }
    void Start(const TmuxSession::Options& options, bool closeInfoBox = true) {
        session_ = std::make_unique<TmuxSession>(options);
        ASSERT_TRUE(session_->Started());
        if (closeInfoBox)
            CloseBox(S(), "Install information:");
    }

    void Quit() { QuitKqmenu(S()); }

    std::string Record() const { return fs::exists(record_) ? ReadBytes(record_) : ""; }

    TmuxSession& S() { return *session_; }

    ScratchFolder folder_{"kq-kqmenu"};
    fs::path root_, record_;
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(Kqmenu, StartsWithTheInformationBoxAndEndsThroughTheClosingBox) {
    Start(false);
    ASSERT_TRUE(S().WaitForText("Number of proteins in base: 1"));
    auto rows = S().Capture();
    EXPECT_EQ(rows[0], kStatusLine);
    EXPECT_EQ(rows[24], kMenuBar);
    EXPECT_NE(rows[6].find("Install information:"), std::string::npos) << S().Dump();
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForTextGone("Install information:"));
    // F10 and Alt-X do nothing; the box comes again from the About menu.
    S().SendKeys({"F10"});
    S().SendKeys({"M-x"});
    S().SendKeys({"M-b"});
    ASSERT_TRUE(S().WaitForText("Install information"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForText("KQ Version 6.01"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForTextGone("KQ Version"));
    EXPECT_TRUE(S().Running());
    // The closing box has no button: Enter leaves it open.
    S().SendKeys({"M-q"});
    ASSERT_TRUE(S().WaitForText("KQ V6.01 program will now stop its"));
    S().SendKeys({"Enter"});
    S().SendKeys({"F1"});
    EXPECT_TRUE(S().Running());
    S().SendKeys({"Escape"});
    EXPECT_EQ(S().WaitForExit(), 0);
    EXPECT_TRUE(S().TerminalRestored());
}

TEST_F(Kqmenu, EachAnalysisOnLambdaReturnsToAnIntactScreen) {
    Start();
    const auto before = S().Capture();
    const fs::path results = root_ / "results";
    auto dailySize = [&] {
        std::uintmax_t size = 0;
        for (const auto& e : fs::directory_iterator(results)) {
            if (e.path().extension() == ".res")
                size += e.file_size();
        }
        return size;
    };
    struct Run {
        std::vector<std::string> keys;
        bool growsDaily;
    } runs[] = {{{"M-a", "p"}, true}, {{"M-a", "a"}, true}, {{"M-c"}, false}};
    for (const Run& run : runs) {
        const std::uintmax_t size = dailySize();
        S().SendKeys({run.keys[0]});
        if (run.keys.size() > 1) {
            ASSERT_TRUE(S().WaitForText("Protein analysis"));
            S().SendKeys({run.keys[1]});
        }
        ASSERT_TRUE(S().WaitForText("lambda.prt"));
        ASSERT_TRUE(S().WaitForText("entiry"));  // the engine's prompt
        S().SendText("lambda\r");
        ASSERT_TRUE(S().WaitForText("Press <enter>", std::chrono::seconds(30)));
        S().SendKeys({"Enter"});
        ASSERT_TRUE(S().WaitForRow(0, kStatusLine));
        EXPECT_EQ(S().Capture(), before);
        if (run.growsDaily) {
            EXPECT_GT(dailySize(), size) << run.keys[0];
        }
    }
    Quit();
}

TEST_F(Kqmenu, AFailingEngineRunKeepsThePlainScreenUntilEnter) {
    WriteScript(root_ / "program",
                "echo \"engine $1 in $(pwd)\"\necho 'Runtime error 2: file not found: rslist' "
                ">&2\nexit 2\n");
    Start();
    S().SendKeys({"M-c"});  // Check source, at once
    ASSERT_TRUE(S().WaitForText("Press Enter to return to KQ V6.01"));
    EXPECT_TRUE(S().WaitForText("engine 3 in " + root_.string()));
    EXPECT_TRUE(S().WaitForText("Runtime error 2: file not found: rslist"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForRow(0, kStatusLine));
    Quit();
}

TEST_F(Kqmenu, AnEngineKilledAtItsPromptIsSaidSoOnALineOfItsOwn) {
    WriteScript(root_ / "program", "printf 'Your entiry: '\nkill -KILL $$\n");
    Start();
    S().SendKeys({"M-c"});
    ASSERT_TRUE(S().WaitForText("Press Enter to return to KQ V6.01"));
    const auto rows = S().Capture();
    EXPECT_EQ(rows[0], "Your entiry:") << S().Dump();
    EXPECT_EQ(rows[1], "The analysis was ended by signal 9 (Killed).") << S().Dump();
    EXPECT_EQ(rows[2], "Press Enter to return to KQ V6.01") << S().Dump();
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForRow(0, kStatusLine));
    Quit();
}

TEST_F(Kqmenu, AnEngineThatCannotStartIsNamedInABox) {
    fs::remove(root_ / "program");
    Start();
    S().SendKeys({"M-c"});
    ASSERT_TRUE(S().WaitForText("Cannot start ./program: no such"));
    EXPECT_TRUE(S().WaitForText("file"));
    EXPECT_EQ(S().Capture()[0], kStatusLine);  // over the windowed screen
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForTextGone("Cannot start"));
    EXPECT_TRUE(S().Running());
    Quit();
}

TEST_F(Kqmenu, EachChildStartsAndEndsOnAClearedPlainScreen) {
    WriteScript(root_ / "program", "echo 'engine output'\nexit 2\n");
    WriteScript(folder_ / "shell", "echo 'shell ready'\nread line\n");
    Start();
    S().SendKeys({"M-c"});
    ASSERT_TRUE(S().WaitForText("Press Enter to return to KQ V6.01"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForRow(0, kStatusLine));
    // "Dos call": its line stands on the top row, the engine's lines are gone.
    S().SendKeys({"M-d"});
    ASSERT_TRUE(S().WaitForText("Dos call"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForText("shell ready"));
    const auto rows = S().Capture();
    EXPECT_EQ(rows[0], "Type \"exit\" to return to KQ V6.01") << S().Dump();
    EXPECT_EQ(rows[1], "shell ready");
    EXPECT_EQ(S().Dump().find("engine output"), std::string::npos) << S().Dump();
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForRow(0, kStatusLine));
    Quit();
    // The plain screen kqmenu leaves behind holds nothing of its children.
    EXPECT_EQ(S().Dump().find("shell ready"), std::string::npos) << S().Dump();
}

TEST_F(Kqmenu, OptionsDialogsUpdateDefaultAndCancel) {
    Start();
    const fs::path options = root_ / "options" / "options";
    const fs::path advopt = root_ / "options" / "advopt";
    // General: "Print results" ticked by its label's Alt-3, Enter presses
    // nothing, Update by mouse.
    S().SendKeys({"M-o"});
    ASSERT_TRUE(S().WaitForText("General Options"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForText("Options KQ V6.01"));
    S().SendKeys({"M-3"});
    S().SendKeys({"Space"});
    ASSERT_TRUE(S().WaitForText("[X] Print results"));
    S().SendKeys({"Enter"});
    S().Click(12, 20);  // "Update"
    ASSERT_TRUE(S().WaitForText("Updated succesfully"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForTextGone("Updated succesfully"));
    EXPECT_EQ(ReadBytes(options), "0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n0\r\n");
    // Advanced: the editor box, then Esc writes nothing.
    S().SendKeys({"M-o"});
    ASSERT_TRUE(S().WaitForText("Advanced Options"));
    S().SendKeys({"Down", "Enter"});
    ASSERT_TRUE(S().WaitForText("Advanced optios:"));
    S().SendKeys({"Tab", "Tab", "Tab", "Space"});
    ASSERT_TRUE(S().WaitForText("[X] Open results files with DOS editor"));
    S().SendKeys({"Escape"});
    ASSERT_TRUE(S().WaitForTextGone("Advanced optios:"));
    EXPECT_EQ(ReadBytes(advopt), "0\r\n0\r\n0\r\n0\r\n0\r\n");
    S().SendKeys({"M-o"});
    ASSERT_TRUE(S().WaitForText("Advanced Options"));
    S().SendKeys({"Down", "Enter"});
    ASSERT_TRUE(S().WaitForText("Advanced optios:"));
    S().SendKeys({"Tab", "Tab", "Tab", "Space"});
    S().Click(12, 14);  // "Update"
    ASSERT_TRUE(S().WaitForText("Updated succesfully"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForTextGone("Updated succesfully"));
    EXPECT_EQ(ReadBytes(advopt), "0\r\n0\r\n0\r\n1\r\n0\r\n");
    // General again: Default.
    S().SendKeys({"M-o"});
    ASSERT_TRUE(S().WaitForText("General Options"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForText("Options KQ V6.01"));
    S().Click(58, 20);  // "Default"
    ASSERT_TRUE(S().WaitForText("All option values were set to"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForTextGone("All option values"));
    EXPECT_EQ(ReadBytes(options), "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n");
    Quit();
}

TEST_F(Kqmenu, TheCounterCountsAStretchAndWritesItsSaveFile) {
    Start();
    S().SendKeys({"M-a"});
    ASSERT_TRUE(S().WaitForText("Molar mass counter"));
    S().SendKeys({"m"});
    ASSERT_TRUE(S().WaitForText("Choose protein file:"));
    S().SendText("lambda\r");
    ASSERT_TRUE(S().WaitForText("identify the name of file in box below:"));
    S().SendText("run1");
    S().Click(26, 13);  // "Next>>>"
    ASSERT_TRUE(S().WaitForText("Set limits:"));
    S().SendText("x");
    S().SendKeys({"Tab"});
    S().SendText("6");
    S().Click(26, 16);  // "Calculate>>>"
    ASSERT_TRUE(S().WaitForText("From is not a whole number"));
    S().SendKeys({"Escape"});
    ASSERT_TRUE(S().WaitForText("Set limits:"));
    S().SendText("1");
    S().Click(26, 16);
    ASSERT_TRUE(S().WaitForText("Total number of nucleotides: 6"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForTextGone("Total number of nucleotides"));
    const std::string saved = ReadBytes(root_ / "results" / "run1.txt");
    EXPECT_EQ(saved.substr(0, 56), "Protein file: lambda\r\nCounts for single strand DNA\r\nCoun");
    Quit();
}

TEST_F(Kqmenu, EditorAndInterpreterStartInTheirFoldersAndTheScreenComesBack) {
    Start();
    S().SendKeys({"M-d"});
    ASSERT_TRUE(S().WaitForText("Dos call"));
    S().SendKeys({"Enter"});  // Dos call: the interpreter without arguments
    ASSERT_TRUE(S().WaitForRow(0, kStatusLine));
    S().SendKeys({"M-a"});
    ASSERT_TRUE(S().WaitForText("Edit list of site search"));
    S().SendKeys({"Up", "Enter"});  // the last entry
    ASSERT_TRUE(S().WaitUntil(
        [&](const std::vector<std::string>&) {
            return Record().find("rslist") != std::string::npos;
        },
        "the editor on rslist"));
    ASSERT_TRUE(S().WaitForRow(0, kStatusLine));
    S().SendKeys({"M-d"});
    ASSERT_TRUE(S().WaitForText("Dos editor"));
    S().SendKeys({"Down", "Enter"});
    ASSERT_TRUE(S().WaitUntil(
        [&](const std::vector<std::string>&) {
            const std::string r = Record();
            return std::count(r.begin(), r.end(), '\n') == 4;
        },
        "the editor without a file"));
    ASSERT_TRUE(S().WaitForRow(0, kStatusLine));
    // The interpreter started in the database folder the start-up scan left;
    // the editor on the site list there; the plain editor at the root.
    EXPECT_EQ(Record(), (root_ / "database").string() + "\n" + (root_ / "database").string() +
                            "\nrslist\n" + root_.string() + "\n");
    Quit();
}

TEST_F(Kqmenu, AResultFileOpensInTheEditorWhenTheOptionSaysSo) {
    std::ofstream(root_ / "options" / "advopt") << "0\r\n0\r\n0\r\n1\r\n0\r\n";
    std::ofstream(root_ / "results" / "run 1.res") << "result\r\n";
    Start();
    S().SendKeys({"M-v"});
    ASSERT_TRUE(S().WaitForText("run 1.res"));
    S().SendText("run 1.res\r");
    ASSERT_TRUE(S().WaitUntil(
        [&](const std::vector<std::string>&) { return Record().find(".res") != std::string::npos; },
        "the editor on the result file"));
    ASSERT_TRUE(S().WaitForRow(0, kStatusLine));
    EXPECT_EQ(Record(), (root_ / "options").string() + "\n" +
                            (root_ / "results" / "run 1.res").string() + "\n");
    Quit();
}

TEST_F(Kqmenu, SiteListsProteinInfoAndHelpOpenAndClose) {
    Start();
    S().SendKeys({"M-l"});
    ASSERT_TRUE(S().WaitForText("OK"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForText("EcoRI"));
    S().SendKeys({"M-a"});
    ASSERT_TRUE(S().WaitForText("Protein info"));
    S().SendKeys({"Up", "Up", "Enter"});
    ASSERT_TRUE(S().WaitForText("Protein info"));
    S().SendKeys({"F1"});
    ASSERT_TRUE(S().WaitForText("Help"));
    S().SendKeys({"Escape"});
    EXPECT_TRUE(S().Running());
    Quit();
}

TEST_F(Kqmenu, ResizeKeepsTheMenuBarOnTheBottomRow) {
    Start();
    S().Resize(100, 30);
    ASSERT_TRUE(S().WaitForRow(29, kMenuBar));
    EXPECT_EQ(S().Capture()[0], kStatusLine);
    // A menu opens upwards from the bar on its new row.
    S().SendKeys({"M-b"});
    ASSERT_TRUE(S().WaitForText("About the program"));
    S().SendKeys({"Escape"});
    ASSERT_TRUE(S().WaitForTextGone("About the program"));
    Quit();
}

TEST_F(Kqmenu, ASmallerScreenTakesQuitByMouse) {
    Start();
    S().Resize(60, 20);
    // tmux keeps the bottom rows when the pane shrinks, so the bar shows on
    // the last row before kqmenu has drawn anything: the status line on the
    // top row tells that the new size has been taken.
    ASSERT_TRUE(S().WaitUntil(
        [](const std::vector<std::string>& rows) {
            return rows.size() == 20 && rows[0] == kStatusLine && rows[19] == kMenuBar;
        },
        "the status line and the menu bar at 60 x 20"));
    S().Click(48, 19);  // "Quit" on the bar
    ASSERT_TRUE(S().WaitForText("KQ V6.01 program will now stop its"));
    // The closing box stands centred on the desktop; its close icon ends it.
    ASSERT_NE(S().Capture()[5].find("╔═[■]══════════ Warning"), std::string::npos) << S().Dump();
    S().Click(13, 5);  // its close icon
    EXPECT_EQ(S().WaitForExit(), 0);
    EXPECT_TRUE(S().TerminalRestored());
}

// The general options dialog on a terminal made small and then big again
// is drawn exactly as before: labels, texts and frame whole.
TEST_F(Kqmenu, GeneralOptionsComeBackWholeAfterTheTerminalShrinksAndGrows) {
    Start();
    S().SendKeys({"M-o"});
    ASSERT_TRUE(S().WaitForText("General Options"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForText("2 Results output:"));
    const std::vector<std::string> before = S().Capture();
    S().Resize(40, 12);
    ASSERT_TRUE(S().WaitUntil(
        [](const std::vector<std::string>& rows) {
            return rows.size() == 12 && rows[0].rfind(" Help F1", 0) == 0;
        },
        "the status line at 40 x 12"));
    S().Resize(80, 25);
    ASSERT_TRUE(S().WaitUntil([&](const std::vector<std::string>& rows) { return rows == before; },
                              "the dialog as it was at 80 x 25"))
        << S().Dump();
    S().SendKeys({"Escape"});
    ASSERT_TRUE(S().WaitForTextGone("Options KQ V6.01"));
    Quit();
}

// Started at 40 x 12, the bar shows what fits and "»", and a dialog larger
// than the screen opens in view; grown to 80 x 25 it stands exactly as one
// opened there.
TEST_F(Kqmenu, ADialogOpenedOnASmallTerminalIsInViewAndStandsAsOpenedAfterAResize) {
    Start(true, 40, 12);
    ASSERT_TRUE(S().WaitForRow(11, "  Analyses  Check source  Dos  Options »"));
    S().SendKeys({"M-o"});
    ASSERT_TRUE(S().WaitForText("General Options"));
    S().SendKeys({"Enter"});
    ASSERT_TRUE(S().WaitForText("Amino acids analysis"));
    EXPECT_EQ(S().Capture()[1].rfind("╔═[■]", 0), 0u) << S().Dump();
    S().Resize(80, 25);
    ASSERT_TRUE(S().WaitForRow(24, kMenuBar));
    ASSERT_TRUE(S().WaitForText("2 Results output:"));
    const std::vector<std::string> grown = S().Capture();
    S().SendKeys({"Escape"});
    ASSERT_TRUE(S().WaitForTextGone("Options KQ V6.01"));
    S().SendKeys({"M-o"});
    ASSERT_TRUE(S().WaitForText("General Options"));
    S().SendKeys({"Enter"});
    EXPECT_TRUE(S().WaitUntil([&](const std::vector<std::string>& rows) { return rows == grown; },
                              "the dialog as opened at 80 x 25"))
        << S().Dump();
    S().SendKeys({"Escape"});
    ASSERT_TRUE(S().WaitForTextGone("Options KQ V6.01"));
    Quit();
}

TEST_F(Kqmenu, SignalsAndAMissingUpdateLogGiveTheTerminalBack) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        Start();
        ASSERT_GT(S().ProgramPid(), 0);
        ::kill(static_cast<pid_t>(S().ProgramPid()), sig);
        EXPECT_EQ(S().WaitForExit(), 128 + sig);
        EXPECT_TRUE(S().TerminalRestored());
    }
    fs::remove(root_ / "updates" / "log.upd");
    Start(false);
    EXPECT_EQ(S().WaitForExit(), 2);
    EXPECT_TRUE(S().WaitForText("Runtime error 2: file not found: log.upd"));
    EXPECT_TRUE(S().TerminalRestored());
}

// A terminal type that is unknown or cannot address the cursor (it would
// show only its bottom row) is refused before anything is drawn.
TEST_F(Kqmenu, RefusesTerminalsItCannotDrawOn) {
    struct TermCase {
        const char* term;
        const char* line;
    };
    for (const TermCase& c :
         {TermCase{"dumb", "kqmenu: the terminal \"dumb\" cannot address the cursor"},
          TermCase{"kq-no-such-terminal", "kqmenu: unknown terminal type"}}) {
        TmuxSession::Options options = KqmenuOptions();
        options.term = c.term;
        Start(options, false);
        EXPECT_EQ(S().WaitForExit(), 1) << c.term;
        EXPECT_TRUE(S().WaitForRow(0, c.line)) << c.term;
        EXPECT_TRUE(S().TerminalRestored()) << c.term;
    }
}

// NO_COLOR set, to any value, even empty: the black-and-white palette on a
// colour terminal.
TEST_F(Kqmenu, NoColorChoosesTheBlackAndWhitePalette) {
    TmuxSession::Options options = KqmenuOptions();
    options.env["NO_COLOR"] = "";
    Start(options, false);
    ASSERT_TRUE(S().WaitForText("Install information:"));
    const std::vector<std::string> attributes = S().CaptureAttributes();
    EXPECT_TRUE(NoColours(attributes));
    std::string desktop;
    for (int x = 0; x < 80; ++x) desktop += "07";
    EXPECT_EQ(attributes[1], desktop);
    // The bar grey, its hot letters shown bold in reverse.
    EXPECT_EQ(attributes[24].substr(0, 20), "7070F070707070707070");
    CloseBox(S(), "Install information:");
    Quit();
}

TEST_F(Kqmenu, ARemovedRootEndsTheNextAnalysisWithPathNotFound) {
    Start();
    fs::rename(root_, root_.string() + ".gone");
    S().SendKeys({"M-c"});
    EXPECT_EQ(S().WaitForExit(), 3);
    EXPECT_TRUE(S().WaitForText("Runtime error 3: path not found: " + root_.string()));
    EXPECT_TRUE(S().TerminalRestored());
    fs::rename(root_.string() + ".gone", root_);
}

}  // namespace
}  // namespace kq::e2e
