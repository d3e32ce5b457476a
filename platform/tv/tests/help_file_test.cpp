/*
 * Runs help text through the parser and the row layout, and checks the topics, cross-references,
 * error messages and rows that come out. The parser tests feed string literals; the layout tests
 * parse first, then wrap one topic to a width in screen columns. The tests of streams open real
 * files, a FIFO and devices, so they need a POSIX system. A cross-reference's target and the
 * result of a topic lookup are places in the list of topics, in the order of the text, and not
 * context numbers.
 */
#include "tv/help/help_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "render_rows.h"
#include "tv/help/help_layout.h"
#include "tv/screen/cell_buffer.h"

namespace tv {
namespace {

// Joins the spans in order, so a cross-reference leaves its visible words and no trace of its
// target. Where the target or the split matters, the tests look at the spans themselves.
std::string Plain(const THelpParagraph& p) {
    std::string out;
    for (const auto& s : p.spans)
        for (char32_t c : s.text) AppendUtf8(out, c);
    return out;
}

// The \x1A byte ends the text: the ".topic Ignored" behind it must not become a third topic. A
// comment or a blank line may stand before the first topic, while other text there is a fault.
TEST(HelpFile, TopicsParagraphsAndCrossReferences) {
    auto r = ParseHelpText(
        "; comment\r\n"
        "\r\n"
        ".topic Contents 0\r\n"
        "First line\r\n"
        "joined   \r\n"
        "\r\n"
        "\r\n"
        "  literal {Keys} here\r\n"
        "See {the keys:Keys}, {{braces} and ok.\r\n"
        "\r\n"
        ".topic Keys 7\n"
        "Back to {Contents}.\r"
        "\x1A"
        ".topic Ignored\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.topics.size(), 2u);
    const auto& c = r.topics[0];
    EXPECT_EQ(c.name, "Contents");
    EXPECT_EQ(c.context, std::uint16_t{0});
    // The five are the joined lines, two blank ones, the indented line and the "See" line. The
    // blank line just before ".topic Keys" is dropped; kept, it would make a sixth.
    ASSERT_EQ(c.paragraphs.size(), 5u);
    EXPECT_FALSE(c.paragraphs[0].literal);
    EXPECT_EQ(Plain(c.paragraphs[0]), "First line joined");
    EXPECT_TRUE(c.paragraphs[1].literal);  // the two blank lines
    EXPECT_TRUE(c.paragraphs[2].literal);
    EXPECT_EQ(Plain(c.paragraphs[1]), "");
    EXPECT_TRUE(c.paragraphs[3].literal);
    EXPECT_EQ(Plain(c.paragraphs[3]), "  literal Keys here");
    // The spans are "See ", "the keys" and ", {braces} and ok.": a doubled brace gives a plain "{"
    // and starts no span.
    ASSERT_EQ(c.paragraphs[4].spans.size(), 3u);
    // Keys comes later in the text, so this reference can't be settled until the later topics are
    // known. The 1 is the place of Keys in the list; its context number is 7.
    EXPECT_EQ(c.paragraphs[4].spans[1].target, 1);
    EXPECT_EQ(Plain(c.paragraphs[4]), "See the keys, {braces} and ok.");
    EXPECT_EQ(r.topics[1].context, std::uint16_t{7});
    // Without a colon, the words between the braces are both the text shown and the name of the
    // topic.
    EXPECT_EQ(r.topics[1].paragraphs[0].spans[1].target, 0);
}

TEST(HelpFile, FaultsGiveNoTopics) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"stray\n.topic A\n", "line 1: text before the first topic"},
        {".topic\n", "line 1: topic without a name"},
        {".topic A 1 2\n", "line 1: more than a name and a context number after .topic"},
        {".topic A\n.topic A\n", "line 2: topic \"A\" given twice"},
        {".topic A 3\n.topic B 3\n", "line 2: context number 3 given twice"},
        {".topic A 65536\n", "line 1: bad context number \"65536\""},
        {".topic A -1\n", "line 1: bad context number \"-1\""},
        {".topic A 99999999999999999999\n", "line 1: bad context number \"99999999999999999999\""},
        {".topic A\nsee {B\n", "line 2: cross-reference not closed"},
        {".topic A\nsee {:A}\n", "line 2: cross-reference without text"},
        {".topic A\n\nsee {B}\n", "line 3: cross-reference to unknown topic \"B\""},
        {".topic A:b\n", "line 1: bad topic name \"A:b\""},
        {"FBHF\x01\x02\x00\x00", "line 1: text before the first topic"},
    };
    for (const auto& c : cases) {
        // The last case reaches the parser as six bytes, because a C string ends at its first zero
        // byte.
        auto r = ParseHelpText(c.text);
        EXPECT_TRUE(r.topics.empty()) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

// A cut file either parses (an empty one included) or gives no topics at
// all with a reason; a parsed one never points a cross-reference outside its
// topics, and lays out at any width.
TEST(HelpFile, EveryTruncatedPrefixParsesOrFailsCleanly) {
    // These are 55 bytes, so 56 cuts with both ends counted. A cut inside "{the b:B}" leaves the
    // reference open, and one between it and the line ".topic B" leaves B unknown; both have to
    // give an error.
    std::string text = ".topic A 1\nSee {the b:B} now.\n  lit {A}\n.topic B\nx{{y}\n";
    int parsed = 0;
    for (std::size_t n = 0; n <= text.size(); ++n) {
        auto r = ParseHelpText(text.substr(0, n));
        if (!r.error.empty()) {
            EXPECT_TRUE(r.topics.empty()) << n;
            continue;
        }
        ++parsed;
        for (const auto& topic : r.topics) {
            for (const auto& para : topic.paragraphs)
                for (const auto& span : para.spans)
                    EXPECT_LT(span.target, static_cast<int>(r.topics.size())) << n;
            // Width 1 forces breaks inside words, while 48 is wider than any line of this text.
            for (int width : {1, 7, 48}) {
                auto layout = LayoutTopic(topic, width);
                for (const auto& ref : layout.refs)
                    EXPECT_LT(ref.row, static_cast<int>(layout.rows.size())) << n;
            }
        }
    }
    // Among the cuts that parse: the empty text, those just after the first
    // topic line, and those from the line that names B onwards.
    EXPECT_EQ(ParseHelpText("").topics.size(), 0u);
    EXPECT_EQ(ParseHelpText(text).topics.size(), 2u);
    // Without this floor the test would still pass if nearly every cut were refused and the checks
    // above hardly ran.
    EXPECT_GT(parsed, 10);
}

// The lookup tries the number asked for, then the topic of context 0, then the first topic, and
// gives -1 when there are no topics.
TEST(HelpFile, ContextLookup) {
    auto f = THelpFile::FromText(".topic A 5\nx\n.topic B 0\ny\n.topic C\nz\n");
    EXPECT_EQ(f->TopicForContext(0), 1);
    EXPECT_EQ(f->TopicForContext(5), 0);
    EXPECT_EQ(f->TopicForContext(6), 1);  // no topic 6: the topic of context 0
    EXPECT_EQ(f->TopicByName("C"), 2);
    EXPECT_EQ(f->TopicByName("c"), -1);
    auto g = THelpFile::FromText(".topic A 5\nx\n");
    EXPECT_EQ(g->TopicForContext(0), 0);  // no topic 0: the first one
    EXPECT_EQ(g->TopicForContext(9), 0);
    auto empty = THelpFile::FromText("");
    EXPECT_EQ(empty->TopicForContext(0), -1);
}

TEST(HelpFile, InvalidUtf8ReadsAsReplacement) {
    // The stray FF gives one replacement character, C3 A9 is a whole é, and the unfinished E2 82
    // gives two, one for each byte.
    auto r = ParseHelpText(".topic A\nx\xFFy\xC3\xA9\xE2\x82\n");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.topics[0].paragraphs[0].spans[0].text, U"x\uFFFDy\u00E9\uFFFD\uFFFD");
}

TEST(HelpFile, StreamMissingOrPresent) {
    testing::TTempFolder temp("kq_help_file_test");
    const std::filesystem::path dir = temp.Path();
    auto path = (dir / "h.hlp").string();
    { std::ofstream(path) << ".topic Only\nHello\n"; }
    // The ofstream above is a temporary, destroyed at the end of its statement, so the file is
    // written and closed before the stream opens it.
    THelpFile ok(std::make_unique<TDosStream>(path, stOpenRead));
    EXPECT_EQ(ok.Stream()->status, stOk);
    EXPECT_EQ(ok.Topics().size(), 1u);

    THelpFile missing(std::make_unique<TDosStream>((dir / "none.hlp").string(), stOpenRead));
    EXPECT_NE(missing.Stream()->status, stOk);
    EXPECT_TRUE(missing.Topics().empty());

    // A folder needs its own case: on POSIX systems opening one for reading can succeed, and only
    // the read fails.
    THelpFile folder(std::make_unique<TDosStream>(dir.string(), stOpenRead));
    EXPECT_NE(folder.Stream()->status, stOk);
}

// A pipe with no writer, or a device, named as the help file: the stream
// opens without waiting and treats it as unreadable; an empty regular file
// reads as empty.
TEST(HelpFile, StreamRefusesAnythingButARegularFileWithoutBlocking) {
    testing::TTempFolder temp("kq_help_fifo_test");
    const std::string fifo = temp.Path() + "/help.hlp";
    // A plain open of a FIFO for reading waits until a writer comes, so a stream that did so would
    // hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero never comes to an end, and /dev/null reads as empty, so it could pass for an empty
    // help file if the kind of file weren't looked at.
    for (const std::string& name : {fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
        TDosStream s(name, stOpenRead);
        EXPECT_EQ(s.status, stError) << name;
        EXPECT_TRUE(s.Contents().empty()) << name;
    }
    // The call of flush below is needed: std::ofstream(empty); alone would declare a variable
    // named empty and create no file.
    const std::string empty = temp.Path() + "/empty.hlp";
    { std::ofstream(empty).flush(); }
    TDosStream e(empty, stOpenRead);
    EXPECT_EQ(e.status, stOk);
    EXPECT_TRUE(e.Contents().empty());
}

TEST(HelpFile, GallerySampleParses) {
    // Goes from this source file up to platform/tv and down into help, so the source tree must be
    // present when the test runs.
    auto sample =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "help" / "gallery.hlp";
    TDosStream s(sample.string(), stOpenRead);
    ASSERT_EQ(s.status, stOk);
    auto r = ParseHelpText(s.Contents());
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.topics.size(), 5u);
}

std::vector<std::string> Rows(const THelpLayout& l) {
    std::vector<std::string> out;
    for (const auto& r : l.rows) {
        std::string s;
        for (char32_t c : r) AppendUtf8(s, c);
        out.push_back(s);
    }
    return out;
}

TEST(HelpLayout, WrapsAtBlanksKeepsCrossReferencesWhole) {
    auto r = ParseHelpText(
        ".topic A\n"
        "one two three {four five:B} six\n"
        "abcdefghijklmnop.\n"
        "\n"
        "   literal line that is longer than ten\n"
        ".topic B\nx\n");
    ASSERT_EQ(r.error, "");
    // At 10 columns "one two" takes 7 and "three" would make 13, so it wraps. The 17 characters of
    // "abcdefghijklmnop." split into 10 and 7, and the indented line stays whole however long it
    // is.
    auto l = LayoutTopic(r.topics[0], 10);
    EXPECT_EQ(Rows(l),
              (std::vector<std::string>{"one two", "three", "four five", "six", "abcdefghij",
                                        "klmnop.", "", "   literal line that is longer than ten"}));
    ASSERT_EQ(l.refs.size(), 1u);
    EXPECT_EQ(l.refs[0].row, 2);
    EXPECT_EQ(l.refs[0].column, 0);
    EXPECT_EQ(l.refs[0].length, 9);
    EXPECT_EQ(l.refs[0].target, 1);
}

TEST(HelpLayout, PunctuationStaysBesideAReference) {
    auto r = ParseHelpText(".topic A\nsee ({A}), then\n");
    auto l = LayoutTopic(r.topics[0], 40);
    EXPECT_EQ(Rows(l), (std::vector<std::string>{"see (A), then"}));
    ASSERT_EQ(l.refs.size(), 1u);
    // Five characters, "see (", stand before the A. The bracket and comma belong to other spans,
    // but no blank parts them from it, so none may be added.
    EXPECT_EQ(l.refs[0].column, 5);
    EXPECT_EQ(l.refs[0].length, 1);
}

TEST(HelpLayout, ReferenceWiderThanTheRowIsBroken) {
    auto r = ParseHelpText(".topic A\nx {abcdefgh:A}\n");
    auto l = LayoutTopic(r.topics[0], 4);
    EXPECT_EQ(Rows(l), (std::vector<std::string>{"x", "abcd", "efgh"}));
    // A broken reference gives one entry for each row it covers, here rows 1 and 2.
    ASSERT_EQ(l.refs.size(), 2u);
    EXPECT_EQ(l.refs[1].row, 2);
    auto narrow = LayoutTopic(r.topics[0], 0);  // never hangs
    // Width 0 gives one letter a row: x and the eight of the reference make nine.
    EXPECT_EQ(narrow.rows.size(), 9u);
}

TEST(HelpLayout, WordsWiderThanTheRowAreBrokenWhereEachRowEnds) {
    struct Case {
        const char* body;
        int width;
        std::vector<std::string> rows;
        std::vector<std::vector<int>> refs;  // row, column, length of each part
    } cases[] = {
        {"abcdefghij", 3, {"abc", "def", "ghi", "j"}, {}},
        {"abcdefghi", 3, {"abc", "def", "ghi"}, {}},
        {"x abcdefg y", 3, {"x", "abc", "def", "g y"}, {}},
        // A wide character that no longer fits in the row starts the next.
        {"aあいう", 3, {"aあ", "い", "う"}, {}},
        {"あいう", 1, {"あ", "い", "う"}, {}},
        {"{abcdefg:A} h", 3, {"abc", "def", "g h"}, {{0, 0, 3}, {1, 0, 3}, {2, 0, 1}}},
        {"see {ab cd ef:A}.", 4, {"see", "ab c", "d ef", "."}, {{1, 0, 4}, {2, 0, 4}}},
    };
    // The last piece of a broken word shares its row with what follows if there is room, as in "g
    // y". At width 1 a character two columns wide still gets a row, or the layout could not
    // advance. In the last case "ab c" and "d ef" fill their rows, so the full stop moves down and
    // stays outside the reference.
    for (const auto& c : cases) {
        auto r = ParseHelpText(std::string(".topic A\n") + c.body + "\n");
        ASSERT_EQ(r.error, "") << c.body;
        const auto l = LayoutTopic(r.topics[0], c.width);
        EXPECT_EQ(Rows(l), c.rows) << c.body;
        std::vector<std::vector<int>> refs;
        for (const auto& ref : l.refs) refs.push_back({ref.row, ref.column, ref.length});
        EXPECT_EQ(refs, c.refs) << c.body;
    }
}

TEST(HelpLayout, AVeryLongWordFillsEveryRowInOrder) {
    // 100,000 letters with no blank: every row holds the next 46 of them,
    // the last the 42 left over, and the word after it goes on a row of its
    // own (the time this takes is bench/help.sh's).
    std::string word;
    // The alphabet repeats every 26 letters and a row holds 46, so neighbouring rows differ and a
    // repeated or skipped row shows up.
    for (int i = 0; i < 100000; ++i) word += static_cast<char>('a' + i % 26);
    auto r = ParseHelpText(".topic A\nfirst\n" + word + " last\n");
    ASSERT_EQ(r.error, "");
    const auto rows = Rows(LayoutTopic(r.topics[0], 46));
    ASSERT_EQ(rows.size(), 1u + 2174u + 1u);
    EXPECT_EQ(rows.front(), "first");
    // The loop takes in the short last piece too, since substr stops at the end of the word. After
    // its 42 letters, a blank and "last" would need 47 columns.
    for (std::size_t i = 1; i + 1 < rows.size(); ++i)
        ASSERT_EQ(rows[i], word.substr((i - 1) * 46, 46)) << i;
    EXPECT_EQ(rows[2174].size(), 42u);
    EXPECT_EQ(rows.back(), "last");
}

}  // namespace
}  // namespace tv
