// kqmenu's "Restriction map" in a real terminal: lambda from the counter's
// file dialog, the sites of the sample rslist, the window at 80 x 25, the
// terminal grown to 132 x 43 and shrunk back, each picture held row by row
// against `kq map --width` of the window's inside width, scrolled, turned
// circular, and closed by Alt-F3.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_fixtures.h"
#include "testing/file_bytes.h"
#include "tmux_session.h"

namespace kq::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kStatusLine = " Help F1  View results files  List of site search";

// The lines `kq map` prints for lambda at `width`, with the site list's
// enzymes in its order.
std::vector<std::string> KqMap(const fs::path& root, int width, bool circular) {
    const std::string rslist = kq::testing::ReadBytes(root / "database" / "rslist");
    std::string enzymes;
    std::size_t at = 0;
    while (at < rslist.size()) {
        std::size_t end = rslist.find("\r\n", at);
        if (end == std::string::npos)
            end = rslist.size();
        if (end > at)
            enzymes += (enzymes.empty() ? "" : ",") + rslist.substr(at, end - at);
        at = end + 2;
    }
    const std::string command = std::string("'") + KQ_PATH + "' map -q -e " + enzymes +
                                " --width " + std::to_string(width) +
                                (circular ? " --circular" : "") + " '" +
                                (root / "database" / "lambda.prt").string() + "'";
    std::vector<std::string> lines;
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr)
        return lines;
    std::string line;
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    ::pclose(out);
    return lines;
}

// The inside of the window that fills the desktop of a width x height
// screen (rows 2 to height - 3, columns 1 to width - 2), trailing blanks cut.
std::vector<std::string> Inside(const std::vector<std::string>& rows, int width, int height) {
    std::vector<std::string> inside;
    for (int y = 2; y <= height - 3; ++y) {
        // Cells are UTF-8: the frame's first column is 3 bytes.
        const std::string& row = rows[static_cast<std::size_t>(y)];
        std::string text;
        std::size_t column = 0;
        for (std::size_t i = 0; i < row.size();) {
            const auto byte = static_cast<unsigned char>(row[i]);
            const std::size_t n = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            if (column >= 1 && column <= static_cast<std::size_t>(width - 2))
                text += row.substr(i, n);
            i += n;
            ++column;
        }
        text.erase(text.find_last_not_of(' ') + 1);
        inside.push_back(text);
    }
    return inside;
}

class MapWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available())
            GTEST_SKIP() << "tmux is missing";
        MakeSample(KQ_MAKE_SAMPLE, KQ_DISTRIBUTION, folder_ / "sample");
        root_ = folder_ / "sample" / "ruziv";
    }

    // The window's inside equals kq map's lines from `first` on.
    ::testing::AssertionResult ShowsKqMap(int width, int height, std::size_t first, bool circular) {
        const std::vector<std::string> expected = KqMap(root_, width - 2, circular);
        if (expected.size() < 30)
            return ::testing::AssertionFailure() << "kq map gave " << expected.size() << " lines";
        return session_->WaitUntil(
            [&](const std::vector<std::string>& rows) {
                const std::vector<std::string> inside = Inside(rows, width, height);
                for (std::size_t y = 0; y < inside.size(); ++y) {
                    const std::string want =
                        first + y < expected.size() ? expected[first + y] : std::string();
                    if (inside[y] != want)
                        return false;
                }
                return true;
            },
            "the window showing kq map --width " + std::to_string(width - 2) + " from line " +
                std::to_string(first));
    }

    ScratchFolder folder_{"kq-map-window"};
    fs::path root_;
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(MapWindow, LambdaAtTwoSizesAsKqMapDrawsIt) {
    TmuxSession::Options options;
    options.command = {(root_ / "kqmenu").string()};
    options.workingFolder = folder_.Path();
    options.env["KQD"] = root_.string();
    options.env["KQ_SYSTEM_DRIVE"] = (folder_ / "sample" / "c").string();
    session_ = std::make_unique<TmuxSession>(options);
    TmuxSession& s = *session_;
    ASSERT_TRUE(s.Started());
    CloseBox(s, "Install information:");

    s.SendKeys({"M-a"});
    ASSERT_TRUE(s.WaitForText("Restriction map"));
    s.SendKeys({"Up", "Enter"});  // the last entry
    ASSERT_TRUE(s.WaitForText("Choose protein file:"));
    s.SendText("lambda\r");
    ASSERT_TRUE(s.WaitForText("Restriction map: lambda"));
    EXPECT_TRUE(ShowsKqMap(80, 25, 0, false));
    std::string bottom = "╚═ C Circular [ ] ";
    for (int i = 0; i < 61; ++i) bottom += "═";
    EXPECT_TRUE(s.WaitForRow(23, bottom + "╝"));

    // A page down shows the lines a page further (the height less one).
    s.SendKeys({"PageDown"});
    EXPECT_TRUE(ShowsKqMap(80, 25, 20, false));
    s.SendKeys({"PageUp"});

    s.Resize(132, 43);
    EXPECT_TRUE(ShowsKqMap(132, 43, 0, false));
    s.SendKeys({"c"});
    EXPECT_TRUE(ShowsKqMap(132, 43, 0, true));
    EXPECT_TRUE(s.WaitForText("╚═ C Circular [X] ═"));
    s.SendKeys({"c"});

    s.Resize(80, 25);
    EXPECT_TRUE(ShowsKqMap(80, 25, 0, false));
    EXPECT_EQ(s.Capture()[0], kStatusLine);

    s.SendKeys({"M-F3"});
    ASSERT_TRUE(s.WaitForTextGone("Restriction map: lambda"));
    EXPECT_TRUE(s.Running());
    QuitKqmenu(s);
}

}  // namespace
}  // namespace kq::e2e
