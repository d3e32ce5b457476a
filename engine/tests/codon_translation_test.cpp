/*
 * Checks codon translation at two levels. The first tests feed byte strings straight into
 * CodonTranslator and compare the text in each channel's sink and the totals with literals, with a
 * triplet-by-triplet table lookup, or with a second translator that takes another path. The later
 * tests run the whole amino acids analysis in a temporary installation, with files standing in for
 * keyboard and screen, and read back the screen, daily, result and print files. Those tests set
 * options on the fixture before calling Run, which copies them into a fresh context, while files
 * in the folder persist between runs of one test.
 */
#include "engine/codon_translation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dos/console.h"
#include "dos/runtime_error.h"
#include "engine/analyses.h"
#include "engine/engine_context.h"
#include "engine/tests/long_sequence.h"
#include "shared/daily_result_file.h"
#include "shared/install_paths.h"
#include "shared/protein_tables.h"
#include "testing/file_bytes.h"
#include "testing/pseudo_terminal.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace kq::engine {
namespace {

using namespace std::literals;
using kq::testing::ReadBytes;
using kq::testing::WriteBytes;
using testing::LongSequence;

// Returns a view and copies nothing, so the text must outlive every use of the span.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Translates `sequence` fed as one block to one channel.
std::string Translate(std::string_view sequence, std::int16_t style, std::string_view lineEnd,
                      TranslationCounts* counts = nullptr) {
    // Sink and channel are declared before the translator and therefore outlive it; the channel
    // refers to the sink by pointer.
    StringSink sink;
    const ResidueChannel channel{&sink, style, lineEnd};
    CodonTranslator translator(std::span(&channel, 1));
    translator.Feed(Bytes(sequence));
    translator.Finish();
    if (counts != nullptr)
        *counts = translator.Counts();
    return sink.Text();
}

// One row of the table: the input, the channel's style and line end, then the expected text,
// triplet count and mass.
struct Case {
    std::string_view sequence;
    std::int16_t style;
    std::string_view lineEnd;
    std::string_view text;
    std::int32_t triplets;
    std::int32_t mass;
};

// A test name that stays the same from run to run: the bytes, escaped, and
// the style.
void PrintTo(const Case& c, std::ostream* out) {
    *out << '"';
    for (char ch : c.sequence) {
        // Plain char may be signed; without the cast a byte such as 0xff would be negative and the
        // shift below would give a negative index into kHex.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 32 && byte < 127) {
            *out << ch;
        } else {
            // The high four bits pick the first digit and the low four the second: byte 26 gives 1
            // and 10, printed as \x1a.
            constexpr char kHex[] = "0123456789abcdef";
            *out << "\\x" << kHex[byte >> 4] << kHex[byte & 15];
        }
    }
    *out << "\" style " << c.style;
}

class TranslationCases : public ::testing::TestWithParam<Case> {};

// Text and totals are checked together because they can differ: a style out of range leaves the
// text empty while the triplets and the mass still count.
TEST_P(TranslationCases, TextAndTotals) {
    const Case& c = GetParam();
    TranslationCounts counts;
    EXPECT_EQ(Translate(c.sequence, c.style, c.lineEnd, &counts), c.text);
    EXPECT_EQ(counts.tripletCount, c.triplets);
    EXPECT_EQ(counts.proteinMass, c.mass);
}

