// The progress line's text; that it shows on a terminal and is wiped; and
// that it stays off standard error when that is not a terminal (every run
// in the other tests has standard error on a file and expects it empty).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kq/progress.h"
#include "testing/pseudo_terminal.h"

extern char** environ;

namespace kq::cli {
namespace {

TEST(ProgressTest, LineShowsBytesOfTotalRateAndRecord) {
    EXPECT_EQ(Progress::Line(250'000'000, 1'000'000'000, 2.0, "big.fa", "chr1", 120),
              "kq: big.fa: 250.0 MB of 1000.0 MB (25%), 125.0 MB/s, chr1");
    // A pipe has no total; a record id cannot drive the terminal.
    EXPECT_EQ(Progress::Line(1'500'000, 0, 0.5, "standard input", "a\033[2Jb", 120),
              "kq: standard input: 1.5 MB, 3.0 MB/s, a\\033[2Jb");
    // The line is cut to the terminal's width, less one column.
    EXPECT_EQ(Progress::Line(1'500'000, 0, 0.5, "standard input", "x", 20), "kq: standard input:");
}

}  // namespace
}  // namespace kq::cli

namespace kq::cli {
namespace {

// On a terminal, work that takes more than a second shows the line, and the
// line is wiped at the end; -q keeps it off.
TEST(ProgressTest, ShowsOnATerminalOnlyAndIsWipedAtTheEnd) {
    for (const bool quiet : {false, true}) {
        kq::testing::PseudoTerminal terminal;
        int feed[2];
        ASSERT_EQ(::pipe(feed), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, feed[0], 0);
        posix_spawn_file_actions_addclose(&actions, feed[1]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, terminal.Terminal(), 2);
        std::vector<std::string> words{KQ_PATH, "composition", "-j", "2"};
        if (quiet)
            words.push_back("-q");
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, KQ_PATH, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(feed[0]);
        // Blocks of 1 MiB, a quarter of a second apart, for about 2 seconds.
        const std::string header = ">slow\n";
        ASSERT_EQ(::write(feed[1], header.data(), header.size()), static_cast<ssize_t>(header.size()));
        const std::string block(1 << 20, 'a');
        for (int i = 0; i < 8; ++i) {
            ASSERT_EQ(::write(feed[1], block.data(), block.size()), static_cast<ssize_t>(block.size()));
            ::usleep(250000);
        }
        ::close(feed[1]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const std::string shown = terminal.Shown();
        if (quiet) {
            EXPECT_EQ(shown, "");
            continue;
        }
        EXPECT_EQ(shown.rfind("\rkq: standard input: ", 0), 0u) << shown;
        EXPECT_NE(shown.find(" MB/s, slow\033[K"), std::string::npos) << shown;
        EXPECT_EQ(shown.substr(shown.size() - 4), "\r\033[K") << shown;
    }
}

}  // namespace
}  // namespace kq::cli
