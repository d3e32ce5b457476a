/*
 * Checks the source check, which reports the bytes of a sequence file that are not one of the
 * lowercase letters a, c, g and t. FindMistake and the functions that build the report lines are
 * tested directly. The SourceCheck fixture then runs the whole mode in a temporary installation: a
 * test writes a .prt file into the database folder, Run() supplies the typed lines from a file,
 * and the test compares the screen text with the .mis file in the results folder. Screen lines end
 * in LF and lines of the .mis file in CR LF. The terminal test builds its own console, because
 * Run() sends the screen to a plain file.
 */
#include "engine/source_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "dos/console.h"
#include "dos/runtime_error.h"
#include "engine/analyses.h"
#include "engine/engine_context.h"
#include "shared/install_paths.h"
#include "testing/file_bytes.h"
#include "testing/pseudo_terminal.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace kq::engine {
namespace {

using namespace std::literals;
using kq::testing::ReadBytes;
using kq::testing::WriteBytes;

// The span only borrows the text, so the text has to outlive the call that reads it. The length
// comes from the view, so zero bytes inside a std::string count like others.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(FindMistake, EveryByteButTheFourLowercaseLettersIsAMistake) {
    int mistakes = 0;
    // The counter is an int because an 8-bit one would wrap to 0 after 255 and never end the loop.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        // FindMistake returns the index of the first bad byte, or the length of the text if there
        // is none. For one byte that makes 0 a mistake and 1 a clean text.
        const bool mistake = FindMistake(Bytes(one)) == 0;
        EXPECT_EQ(mistake, one != "a" && one != "c" && one != "g" && one != "t") << b;
        // The same inside a round of 128 bytes.
        std::string round(128, 'c');
        // The other 127 bytes are valid, so the answer is 77 for a bad byte and the full length,
        // 128, for a good one.
        round[77] = static_cast<char>(b);
        EXPECT_EQ(FindMistake(Bytes(round)), mistake ? 77u : 128u) << b;
        mistakes += mistake;
    }
    EXPECT_EQ(mistakes, 252);
}

TEST(FindMistake, FindsTheFirstBadByteAtEveryOffset) {
    // Offsets across the rounds of 128, 64 and 16 bytes and the bytewise
    // tail, from several starts; bytes that share a low nibble with a letter.
    for (char bad : {'A', 'n', '\r', '\0', '\xff', 'u', 'q', 'w', 'd', '\xe1', '\x13'}) {
        for (std::size_t at = 0; at < 300; ++at) {
            std::string text(300, 'g');
            // All four letters surround the bad byte, so a search that wrongly rejects one of them
            // stops too early.
            for (std::size_t i = 0; i < text.size(); ++i) text[i] = "acgt"[i % 4];
            text[at] = bad;
            // The four calls cover a search from the front, one starting on the bad byte, one
            // starting just behind it and one on the text before it. With the bad byte at 299, the
            // third starts at 300, the end of the text, and must return 300. With it at 0, the
            // fourth gets an empty text and must return 0.
            ASSERT_EQ(FindMistake(Bytes(text)), at) << at;
            ASSERT_EQ(FindMistake(Bytes(text), at), at) << at;
            ASSERT_EQ(FindMistake(Bytes(text), at + 1), text.size()) << at;
            ASSERT_EQ(FindMistake(Bytes(std::string_view(text).substr(0, at))), at) << at;
        }
    }
    EXPECT_EQ(FindMistake({}), 0u);
    // A start beyond the end gives the length of the text, 7, and not the start that was passed.
    EXPECT_EQ(FindMistake(Bytes("gattaca"), 99), 7u);
}

TEST(SourceCheckLines, PositionByteAndCount) {
    EXPECT_EQ(MistakePositionLine(7), "MISTAKE: in 7 position");
    // 2147483648 is one more than a signed 32-bit number holds, and 4294967297 would read as 1 if
    // cut to 32 bits.
    EXPECT_EQ(MistakePositionLine(2147483648u), "MISTAKE: in 2147483648 position");
    EXPECT_EQ(MistakePositionLine(4294967297u), "MISTAKE: in 4294967297 position");
    EXPECT_EQ(MistakeByteLine('X'), "   MISTAKE:      X");
    EXPECT_EQ(MistakeByteLine('\r'), "   MISTAKE:      \r");
    // The s suffix keeps the zero byte in the expected text. A plain literal would be read as
    // ending before it.
    EXPECT_EQ(MistakeByteLine(0), "   MISTAKE:      \0"s);
    EXPECT_EQ(MistakeCountLine(1), "  NUMBER OF MISTAKES: 1");
    EXPECT_EQ(MistakeCountLine(32768), "  NUMBER OF MISTAKES: 32768");
    EXPECT_EQ(MistakeCountLine(4294967296u), "  NUMBER OF MISTAKES: 4294967296");
}