// In the row with a line end, the 11 bytes split into "cga", "\r\nt" and "aca" with "ca" left
// over: three triplets, two of them residues, mass 89 + 121 = 210. The row that starts with a zero
// byte needs the sv suffix, since a view made from a plain literal would end at that byte and be
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationCases,
    ::testing::Values(
        // Each style, on the screen ("\n") and in files (CR LF).
        Case{"cga", 0, "\n", "A", 1, 89}, Case{"cga", 1, "\n", "ala\n", 1, 89},
        Case{"cga", 2, "\r\n", "alanine\r\n", 1, 89}, Case{"gca", 0, "\n", "R", 1, 174},
        Case{"tac", 1, "\r\n", "met\r\n", 1, 149}, Case{"atg", 2, "\n", "tyrosine\n", 1, 181},
        Case{"cgatac", 0, "\n", "AM", 2, 238}, Case{"cgatac", 1, "\n", "ala\nmet\n", 2, 238},
        Case{"aaa", 2, "\r\n", "phenylalanine\r\n", 1, 165},
        // The stop entry has no mass and does not end the translation.
        Case{"attatcact", 0, "\n", "|||", 3, 0},
        Case{"atttac", 2, "\r\n", "<stop codon>\r\nmethionine\r\n", 2, 149},
        Case{"att", 1, "\n", "---\n", 1, 0},
        // Whole triplets only: the last one or two bytes are never read.
        Case{"", 0, "\n", "", 0, 0}, Case{"c", 0, "\n", "", 0, 0}, Case{"cg", 1, "\n", "", 0, 0},
        Case{"cgatacg", 0, "\n", "AM", 2, 238},
        // Triplets that are not three lowercase nucleotides count, nothing else.
        Case{"CGA", 0, "\n", "", 1, 0}, Case{"CGACGA", 2, "\n", "", 2, 0},
        // A line end after three letters moves the frame by two bytes.
        Case{"cga\r\ntacaca", 0, "\n", "AC", 3, 210}, Case{"\x00\xff\x1a"sv, 1, "\n", "", 1, 0},
        // Styles out of range write nothing; the totals are the same.
        Case{"cgatacaca", 3, "\n", "", 3, 359}, Case{"cgatacaca", -1, "\r\n", "", 3, 359}));

TEST(CodonTranslator, CountsEveryEntry) {
    // cgatacacaatt: alanine, methionine, cysteine, stop.
    TranslationCounts counts;
    // The uppercase CGA at the end raises the triplet count to 5 but adds no residue and no mass,
    // so the mass stays 359.
    Translate("cgatacacaattCGA", 0, "\n", &counts);
    TranslationCounts expected;
    expected.residueCount[1] = 1;
    expected.residueCount[13] = 1;
    expected.residueCount[5] = 1;
    expected.residueCount[21] = 1;
    expected.tripletCount = 5;
    expected.proteinMass = 359;
    // Compares the whole structure, so an entry not set above must still be zero.
    EXPECT_EQ(counts, expected);
}

// The 25 bytes hold eight triplets, some of them with bad bytes, and one byte left over, so
// carried bytes and rejected triplets are both exercised at the cuts.
TEST(CodonTranslator, EverySplitIntoBlocksGivesTheSameResult) {
    // Triplets straddle the block boundary at every offset, also blocks of
    // one and two bytes and empty blocks.
    const std::string_view sequence = "cgatacACattatcgga\r\ntttccc";
    TranslationCounts whole;
    const std::string text = Translate(sequence, 2, "\r\n", &whole);
    // cut and second divide the text into [0, cut), [cut, second) and [second, end). Both may
    // equal the length, where substr returns an empty view; that makes 351 pairs in all.
    for (std::size_t cut = 0; cut <= sequence.size(); ++cut) {
        for (std::size_t second = cut; second <= sequence.size(); ++second) {
            StringSink sink;
            const ResidueChannel channel{&sink, 2, "\r\n"};
            CodonTranslator translator(std::span(&channel, 1));
            translator.Feed(Bytes(sequence.substr(0, cut)));
            translator.Feed(Bytes(sequence.substr(cut, second - cut)));
            // An empty block in mid-stream must leave the one or two bytes carried over from an
            // unfinished triplet untouched.
            translator.Feed({});
            translator.Feed(Bytes(sequence.substr(second)));
            translator.Finish();
            ASSERT_EQ(sink.Text(), text) << cut << "/" << second;
            ASSERT_EQ(translator.Counts(), whole) << cut << "/" << second;
        }
    }
}

TEST(CodonTranslator, EveryChannelInItsOwnStyle) {
    StringSink screen("\n"), print, file;
    // The same two residues must reach each sink in that channel's own style and line end; style 0
    // writes bare letters and uses no line end at all.
    const ResidueChannel channels[] = {{&screen, 0, "\n"}, {&print, 1, "\r\n"}, {&file, 2, "\r\n"}};
    CodonTranslator translator(channels);
    translator.Feed(Bytes("cgatac"));
    translator.Finish();
    EXPECT_EQ(screen.Text(), "AM");
    EXPECT_EQ(print.Text(), "ala\r\nmet\r\n");
    EXPECT_EQ(file.Text(), "alanine\r\nmethionine\r\n");
}

