#include "tv/backends/terminal_cells.h"

#include <gtest/gtest.h>

#include <clocale>

namespace tv {
namespace {

TEST(TerminalColors, PcColoursMapByMeaning) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColor(pc), expected[pc]) << pc;
}

struct AttrCase {
    TAttr attr;
    int colors;
    TTerminalColors want;
};

TEST(TerminalColors, AttributeOnEachKindOfTerminal) {
    const AttrCase cases[] = {
        // White on blue, a window's normal text.
        {0x1F, 16, {15, 4, false, false, false}},
        {0x1F, 8, {7, 4, true, false, false}},
        {0x1F, 0, {7, 0, true, false, false}},
        // Black on light grey (menus, dialogs): reverse on monochrome.
        {0x70, 16, {0, 7, false, false, false}},
        {0x70, 0, {7, 0, false, true, false}},
        // Yellow on brown with the background's bright bit.
        {0xEE, 16, {11, 11, false, false, false}},
        {0xEE, 8, {3, 3, true, false, false}},
        // Blue on black is underlined on monochrome.
        {0x01, 0, {7, 0, false, false, true}},
        // Black on green: dark on light.
        {0x20, 0, {7, 0, false, true, false}},
        // Dark grey (a disabled item) is not bright on monochrome.
        {0x78, 0, {7, 0, false, true, false}},
        {0x7F, 0, {7, 0, true, true, false}},
    };
    for (const AttrCase& c : cases)
        EXPECT_EQ(MapAttribute(c.attr, c.colors), c.want)
            << std::hex << int(c.attr) << " on " << std::dec << c.colors;
}

TEST(TerminalGlyphs, AsciiStandInsWithoutUtf8) {
    const char32_t in[] = {U'a',      U'\u2550', U'\u2551', U'\u2554', U'\u2500',
                           U'\u2502', U'\u2591', U'\u2588', U'\u25B2', U'\u25BC',
                           U'\u25C4', U'\u25BA', U'\u00e9', U'\x03',   U'\x7f'};
    const char32_t want[] = {U'a', U'-', U'|', U'+', U'-', U'|', U'#', U'#',
                             U'^', U'v', U'<', U'>', U'?', U' ', U' '};
    for (std::size_t i = 0; i < std::size(in); ++i)
        EXPECT_EQ(TerminalGlyph(in[i], false), want[i]) << i;
}

TEST(TerminalGlyphs, Utf8KeepsSingleColumnCharactersOnly) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        GTEST_SKIP() << "no C.UTF-8 locale";
    EXPECT_EQ(TerminalGlyph(U'\u2554', true), U'\u2554');
    EXPECT_EQ(TerminalGlyph(U'\u00e9', true), U'\u00e9');
    EXPECT_EQ(TerminalGlyph(U'\u4e2d', true), U'?');  // two columns wide
    EXPECT_EQ(TerminalGlyph(U'\u0301', true), U'?');  // combining accent
    EXPECT_EQ(TerminalGlyph(U'\x1b', true), U' ');
    std::setlocale(LC_CTYPE, "C");
}

// A row of cells from text, kWideTail written as '_'.
TCellBuffer Cells(std::u32string_view text, int width) {
    TCellBuffer b(width, 1);
    for (std::size_t i = 0; i < text.size(); ++i)
        b.Put(static_cast<int>(i), 0, {text[i] == U'_' ? kWideTail : text[i], 0x07});
    return b;
}

std::u32string Chars(const TCellBuffer& b) {
    std::u32string out;
    for (int x = 0; x < b.Width(); ++x) out += b.At(x, 0).ch == kWideTail ? U'_' : b.At(x, 0).ch;
    return out;
}

TEST(TerminalPicture, WideCharactersWholeOrStandIns) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        GTEST_SKIP() << "no C.UTF-8 locale";
    // A whole wide character, one without its tail, a lone tail, and one
    // whose tail the terminal's edge cuts off.
    const TCellBuffer screen = Cells(U"日_a本b_═語_", 9);
    EXPECT_EQ(Chars(TerminalPicture(screen, {9, 1}, true)), U"日_a b ═語_");
    EXPECT_EQ(Chars(TerminalPicture(screen, {8, 1}, true)), U"日_a b ═ ");
    EXPECT_EQ(Chars(TerminalPicture(screen, {10, 2}, false)), U"??a b -?? ");
    std::setlocale(LC_CTYPE, "C");
}

TEST(ChangedRuns, AWideCharacterGoesOutWhole) {
    const TCellBuffer shown = Cells(U"ab日_cd", 6);
    // Only the tail's colour changed, or only the character before it.
    TCellBuffer next = shown;
    next.Put(3, 0, {kWideTail, 0x70});
    EXPECT_EQ(ChangedRuns(shown, next), (std::vector<TCellRun>{{2, 0, 2}}));
    next = Cells(U"aX日_cd", 6);
    next.Put(2, 0, {U'本', 0x07});
    EXPECT_EQ(ChangedRuns(shown, next), (std::vector<TCellRun>{{1, 0, 3}}));
}

TEST(ChangedRuns, OnlyCellsThatDifferInCharacterOrAttribute) {
    TCellBuffer shown(8, 3);
    TCellBuffer next = shown;
    next.Put(2, 0, {U'x', 0x07});
    next.Put(3, 0, {U'y', 0x07});
    next.Put(5, 0, {U' ', 0x70});  // same character, new colour
    next.Put(7, 2, {U'z', 0x07});
    EXPECT_EQ(ChangedRuns(shown, next), (std::vector<TCellRun>{{2, 0, 2}, {5, 0, 1}, {7, 2, 1}}));
    EXPECT_TRUE(ChangedRuns(next, next).empty());
}

TEST(ChangedRuns, EverythingWhenAskedOrWhenTheSizeChanged) {
    TCellBuffer a(3, 2);
    TCellBuffer b(4, 2);
    const std::vector<TCellRun> rowsOfB{{0, 0, 4}, {0, 1, 4}};
    EXPECT_EQ(ChangedRuns(a, b), rowsOfB);
    EXPECT_EQ(ChangedRuns(b, b, true), rowsOfB);
}

}  // namespace
}  // namespace tv