// ---------------------------------------------------------------------------
// The whole check in a temporary installation; the console reads the typed
// lines from a file and writes the screen into another (no terminal: no
// colours and no beep).

class SourceCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* folder : {"database", "options", "results"})
            std::filesystem::create_directory(folder_.Path() / folder);
    }

    std::filesystem::path Database() const { return folder_.Path() / "database"; }
    std::filesystem::path Results() const { return folder_.Path() / "results"; }

    // Runs mode 3 on the sequence `name`; returns the screen from the line
    // after the typed name.
    std::string Run(std::string_view name) {
        // The first line end finishes the name, and the empty second line answers the prompt to
        // press enter.
        WriteBytes(folder_.Path() / "keyboard", std::string(name) + "\n\n");
        const int in = ::open((folder_.Path() / "keyboard").c_str(), O_RDONLY);
        const int out =
            ::open((folder_.Path() / "screen").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Some tests call Run several times, so an error number from an earlier call must not
        // remain.
        failure = 0;
        {
            // The inner block destroys the context and then the console before their descriptors
            // are closed and the screen file is read.
            kq::dos::Console console(in, out);
            EngineContext context(console);
            context.paths = kq::MakeInstallPaths(folder_.Path().string());
            try {
                RunSourceCheck(context);
            } catch (const kq::dos::RuntimeError& error) {
                // The error is kept as a number for the test to compare. The flush brings out the
                // text written before the failure, so the screen can still be read.
                failure = error.Number();
                context.FlushEverything();
            }
            // The check changes the process's current folder, so the value is taken here, before
            // anything else can change it.
            folderAfter = std::filesystem::current_path();
        }
        ::close(in);
        ::close(out);
        const std::string screen = ReadBytes(folder_.Path() / "screen");
        const std::string typed = "Your entiry: " + std::string(name) + "\n";
        const std::size_t at = screen.find(typed);
        // If the typed line is not on the screen, the whole text is returned, so a failing
        // comparison shows what was printed.
        return at == std::string::npos ? screen : screen.substr(at + typed.size());
    }

    kq::testing::TestFolder folder_;
    // 0 means that the last run threw no RuntimeError.
    int failure = 0;
    std::filesystem::path folderAfter;
};

TEST_F(SourceCheck, CleanFileHasNoMistakesAndNoMistakesFile) {
    WriteBytes(Database() / "gat.prt", "gattaca");
    const std::string screen = Run("gat");
    EXPECT_EQ(screen,
              "Processing.....\n"
              "Check succeded:\n"
              " NO MISTAKES\n"
              "Press <enter> to return to main menu\n"
              "\n");
    // A clean check reports on the screen only and creates no .mis file.
    EXPECT_FALSE(std::filesystem::exists(Results() / "gat.mis"));
    EXPECT_EQ(failure, 0);
}

TEST_F(SourceCheck, PromptAndHeadLines) {
    WriteBytes(Database() / "gat.prt", "gattaca");
    Run("gat");
    // Run() cuts off everything up to the typed name, so the head lines are read from the screen
    // file itself.
    const std::string screen = ReadBytes(folder_.Path() / "screen");
    EXPECT_EQ(screen.substr(0, screen.find("Processing")),
              "<Check source option:>\n"
              "Enter name of protein file for source check\n"
              "Enter name of \"*.prt\" file with protein sequence:\n"
              "       Name:          Size:\n"
              "     gat.prt    |      7 bp\n"
              "Your entiry: gat\n");
}

