/*
 * Checks how LayoutText breaks a text into rows: where it wraps, how far it indents a centred row,
 * and what it leaves out. Show turns the rows into padded one-byte strings, which the ASCII cases
 * compare as pictures. The wide-character test reads rows and indents directly, because there one
 * character no longer stands for one cell.
 */
#include <gtest/gtest.h>

#include "tv/controls/text_layout.h"

namespace tv {
namespace {

// The rows as a view would show them, blanks filled to the width.
std::vector<std::string> Show(std::string_view text, int width, int rows = -1) {
    std::vector<std::string> out;
    for (const auto& r : LayoutText(text, width, rows)) {
        std::string line(static_cast<std::size_t>(r.indent), ' ');
        for (char32_t ch : r.text) line += static_cast<char>(ch);
        line.resize(static_cast<std::size_t>(width), ' ');
        out.push_back(line);
    }
    return out;
}

using Rows = std::vector<std::string>;

TEST(TextLayout, CentredLinesAndWrapping) {
    // The literal is split after \x03 because a hex escape takes in the hex digits that follow,
    // and F is one. Five letters in nine cells give an indent of (9 - 5) / 2 = 2.
    EXPECT_EQ(Show("\x03"
                   "From:",
                   9),
              (Rows{"  From:  "}));
    EXPECT_EQ(Show("one two three", 8), (Rows{"one two ", "three   "}));
    EXPECT_EQ(Show("\x03one two three", 8), (Rows{"one two ", " three  "}));
    // The mark centres one line: after the line break "cd" starts at the left again.
    EXPECT_EQ(Show("\x03"
                   "ab\ncd",
                   6),
              (Rows{"  ab  ", "cd    "}));
    EXPECT_EQ(Show("abcdefghij", 4), (Rows{"abcd", "efgh", "ij  "}));
    EXPECT_EQ(Show("a\r\n\nb", 3), (Rows{"a  ", "   ", "b  "}));
    EXPECT_EQ(Show("  lead  blanks", 20), (Rows{"  lead  blanks      "}));
    EXPECT_EQ(Show("one two three", 8, 1), (Rows{"one two "}));
    EXPECT_EQ(Show("", 8), Rows{});
    EXPECT_EQ(Show("abc", 0), Rows{});
}

TEST(TextLayout, ExactFitAndOneOver) {
    EXPECT_EQ(Show("abc def", 7), (Rows{"abc def"}));
    EXPECT_EQ(Show("abc defg", 7), (Rows{"abc    ", "defg   "}));
}

// Wide characters count two cells for the wrap, the cut and the centring.
TEST(TextLayout, WideCharactersCountTwoCells) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::u32string> rows;
        std::vector<int> indents;
    } cases[] = {
        {"日本語 テキスト", 7, {U"日本語", U"テキス", U"ト"}, {0, 0, 0}},
        {"\x03日本 語", 7, {U"日本 語"}, {0}},
        {"\x03日本 語", 9, {U"日本 語"}, {1}},
        {"日x", 1, {U"", U"x"}, {0, 0}},  // no room for 日: it is left out
    };
    // In the first case 日本語 takes six of the seven cells; テキスト needs eight, so it is cut after
    // three characters.
    for (const auto& c : cases) {
        const auto rows = LayoutText(c.text, c.width);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.text;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].text, c.rows[i]) << c.text << " " << i;
            EXPECT_EQ(rows[i].indent, c.indents[i]) << c.text << " " << i;
        }
    }
}

}  // namespace
}  // namespace tv
