// The console: the line input and its echo rule, colours and clearing only on
// a terminal, the speaker, and output failures. Terminals are pseudo-
// terminals in raw mode, so the bytes written are the bytes read back.

#include "dos/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "dos/speaker.h"
#include "testing/file_bytes.h"
#include "testing/pseudo_terminal.h"
#include "testing/runtime_error_of.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace kq::dos {
namespace {

using testing::PseudoTerminal;
using testing::ReadBytes;
using testing::RuntimeErrorOf;
using testing::ScopedEnv;
using testing::TestFolder;
using testing::WriteBytes;

// Gives the console regular files at both ends, so neither is a terminal. Input and Output keep
// the descriptors they open for TearDown, and Written reads the output back by path. Tests end the
// console's block, or flush, before calling Written, because text may still sit in the console's
// buffer.
class ConsoleFiles : public ::testing::Test {
  protected:
    void SetUp() override { WriteBytes(folder_ / "out", ""); }
    int Input(const std::string& bytes) {
        WriteBytes(folder_ / "in", bytes);
        in_ = ::open((folder_ / "in").c_str(), O_RDONLY);
        return in_;
    }
    int Output() {
        out_ = ::open((folder_ / "out").c_str(), O_WRONLY);
        return out_;
    }
    std::string Written() const { return ReadBytes(folder_ / "out"); }
    void TearDown() override {
        if (in_ >= 0)
            ::close(in_);
        if (out_ >= 0)
            ::close(out_);
    }