TEST_F(SourceCheck, OneCapitalIsOneMistake) {
    WriteBytes(Database() / "ga.prt", "gaTtc");
    EXPECT_EQ(Run("ga"),
              "Processing.....\n"
              "MISTAKE: in 3 position\n"
              "   MISTAKE:      T\n"
              "Check succeded:\n"
              "  NUMBER OF MISTAKES: 1\n"
              "Press <enter> to return to main menu\n"
              "\n");
    // The file holds the mistakes and the count, but not the "Check succeded:" line that the
    // screen shows between them.
    EXPECT_EQ(ReadBytes(Results() / "ga.mis"),
              "MISTAKE: in 3 position\r\n"
              "   MISTAKE:      T\r\n"
              "  NUMBER OF MISTAKES: 1\r\n");
    // The check ends in the results folder.
    EXPECT_EQ(folderAfter, Results());
}

TEST_F(SourceCheck, LineEndBytesAreReportedRaw) {
    WriteBytes(Database() / "eco.prt", "gaattc\r\n");
    Run("eco");
    // The six letters are valid, so CR and LF are the mistakes at positions 7 and 8. Each is
    // written as it is and then followed by the usual CR LF, which gives "\r\r\n" and "\n\r\n".
    EXPECT_EQ(ReadBytes(Results() / "eco.mis"),
              "MISTAKE: in 7 position\r\n"
              "   MISTAKE:      \r\r\n"
              "MISTAKE: in 8 position\r\n"
              "   MISTAKE:      \n\r\n"
              "  NUMBER OF MISTAKES: 2\r\n");
}

TEST_F(SourceCheck, EmptyFileHasNoMistakes) {
    WriteBytes(Database() / "none.prt", "");
    EXPECT_EQ(Run("none"),
              "Processing.....\n"
              "Check succeded:\n"
              " NO MISTAKES\n"
              "Press <enter> to return to main menu\n"
              "\n");
}

TEST_F(SourceCheck, CleanRunKeepsAnOlderMistakesFileAndARunWithMistakesReplacesIt) {
    WriteBytes(Results() / "s.mis", "older run\r\n");
    WriteBytes(Database() / "s.prt", "acgt");
    Run("s");
    // The older text survives because a clean run does not touch the file. The next run must
    // replace it and not append to it.
    EXPECT_EQ(ReadBytes(Results() / "s.mis"), "older run\r\n");
    WriteBytes(Database() / "s.prt", "acgN");
    Run("s");
    EXPECT_EQ(ReadBytes(Results() / "s.mis"),
              "MISTAKE: in 4 position\r\n   MISTAKE:      N\r\n  NUMBER OF MISTAKES: 1\r\n");
}

TEST_F(SourceCheck, PositionsCountAcrossBlocks) {
    // Mistakes at the last byte of the first 1 MiB block, at the first byte
    // of the second and at the very end.
    std::string sequence((1 << 20) + 10, 'a');
    // Index 1048575 is position 1048576. The text has 1048586 bytes, so its last byte gives that
    // position, which a count restarted for the second block would miss.
    sequence[(1 << 20) - 1] = 'X';
    sequence[1 << 20] = 'Y';
    sequence.back() = 'Z';
    WriteBytes(Database() / "big.prt", sequence);
    Run("big");
    EXPECT_EQ(ReadBytes(Results() / "big.mis"),
              "MISTAKE: in 1048576 position\r\n   MISTAKE:      X\r\n"
              "MISTAKE: in 1048577 position\r\n   MISTAKE:      Y\r\n"
              "MISTAKE: in 1048586 position\r\n   MISTAKE:      Z\r\n"
              "  NUMBER OF MISTAKES: 3\r\n");
}

TEST_F(SourceCheck, CountsBeyondSixteenBitsAreExact) {
    // 65536 bad bytes: the count is 65536 (a 16-bit count would read 0),
    // the mistakes file is created once and holds every mistake.
    WriteBytes(Database() / "caps.prt", std::string(65536, 'A'));
    // The screen is compared only from the closing lines on, which skips the mistakes listed
    // before them.
    const std::string screen = Run("caps");
    EXPECT_EQ(screen.substr(screen.find("Check succeded:")),
              "Check succeded:\n"
              "  NUMBER OF MISTAKES: 65536\n"
              "Press <enter> to return to main menu\n"
              "\n");
    const std::string mistakes = ReadBytes(Results() / "caps.mis");
    // The first mistake takes 24 characters for its position line and 20 for its byte line, 44
    // together.
    EXPECT_EQ(mistakes.substr(0, 44), "MISTAKE: in 1 position\r\n   MISTAKE:      A\r\n");
    // 32768 is the first position that a signed 16-bit number cannot hold.
    EXPECT_NE(mistakes.find("MISTAKE: in 32768 position\r\n"), std::string::npos);
    const std::string_view tail =
        "MISTAKE: in 65536 position\r\n   MISTAKE:      A\r\n"
        "  NUMBER OF MISTAKES: 65536\r\n";
    // Comparing the very end of the file shows that the count follows the last mistake and that
    // nothing comes after it.
    EXPECT_EQ(mistakes.substr(mistakes.size() - tail.size()), tail);
}