// The expected text and totals come from looking up one triplet at a time, a slow but simple
// measure for the translator's faster paths.
TEST(CodonTranslator, LongSequencesMatchTheTableTripletByTriplet) {
    // More triplets than one internal chunk; clean stretches and stretches
    // with bad bytes; uneven blocks; shown and hidden.
    for (std::size_t badEvery : {std::size_t{0}, std::size_t{7}, std::size_t{50000}}) {
        // 600001 is 3 * 200000 + 1, so one byte is left over at the end and must not be counted.
        const std::string sequence = LongSequence(600001, badEvery);
        std::string expected[3];
        TranslationCounts expectedCounts;
        // Summed unsigned, because an unsigned sum wraps on overflow where a signed one would be
        // undefined; it is converted to the signed field once at the end.
        std::uint32_t mass = 0;
        for (std::size_t i = 0; i + 3 <= sequence.size(); i += 3) {
            // Entry 0 means the three bytes are not a codon. Such a triplet is still counted,
            // which is why the count goes up before the test for 0.
            const int entry = kq::EntryOfTriplet(std::string_view(sequence).substr(i, 3));
            ++expectedCounts.tripletCount;
            if (entry == 0)
                continue;
            ++expectedCounts.residueCount[static_cast<std::size_t>(entry)];
            // The table counts from 0 and the entries from 1: entry 1, alanine, is
            // ResidueTable[0]. residueCount uses the entry itself as its index.
            mass += static_cast<std::uint32_t>(
                kq::ResidueTable[static_cast<std::size_t>(entry - 1)].mass);
            expected[0] += kq::ResidueName(entry, 0);
            expected[1] += std::string(kq::ResidueName(entry, 1)) + "\n";
            expected[2] += std::string(kq::ResidueName(entry, 2)) + "\r\n";
        }
        expectedCounts.proteinMass = static_cast<std::int32_t>(mass);

        StringSink sinks[3];
        const ResidueChannel channels[] = {
            {&sinks[0], 0, "\n"}, {&sinks[1], 1, "\n"}, {&sinks[2], 2, "\r\n"}};
        CodonTranslator translator(channels);
        // With no channels the translator writes nothing and keeps only the totals, as for a
        // hidden sequence.
        CodonTranslator hidden;
        // The one-letter codes alone take their own path.
        StringSink lettersSink;
        const ResidueChannel letters{&lettersSink, 0, "\n"};
        CodonTranslator lettersOnly(std::span(&letters, 1));
        const std::string_view all = sequence;
        // The first cut, at 200001, falls between two triplets; the second, at 450001, falls after
        // the first byte of one, so that byte must be carried into the last block. The size npos
        // takes whatever remains.
        for (auto [from, size] : {std::pair<std::size_t, std::size_t>{0, 200001},
                                  {200001, 250000},
                                  {450001, std::string_view::npos}}) {
            translator.Feed(Bytes(all.substr(from, size)));
            hidden.Feed(Bytes(all.substr(from, size)));
            lettersOnly.Feed(Bytes(all.substr(from, size)));
        }
        translator.Finish();
        hidden.Finish();
        lettersOnly.Finish();
        for (int style = 0; style < 3; ++style)
            EXPECT_EQ(sinks[style].Text(), expected[style]) << badEvery << " style " << style;
        EXPECT_EQ(lettersSink.Text(), expected[0]) << badEvery;
        EXPECT_EQ(translator.Counts(), expectedCounts) << badEvery;
        EXPECT_EQ(hidden.Counts(), expectedCounts) << badEvery;
        EXPECT_EQ(lettersOnly.Counts(), expectedCounts) << badEvery;
    }
}

// Collects the text and the size of every write.
class WritesSink final : public LineSink {
  public:
    // Each call adds one entry, so the length of writes_ is the number of calls and not the number
    // of lines.
    void Write(std::string_view text) override {
        text_.append(text);
        writes_.push_back(text.size());
    }
    // Text and line end are joined before the call to Write, so a line counts as one write.
    void WriteLine(std::string_view text = {}) override { Write(std::string(text) + "\r\n"); }
    const std::string& Text() const { return text_; }
    const std::vector<std::size_t>& Writes() const { return writes_; }

  private:
    std::string text_;
    std::vector<std::size_t> writes_;
};