    TestFolder folder_;
    int in_ = -1;
    int out_ = -1;
};

TEST_F(ConsoleFiles, LineInputKeeps255BytesDropsLineEndsAndEchoes) {
    const std::string longLine(300, 'x');
    {
        Console console(Input("lambda\r\nsecond\n" + longLine + "\nlast"), Output());
        console.Write("Your entiry: ");
        EXPECT_EQ(console.ReadLine(), "lambda");
        EXPECT_EQ(console.ReadLine(), "second");
        // The 45 bytes past the 255th are dropped with the line; if kept, they would turn up in
        // the next ReadLine instead of "last".
        EXPECT_EQ(console.ReadLine(), std::string(255, 'x'));
        EXPECT_EQ(console.ReadLine(), "last");
        // End of input: an empty line at once, every time.
        EXPECT_EQ(console.ReadLine(), "");
        EXPECT_EQ(console.ReadLine(), "");
        // At the end of input a key press has to return rather than wait, and it adds nothing: the
        // three line feeds closing the expected text belong to "last" and the two empty reads.
        console.ReadKey();
    }
    EXPECT_EQ(Written(), "Your entiry: lambda\nsecond\n" + std::string(255, 'x') + "\nlast\n\n\n");
}

TEST_F(ConsoleFiles, ALineEndsAfterOneMebibyteWithoutALineEnd) {
    // 1 MiB and 10 bytes, then a line end and a last line: the first line
    // ends after 1 MiB, the next goes on from there. From a file (read in
    // blocks, the offset given back) and from a pipe (byte by byte).
    const std::string input =
        std::string((1 << 20) - 1, 'x') + "y" + std::string(10, 'z') + "\r\nlast\nrest";
    for (const bool pipe : {false, true}) {
        int fds[2] = {-1, -1};
        std::thread writer;
        int in = -1;
        if (pipe) {
            ASSERT_EQ(::pipe(fds), 0);
            in = fds[0];
            // The text is larger than a Linux pipe holds by default (64 KiB), so writing it on the
            // reading thread would block before the console could take a byte.
            writer = std::thread([&] {
                [[maybe_unused]] const ssize_t n = ::write(fds[1], input.data(), input.size());
                ::close(fds[1]);
            });
        } else {
            in = Input(input);
        }
        {
            Console console(in, Output());
            EXPECT_EQ(console.ReadLine(), std::string(255, 'x')) << pipe;
            // The y is the last byte of the first MiB: a limit one byte short would put it at the
            // head of this line, and one byte more would cost a z.
            EXPECT_EQ(console.ReadLine(), std::string(10, 'z')) << pipe;
            EXPECT_EQ(console.ReadLine(), "last") << pipe;
            if (!pipe) {
                // The descriptor is left just past the line read.
                EXPECT_EQ(::lseek(in, 0, SEEK_CUR), static_cast<off_t>(input.size() - 4));
            }
        }
        if (pipe) {
            // Joined before the read end closes, since writing to a pipe without a reader raises
            // SIGPIPE. The unread "rest" fits in the pipe, so the writer can finish.
            writer.join();
            ::close(fds[0]);
        }
    }
}

TEST_F(ConsoleFiles, KeyPressTakesOneByteAndLeavesTheRest) {
    {
        Console console(Input("\nlambda\n"), Output());
        // The key is the leading line feed itself; left in the input, it would make the next
        // ReadLine return an empty line.
        console.ReadKey();
        EXPECT_EQ(console.ReadLine(), "lambda");
    }
    // The key press echoes nothing; the line is echoed as ever.
    EXPECT_EQ(Written(), "lambda\n");
}

TEST_F(ConsoleFiles, NoColoursAndNoClearingWhenNotATerminal) {
    {
        Console console(Input(""), Output());
        EXPECT_FALSE(console.OutputIsTerminal());
        EXPECT_FALSE(console.ColoursEnabled());
        console.ClearScreen();
        console.SetColor(5);
        console.Write("name");
        console.SetColor(15);
        console.WriteLine();
        Beep(console);
    }
    EXPECT_EQ(Written(), "name\n");
}

TEST_F(ConsoleFiles, LargeTextsKeepTheirPlaceAmongBufferedOnes) {
    // Texts of every size around the direct-write size, between short ones.
    std::string expected;
    {
        Console console(Input(""), Output());
        char fill = 'a';
        // 262143 and 262144 lie on either side of the 256 KiB mark. Each text has its own letter,
        // a to e, so a block written ahead of the buffered "<" shows up in the comparison.
        for (std::size_t size : {std::size_t{262143}, std::size_t{262144}, std::size_t{3 << 20},
                                 std::size_t{1}, std::size_t{1 << 20}}) {
            const std::string text(size, fill++);
            console.Write("<");
            console.Write(text);
            console.WriteLine(">");
            expected += "<" + text + ">\n";
        }
        console.Flush();
        EXPECT_EQ(Written(), expected);
        // No Flush follows: the end of the console's block has to write this out.
        console.Write("tail");
    }
    EXPECT_EQ(Written(), expected + "tail");
}

TEST_F(ConsoleFiles, OutputOntoAFullDiskIs101) {
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    {
        Console console(Input(""), full);
        // /dev/full opens normally and refuses the write itself, so this short line is merely
        // buffered and the error waits for Flush.
        console.WriteLine("Loading KQ V6.01.....");
        EXPECT_EQ(RuntimeErrorOf([&] { console.Flush(); }),
                  "Runtime error 101: disk write error: standard output");
        // A large text is written at once, and fails at once.
        EXPECT_EQ(RuntimeErrorOf([&] { console.Write(std::string(1 << 20, 'x')); }),
                  "Runtime error 101: disk write error: standard output");
    }
    ::close(full);
}

TEST(ConsoleTerminal, ColoursAreSgrCodesByMeaning) {
    ScopedEnv noColor("NO_COLOR", std::nullopt);
    PseudoTerminal tty;
    {
        Console console(tty.Terminal(), tty.Terminal());
        EXPECT_TRUE(console.ColoursEnabled());
        // DOS and SGR number red and blue the other way round: DOS 1 (blue) becomes 34 and DOS 4
        // (red) 31, so 3 gives 36 and 6 gives 33. From 8 up the bright codes start at 90, so 12 =
        // 8 + 4 comes out as 91.
        for (int dos : {15, 5, 2, 4, 0, 1, 3, 6, 7, 8, 12}) {
            console.SetColor(dos);
            console.Write("|");
        }
        console.SetBackground(1);
        console.ClearScreen();
    }
    // The closing reset, \x1b[0m, comes from the end of the console's block, so the terminal is
    // read after it.
    EXPECT_EQ(tty.Shown(),
              "\x1b[97m|\x1b[35m|\x1b[32m|\x1b[31m|\x1b[30m|\x1b[34m|\x1b[36m|\x1b[33m|"
              "\x1b[37m|\x1b[90m|\x1b[91m|\x1b[44m\x1b[H\x1b[2J\x1b[0m");
}

TEST(ConsoleTerminal, NoColorLeavesClearingOnly) {
    ScopedEnv noColor("NO_COLOR", "1");
    PseudoTerminal tty;
    {
        Console console(tty.Terminal(), tty.Terminal());
        console.SetColor(5);
        console.ClearScreen();
        console.WriteLine("DAdero V6.01");
    }
    EXPECT_EQ(tty.Shown(), "\x1b[H\x1b[2JDAdero V6.01\n");
}

TEST(ConsoleTerminal, TerminalInputIsNotEchoedAgain) {
    ScopedEnv noColor("NO_COLOR", "1");
    PseudoTerminal tty;
    tty.Type("lambda\r\n");
    Console console(tty.Terminal(), tty.Terminal());
    EXPECT_EQ(console.ReadLine(), "lambda");
    // Without the flush an echo could still sit in the buffer, and the empty result would prove
    // nothing.
    console.Flush();
    EXPECT_EQ(tty.Shown(), "");
}

TEST(ConsoleTerminal, BeepRingsTheBellUnlessSilenced) {
    PseudoTerminal tty;
    Console console(tty.Terminal(), tty.Terminal());
    {
        // One millisecond keeps the wait short. No Flush follows, so the bell has to get out
        // without one.
        ScopedEnv ms("KQ_BEEP_MS", "1");
        Beep(console);
        EXPECT_EQ(tty.Shown(), "\a");
    }
    {
        ScopedEnv ms("KQ_BEEP_MS", "0");
        Beep(console);
        EXPECT_EQ(tty.Shown(), "");
    }
}

TEST(Speaker, WaitComesFromKqBeepMs) {
    // Zero is a valid setting, while an empty, negative or non-numeric value falls back to 1000
    // and a huge one is cut to 60000.
    struct Case {
        std::optional<std::string> value;
        int ms;
    } const cases[] = {{std::nullopt, 1000}, {"", 1000},   {"250", 250},        {"0", 0},
                       {"abc", 1000},        {"-5", 1000}, {"999999999", 60000}};
    for (const Case& c : cases) {
        ScopedEnv ms("KQ_BEEP_MS", c.value);
        EXPECT_EQ(BeepMilliseconds(), c.ms) << c.value.value_or("(unset)");
    }
}

}  // namespace
}  // namespace kq::dos