TEST_F(SourceCheck, OnATerminalMistakesBeepInRedAndACleanFileIsGreen) {
    // Colour codes: 31 red, 32 green, 97 bright white; "\a" the bell.
    kq::testing::ScopedEnv beep("KQ_BEEP_MS", "1");
    kq::testing::ScopedEnv colours("NO_COLOR", std::nullopt);
    // The closing line feed is a second mistake, at position 6. Printed raw, it adds the extra
    // line break before the colour is set back.
    WriteBytes(Database() / "ga.prt", "gaTtc\n");
    WriteBytes(Database() / "gat.prt", "gattaca");
    struct Case {
        std::string_view name;
        std::string_view shown;
    };
    // The bell and the red come before each mistake, and white returns after its two lines. The
    // count line is red without a bell.
    const Case kCases[] = {
        {"ga",
         "Processing.....\n"
         "\a\x1b[31mMISTAKE: in 3 position\n   MISTAKE:      T\n\x1b[97m"
         "\a\x1b[31mMISTAKE: in 6 position\n   MISTAKE:      \n\n\x1b[97m"
         "Check succeded:\n"
         "\x1b[31m  NUMBER OF MISTAKES: 2\n\x1b[97m"
         "Press <enter> to return to main menu\n"},
        {"gat",
         "Processing.....\n"
         "Check succeded:\n"
         "\x1b[32m NO MISTAKES\n\x1b[97m"
         "Press <enter> to return to main menu\n"},
    };
    for (const Case& c : kCases) {
        // A new terminal for each case keeps the first case's output out of the second.
        kq::testing::PseudoTerminal terminal;
        WriteBytes(folder_.Path() / "keyboard", std::string(c.name) + "\n\n");
        const int in = ::open((folder_.Path() / "keyboard").c_str(), O_RDONLY);
        {
            // Only the output is a terminal here. The typed lines still come from a file.
            kq::dos::Console console(in, terminal.Terminal());
            EngineContext context(console);
            context.paths = kq::MakeInstallPaths(folder_.Path().string());
            RunSourceCheck(context);
        }
        ::close(in);
        const std::string shown = terminal.Shown();
        const std::size_t from = shown.find("Processing");
        const std::string_view end = "Press <enter> to return to main menu\n";
        // This has to stop the test, since substr() would throw if `from` were npos.
        ASSERT_NE(from, std::string::npos) << c.name;
        // The cut runs from "Processing" to the end of the prompt line, so neither the head lines
        // nor anything after the prompt is compared.
        EXPECT_EQ(shown.substr(from, shown.find(end) + end.size() - from), c.shown) << c.name;
    }
}

TEST_F(SourceCheck, Failures) {
    // A missing sequence file: file not found, no mistakes file.
    Run("gone");
    EXPECT_EQ(failure, kq::dos::kFileNotFound);
    EXPECT_FALSE(std::filesystem::exists(Results() / "gone.mis"));
    // A missing results folder fails at the first mistake only.
    WriteBytes(Database() / "ok.prt", "acgt");
    WriteBytes(Database() / "bad.prt", "acgtX");
    // remove() deletes a folder only when it is empty, which holds here because the run before it
    // left no .mis file.
    std::filesystem::remove(Results());
    Run("ok");
    // A clean sequence passes without the results folder. The X in the other file is what makes
    // the check need it.
    EXPECT_EQ(failure, 0);
    Run("bad");
    EXPECT_EQ(failure, kq::dos::kPathNotFound);
}

}  // namespace
}  // namespace kq::engine