TEST(CodonTranslator, EachBlockReachesTheSinksBeforeTheNextInFewWrites) {
    // 3 MiB of clean letters, fed in 1 MiB blocks: the text of a block is
    // in its sink when Feed returns, in writes of 1 MiB at most.
    const std::string sequence = LongSequence(3 << 20, 0);
    // 3 MiB is an exact multiple of three, but a 1 MiB block is 3 * 349525 + 1 bytes. The first
    // two blocks therefore end inside a triplet, while the whole input leaves nothing over.
    for (std::int16_t style : {std::int16_t{0}, std::int16_t{2}}) {
        // A lone style 0 channel takes a path of its own, so each style runs once by itself and
        // once beside a second channel.
        for (bool alone : {true, false}) {
            WritesSink sink, other;
            const ResidueChannel channels[] = {{&sink, style, "\r\n"}, {&other, 1, "\r\n"}};
            CodonTranslator translator(std::span(channels, alone ? 1 : 2));
            std::string expected;
            std::size_t triplets = 0;
            for (std::size_t from = 0; from < sequence.size(); from += 1 << 20) {
                translator.Feed(Bytes(std::string_view(sequence).substr(from, 1 << 20)));
                // Adds just the triplets that are complete at the end of this block: 349525 after
                // the first, 699050 after the second and 1048576 after the third. A triplet still
                // waiting for bytes must not have been written yet.
                for (; 3 * triplets + 3 <= from + (1 << 20); ++triplets) {
                    const std::string_view triplet =
                        std::string_view(sequence).substr(3 * triplets, 3);
                    expected += kq::ResidueName(kq::EntryOfTriplet(triplet), style);
                    if (style != 0)
                        expected += "\r\n";
                }
                // Checked before Finish and after each block, so text held back inside the
                // translator would fail here.
                ASSERT_EQ(sink.Text(), expected) << style << alone << from;
            }
            const std::size_t writesBefore = sink.Writes().size();
            translator.Finish();
            EXPECT_EQ(sink.Writes().size(), writesBefore) << "nothing was left for Finish";
            for (std::size_t size : sink.Writes()) EXPECT_LE(size, std::size_t{2} << 20);
            // Three blocks are fed, so the one-letter text may take one write per block on
            // average; full names with their line ends are longer and may take eight.
            EXPECT_LE(sink.Writes().size(), style == 0 ? 3u : 24u) << style << alone;
        }
    }
}

TEST(CodonTranslator, HiddenCountsWithABadByteAnywhereInAStretch) {
    // A bad byte in every round of a whole stretch and of the one after it:
    // the shown pass, which checks a stretch before it counts, is the
    // measure.
    const std::string clean = LongSequence(2 * 3 * 4096 + 30, 0);
    // The step of 41 shares no factor with 3 or 4, so twelve steps in a row pair each of the four
    // bad bytes with each of the three places in a triplet.
    for (std::size_t at = 0; at < clean.size(); at += 41) {
        std::string sequence = clean;
        // The remainder picks one of the four characters and never the closing zero: at 41 it is
        // 1, a carriage return, which lands on the last byte of the triplet at 39.
        sequence[at] = "N\r\nA"[at % 4];
        StringSink sink;
        const ResidueChannel channel{&sink, 0, "\n"};
        CodonTranslator shown(std::span(&channel, 1));
        CodonTranslator hidden;
        shown.Feed(Bytes(sequence));
        hidden.Feed(Bytes(sequence));
        // Finish is not called on either translator: the totals must already be complete when Feed
        // returns.
        ASSERT_EQ(hidden.Counts(), shown.Counts()) << at;
    }
}

TEST(CodonTranslator, HiddenCountsAtEveryStretchLength) {
    // Clean stretches of every length near the pair loop's edges.
    const std::string sequence = LongSequence(3 * 40 + 2, 0);
    // Sizes 0 to 122 cover 0 to 40 whole triplets, each with zero, one or two spare bytes as far
    // as the length allows.
    for (std::size_t size = 0; size <= sequence.size(); ++size) {
        const std::string_view part = std::string_view(sequence).substr(0, size);
        StringSink sink;
        const ResidueChannel channel{&sink, 0, "\n"};
        CodonTranslator shown(std::span(&channel, 1));
        CodonTranslator hidden;
        shown.Feed(Bytes(part));
        hidden.Feed(Bytes(part));
        ASSERT_EQ(hidden.Counts(), shown.Counts()) << size;
    }
}

// ---------------------------------------------------------------------------
// The whole analysis in a temporary installation: the console reads the
// typed lines from a file and writes the screen into another.

