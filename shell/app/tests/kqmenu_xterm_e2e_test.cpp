// kqmenu in a stock xterm (no resources set, a UTF-8 locale) on a private X
// display, typed at with xdotool: Alt + a letter opens the menus. Such an
// xterm sends Alt-A as the 8-bit meta form ("\u00e1", bytes C3 A1) unless a
// program asks for the Escape prefix; kqmenu asks only while it holds the
// screen, so a child program and the shell after it get xterm's own form.
// Skips where X is not possible.

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_fixtures.h"
#include "testing/file_bytes.h"
#include "xterm_session.h"

namespace kq::e2e {
namespace {

namespace fs = std::filesystem;
using kq::testing::ReadBytes;

const std::string kMenuBar = "  Analyses  Check source  Dos  Options  About  Quit";

// A shell line that reads the next key raw and writes its bytes in hex to
// `file`, after showing `cue`.
std::string RecordNextKey(const std::string& cue, const fs::path& file) {
    return "stty raw -echo; echo '" + cue + "'; head -c 2 | od -An -tx1 > '" + file.string() +
           "'; stty sane; ";
}

TEST(KqmenuInXterm, AltOpensTheMenusAndXtermsOwnFormComesBackOutside) {
    if (const std::string why = XtermSession::Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    ScratchFolder folder("kq-xterm");
    ASSERT_FALSE(folder.Path().empty());
    MakeSample(KQ_MAKE_SAMPLE, KQ_DISTRIBUTION, folder / "sample");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const fs::path root = folder / "sample" / "ruziv";
    const fs::path inChild = folder / "child-key";
    const fs::path afterEnd = folder / "shell-key";
    {
        std::ofstream(folder / "interpreter") << "#!/bin/sh\n"
                                              << RecordNextKey("CHILD READS", inChild) << "\n";
        ::chmod((folder / "interpreter").c_str(), 0755);
    }
    XtermSession::Options options;
    options.command = {"/bin/sh", "-c",
                       "\"$0\"; " + RecordNextKey("SHELL READS", afterEnd) + "exec sleep 100000",
                       (root / "kqmenu").string()};
    options.workingFolder = folder.Path();
    options.env["KQD"] = root.string();
    options.env["KQ_SYSTEM_DRIVE"] = (folder / "sample" / "c").string();
    options.env["COMSPEC"] = (folder / "interpreter").string();
    XtermSession x(options);
    if (!x.DisplayStarted())
        GTEST_SKIP() << "no X display could be started";
    ASSERT_TRUE(x.Started());
    ASSERT_TRUE(x.WaitForText("Install information:"));
    x.Keys({"Return"});
    ASSERT_TRUE(x.WaitForTextGone("Install information:"));

    x.Keys({"alt+a"});
    ASSERT_TRUE(x.WaitForText("Protein analysis"));
    std::vector<std::string> rows = x.Capture();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[24], kMenuBar);
    EXPECT_EQ(rows[17].substr(0, rows[17].find("\u2591")), "\u2502 Protein analysis         \u2502")
        << x.Dump();
    x.Keys({"Escape"});
    ASSERT_TRUE(x.WaitForTextGone("Protein analysis"));

    // Alt-D, then "Dos call": the command interpreter has xterm's own form.
    x.Keys({"alt+d"});
    ASSERT_TRUE(x.WaitForText("Dos editor"));
    x.Keys({"Return"});
    ASSERT_TRUE(x.WaitForText("CHILD READS"));
    x.Keys({"alt+a"});
    ASSERT_TRUE(x.WaitForText("Analyses  Check source"));
    EXPECT_EQ(ReadBytes(inChild), " c3 a1\n");

    // Back in kqmenu the Escape prefix again, and after it ends xterm's own
    // form once more.
    x.Keys({"alt+a"});
    ASSERT_TRUE(x.WaitForText("Amino acids analysis"));
    x.Keys({"Escape"});
    ASSERT_TRUE(x.WaitForTextGone("Amino acids analysis"));
    x.Keys({"alt+q"});
    ASSERT_TRUE(x.WaitForText("KQ V6.01 program will now stop its"));
    x.Keys({"Escape"});
    ASSERT_TRUE(x.WaitForText("SHELL READS"));
    x.Keys({"alt+a"});
    for (int i = 0; i < 100 && ReadBytes(afterEnd).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadBytes(afterEnd), " c3 a1\n");
}

}  // namespace
}  // namespace kq::e2e