class AminoAcidsAnalysis : public ::testing::Test {
  protected:
    // The framework builds a new fixture for each test, so each starts with empty folders. The
    // members already exist when this runs, so folder_ can be used here.
    void SetUp() override {
        for (const char* folder : {"database", "options", "results"})
            std::filesystem::create_directory(folder_.Path() / folder);
    }

    std::filesystem::path Database() const { return folder_.Path() / "database"; }
    std::filesystem::path Results() const { return folder_.Path() / "results"; }

    // Runs mode 2 with `typed` as the keyboard; returns the screen.
    std::string Run(std::string_view typed) {
        // The usual input "cat\n\n" answers two prompts: the first line is the protein name, the
        // second the Enter that closes the report.
        WriteBytes(folder_.Path() / "keyboard", typed);
        const int in = ::open((folder_.Path() / "keyboard").c_str(), O_RDONLY);
        // O_TRUNC drops the screen of an earlier run, so a test that calls Run several times gets
        // back the latest screen alone.
        const int out =
            ::open((folder_.Path() / "screen").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        {
            // The inner block ends the life of the context and then the console before their
            // descriptors are closed and the screen file is read.
            kq::dos::Console console(in, out);
            EngineContext context(console);
            // Paths and options are set by hand in place of the start-up steps LocateInstallation
            // and ReadOptions, so no options file is needed. The daily file still has to be opened
            // before the analysis, in the same order as in RunEngine.
            context.paths = kq::MakeInstallPaths(folder_.Path().string());
            context.general = general;
            context.advanced = advanced;
            context.OpenDailyResultFile();
            try {
                RunAminoAcidsAnalysis(context);
            } catch (const kq::dos::RuntimeError& error) {
                // Kept in a member so that the test can check the number after Run returns. It is
                // never reset: a later run that succeeds leaves an earlier failure in place.
                failure = error.Number();
                // Pushes out what was written before the failure, as RunEngineReported does, so
                // that the test can read it.
                context.FlushEverything();
            }
        }
        ::close(in);
        ::close(out);
        return ReadBytes(folder_.Path() / "screen");
    }

    // The file name depends on the current date, which the fixture fixes through KQ_DATE; without
    // that, a run across midnight could look for another file.
    std::string Daily() const {
        return ReadBytes(Results() / kq::DailyResultFileName(kq::dos::Today()));
    }

    kq::testing::ScopedEnv date_{"KQ_DATE", "2026-03-05"};
    kq::testing::ScopedEnv noPrinter_{"KQ_LPT1", std::nullopt};
    kq::testing::TestFolder folder_;
    GeneralOptions general = kq::DefaultGeneralOptions();
    AdvancedOptions advanced = kq::DefaultAdvancedOptions();
    int failure = 0;
};

// Matches only when cat.prt, 12 bytes long, is the one sequence listed. The typed name is part of
// the text because the console shows it even when the input is a file.
constexpr std::string_view kPrompt =
    "<Amino acids analysis option:>\n"
    "Enter name of file for amino acids analysis\n"
    "Enter name of \"*.prt\" file with protein sequence:\n"
    "       Name:          Size:\n"
    "     cat.prt    |     12 bp\n"
    "Your entiry: cat\n";

// The empty line at the end comes from the Enter typed at the last prompt.
constexpr std::string_view kScreenReport =
    "-----\n"
    "Amino acids counter results:\n"
    "-------------------------\n"
    "Number of amino acids residues: 4\n"
    "Molar mass of protein: 359 g/mol\n"
    "----- Amino acids count: -----\n"
    " Alanine = 1\n"
    " Cysteine = 1\n"
    " Methionine = 1\n"
    " <Stop codon> = 1\n"
    "- Advanced: -\n"
    "Number of disulfide bridges: 1\n"
    "-------------------------\n"
    "Press <enter> to return to main menu\n"
    "\n";

constexpr std::string_view kBlock =
    "-------------------------\r\n"
    "Amino acids counter results for protein \"cat\":\r\n"
    "-----\r\n"
    "Number of amino acids residues: 4\r\n"
    "Molar mass of protein: 359 g/mol\r\n"
    "----- Amino acids count: -----\r\n"
    " Alanine = 1\r\n"
    " Cysteine = 1\r\n"
    " Methionine = 1\r\n"
    " <Stop codon> = 1\r\n"
    "- Advanced: -\r\n"
    "Number of disulfide bridges: 1\r\n"
    "-------------------------\r\n";

// The line end after "AMC|" does not belong to the sequence, since style 0 writes none; the report
// starts on a new line because the analysis adds it.
TEST_F(AminoAcidsAnalysis, DefaultOptionsShowTheSequenceAndAppendTheDailyBlock) {
    WriteBytes(Database() / "cat.prt", "cgatacacaatt");
    WriteBytes(Results() / kq::DailyResultFileName(kq::dos::Today()), "earlier\r\n");
    EXPECT_EQ(Run("cat\n\n"), std::string(kPrompt) + "AMC|\n" + std::string(kScreenReport));
    EXPECT_EQ(Daily(), "earlier\r\n" + std::string(kBlock));
    EXPECT_FALSE(std::filesystem::exists(Results() / "cat.res"));
    EXPECT_EQ(failure, 0);
}

TEST_F(AminoAcidsAnalysis, OnATerminalTheSequenceAndReportKeepThePromptsWhite) {
    // The typed name in magenta (35), then bright white (97) to the end: the
    // analysis and its reports set no colour of their own, and the
    // current folder is the results folder afterwards.
    kq::testing::ScopedEnv colours("NO_COLOR", std::nullopt);
    WriteBytes(Database() / "cat.prt", "cgatacacaatt");
    WriteBytes(folder_.Path() / "keyboard", "cat\n\n");
    kq::testing::PseudoTerminal terminal;
    const int in = ::open((folder_.Path() / "keyboard").c_str(), O_RDONLY);
    {
        kq::dos::Console console(in, terminal.Terminal());
        EngineContext context(console);
        context.paths = kq::MakeInstallPaths(folder_.Path().string());
        context.OpenDailyResultFile();
        RunAminoAcidsAnalysis(context);
        EXPECT_EQ(std::filesystem::current_path(), Results());
    }
    ::close(in);
    const std::string shown = terminal.Shown();
    const std::size_t from = shown.find("Your entiry: ");
    // The comparison runs from the name prompt to the end of this line, so the echo of the final
    // Enter is outside it. That is why the expected report drops its last character.
    const std::string_view end = "Press <enter> to return to main menu\n";
    ASSERT_NE(from, std::string::npos);
    EXPECT_EQ(shown.substr(from, shown.find(end) + end.size() - from),
              "Your entiry: \x1b[35mcat\n\x1b[97mAMC|\n" +
                  std::string(kScreenReport).substr(0, kScreenReport.size() - 1));
}

// Names in styles 1 and 2 each end their own line, and the line end after the sequence then leaves
// an empty one. Style 3 and a hidden sequence leave just that empty line. HideSequence hides at 2
// as well as at 1, unlike the saving options, which take 1 alone.
TEST_F(AminoAcidsAnalysis, ScreenStylesAndHiddenSequence) {
    WriteBytes(Database() / "cat.prt", "cgatacacaatt");
    struct Style {
        std::int16_t screen;
        std::int16_t hide;
        std::string_view shown;
    };
    for (const Style& s : {Style{1, 0, "ala\nmet\ncys\n---\n\n"},
                           Style{2, 0, "alanine\nmethionine\ncysteine\n<stop codon>\n\n"},
                           Style{3, 0, "\n"}, Style{0, 1, "\n"}, Style{0, 2, "\n"}}) {
        general.ScreenNameStyle = s.screen;
        advanced.HideSequence = s.hide;
        EXPECT_EQ(Run("cat\n\n"),
                  std::string(kPrompt) + std::string(s.shown) + std::string(kScreenReport))
            << s.screen << "/" << s.hide;
    }
}

TEST_F(AminoAcidsAnalysis, NamedPrintFileGetsHeaderSequenceAndReport) {
    WriteBytes(Database() / "cat.prt", "cgatacacaatt");
    general.PrintEnabled = 1;
    general.PrintToLpt1 = 0;
    // The port name is used as a file name in the database folder, even when it looks like a
    // number.
    general.PortName = "0";
    for (std::int16_t style : {std::int16_t{0}, std::int16_t{1}, std::int16_t{3}}) {
        // Amino acids results alone (1) or both kinds (3).
        general.PrintSelection = style == 1 ? 1 : 3;
        general.SaveNameStyle = style;
        Run("cat\n\n");
        const std::string_view sequence = style == 0   ? "AMC|"
                                          : style == 1 ? "ala\r\nmet\r\ncys\r\n---\r\n"
                                                       : "";
        // Each pass expects the output of its own run alone, so the print file must be started
        // afresh and not appended to. In style 0 the closing hyphens follow "AMC|" on the same
        // line.
        EXPECT_EQ(ReadBytes(Database() / "0"),
                  "-------------------------\r\n"
                  "Amino acids analysis for \"cat\" protein\r\n" +
                      std::string(sequence) + "-------------------------\r\n" + std::string(kBlock))
            << style;
    }
}

TEST_F(AminoAcidsAnalysis, Lpt1GetsTheHeaderWithoutQuotesAndTheReportFromLineTwo) {
    WriteBytes(Database() / "cat.prt", "cgatacacaatt");
    const std::string printer = (folder_.Path() / "lpt1").string();
    kq::testing::ScopedEnv lpt1("KQ_LPT1", printer);
    // An ordinary file takes the place of the printer and is created empty before the run.
    WriteBytes(printer, "");
    general.PrintEnabled = 1;
    general.PrintSelection = 1;
    general.PrintToLpt1 = 1;
    general.SaveNameStyle = 2;
    Run("cat\n\n");
    // The header's closing hyphens also serve as the first line of the report, so the block is
    // expected from the character after its first line end.
    EXPECT_EQ(ReadBytes(printer),
              "-------------------------\r\n"
              "Amino acids analysis for cat protein\r\n"
              "alanine\r\nmethionine\r\ncysteine\r\n<stop codon>\r\n"
              "-------------------------\r\n" +
                  std::string(kBlock.substr(kBlock.find('\n') + 1)));
}

TEST_F(AminoAcidsAnalysis, NoPrintingUnlessSelectedAndToAKnownChannel) {
    WriteBytes(Database() / "cat.prt", "cgatacacaatt");
    general.PortName = "print.txt";
    general.PrintEnabled = 1;
    // Each pair fails for one reason: selections 2 and 0 do not include amino acids results, and 2
    // is neither the named file (0) nor LPT1 (1).
    for (auto [selection, toLpt1] : {std::pair<std::int16_t, std::int16_t>{2, 0}, {0, 0}, {1, 2}}) {
        general.PrintSelection = selection;
        general.PrintToLpt1 = toLpt1;
        Run("cat\n\n");
        EXPECT_FALSE(std::filesystem::exists(Database() / "print.txt"))
            << selection << "/" << toLpt1;
    }
    // Selection 1 with channel 0 does print when printing is enabled, so this run isolates
    // PrintEnabled.
    general.PrintEnabled = 0;
    general.PrintSelection = 1;
    general.PrintToLpt1 = 0;
    Run("cat\n\n");
    EXPECT_FALSE(std::filesystem::exists(Database() / "print.txt"));
}

TEST_F(AminoAcidsAnalysis, ProteinResultFileHoldsTheSequenceOrTheCountsOnly) {
    WriteBytes(Database() / "cat.prt", "cgatacacaatt");
    general.SaveAminoResults = 1;
    general.SaveNameStyle = 0;
    // The screen style differs from the saving style, so the file shows which of the two it
    // follows.
    general.ScreenNameStyle = 1;
    Run("cat\n\n");
    // Style 0: the codes on one line, without a line end.
    EXPECT_EQ(ReadBytes(Results() / "cat.res"), "AMC|");
    general.SaveNameStyle = 1;
    Run("cat\n\n");
    EXPECT_EQ(ReadBytes(Results() / "cat.res"), "ala\r\nmet\r\ncys\r\n---\r\n");
    // With both options on, the counts block replaces the sequence in cat.res; it is not added
    // after it.
    advanced.SaveCounts = 1;
    Run("cat\n\n");
    EXPECT_EQ(ReadBytes(Results() / "cat.res"), kBlock);
    general.SaveAminoResults = 0;
    // SaveCounts is still 1 here. The old content must vanish, which shows that the counts are
    // written without SaveAminoResults and over an existing file.
    WriteBytes(Results() / "cat.res", "old");
    Run("cat\n\n");
    EXPECT_EQ(ReadBytes(Results() / "cat.res"), kBlock);
}

TEST_F(AminoAcidsAnalysis, SavingTakesOnlyTheValueOne) {
    WriteBytes(Database() / "cat.prt", "cgatacacaatt");
    general.SaveAminoResults = 2;
    advanced.SaveCounts = -1;
    Run("cat\n\n");
    EXPECT_FALSE(std::filesystem::exists(Results() / "cat.res"));
    EXPECT_EQ(failure, 0);
}

// The result file and the daily file are the same file here, so starting it afresh would destroy
// earlier results. The sequence, the saved counts and the daily report must all be added to it,
// which is why the block appears twice.
TEST_F(AminoAcidsAnalysis, AProteinNamedLikeTodaysDailyFileAppendsToIt) {
    // KQ_DATE is 2026-03-05: the daily result file is 5-3-26.res.
    WriteBytes(Database() / "5-3-26.prt", "cgatac");
    WriteBytes(Results() / "5-3-26.res", "earlier\r\n");
    general.SaveAminoResults = 1;
    general.SaveNameStyle = 1;
    advanced.SaveCounts = 1;
    Run("5-3-26\n\n");
    const std::string block =
        "-------------------------\r\n"
        "Amino acids counter results for protein \"5-3-26\":\r\n"
        "-----\r\n"
        "Number of amino acids residues: 2\r\n"
        "Molar mass of protein: 238 g/mol\r\n"
        "----- Amino acids count: -----\r\n"
        " Alanine = 1\r\n"
        " Methionine = 1\r\n"
        "- Advanced: -\r\n"
        "Number of disulfide bridges: 0\r\n"
        "-------------------------\r\n";
    EXPECT_EQ(Daily(), "earlier\r\nala\r\nmet\r\n" + block + block);
    EXPECT_EQ(failure, 0);
}

// The line left for the sequence stays empty, no residue line appears, and the totals read 0. The
// screen is compared from the typed name on, which skips the file list.
TEST_F(AminoAcidsAnalysis, EmptySequenceReportsZeros) {
    WriteBytes(Database() / "none.prt", "");
    const std::string screen = Run("none\n\n");
    EXPECT_EQ(screen.substr(screen.find("Your entiry: none\n")),
              "Your entiry: none\n"
              "\n"
              "-----\n"
              "Amino acids counter results:\n"
              "-------------------------\n"
              "Number of amino acids residues: 0\n"
              "Molar mass of protein: 0 g/mol\n"
              "----- Amino acids count: -----\n"
              "- Advanced: -\n"
              "Number of disulfide bridges: 0\n"
              "-------------------------\n"
              "Press <enter> to return to main menu\n"
              "\n");
}

// The failure shows the order of the steps: the print header is written and gone.res is emptied
// before the sequence is opened. The old result is therefore lost even though the analysis fails,
// and the header has no closing hyphens.
TEST_F(AminoAcidsAnalysis, MissingSequenceFailsAfterTheHeaderAndTheEmptyResultFile) {
    general.SaveAminoResults = 1;
    general.PrintEnabled = 1;
    general.PrintSelection = 1;
    general.PrintToLpt1 = 0;
    general.PortName = "out";
    WriteBytes(Results() / "gone.res", "old");
    Run("gone\n\n");
    EXPECT_EQ(failure, kq::dos::kFileNotFound);
    EXPECT_EQ(ReadBytes(Results() / "gone.res"), "");
    EXPECT_EQ(ReadBytes(Database() / "out"),
              "-------------------------\r\nAmino acids analysis for \"gone\" protein\r\n");
}

TEST_F(AminoAcidsAnalysis, ASequenceAcrossBlocksIsTranslatedWhole) {
    // 1 MiB + 4 bytes: the triplet at offset 1048575 straddles the first
    // block; the last two bytes are dropped.
    std::string sequence;
    while (sequence.size() < (1 << 20) + 4) sequence += "tac";
    // The loop stops at 1048581 bytes, the first multiple of three that is large enough; cutting
    // one byte leaves 3 * 349526 + 2.
    sequence.resize((1 << 20) + 4);
    WriteBytes(Database() / "big.prt", sequence);
    // Keeps over a million letters' worth of translation off the screen; the totals in the daily
    // file are what is checked.
    advanced.HideSequence = 1;
    Run("big\n\n");
    const std::string daily = Daily();
    EXPECT_NE(daily.find("Number of amino acids residues: 349526\r\n"), std::string::npos);
    EXPECT_NE(daily.find(" Methionine = 349526\r\n"), std::string::npos);
    // 349526 residues of mass 149 each.
    EXPECT_NE(daily.find("Molar mass of protein: 52079374 g/mol\r\n"), std::string::npos);
    // 174763 bridges, past 16 bits and exact.
    EXPECT_NE(daily.find("Number of disulfide bridges: 174763\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kq::engine
