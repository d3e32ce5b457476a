// Text helpers of the draw buffer: UTF-8 decoding that never loses or
// crashes on a byte, control strings with hot letters, clipping.
#include <gtest/gtest.h>

#include <string>

#include "tv/views/draw_buffer.h"

namespace tv {
namespace {

std::string Text(const TDrawBuffer& b) {
    std::string s;
    for (int i = 0; i < b.Width(); ++i) AppendUtf8(s, b[i].ch);
    return s;
}

std::string Attrs(const TDrawBuffer& b) {
    std::string s;
    for (int i = 0; i < b.Width(); ++i)
        s += b[i].attr == 0x70 ? 'n' : b[i].attr == 0x74 ? 'h' : '?';
    return s;
}

// Bytes and the characters they decode to.
struct Utf8Case {
    std::string bytes;
    std::u32string cells;
};

TEST(Utf8, MalformedBytesStandForThemselves) {
    const Utf8Case cases[] = {
        {"abc", U"abc"},
        {"\xE2\x95\x90", U"\u2550"},
        {"\xE2\x95", U"\u00E2\u0095"},            // cut short at the end
        {"\xC3(", U"\u00C3("},                    // bad continuation
        {"\xC0\xAF", U"\u00C0\u00AF"},            // overlong
        {"\xED\xA0\x80", U"\u00ED\u00A0\u0080"},  // a surrogate
        {"\xFF", U"\u00FF"},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.cells) << c.bytes;
}

TEST(Utf8, MalformedBytesCanReadAsReplacementCharacters) {
    const Utf8Case cases[] = {
        {"abc", U"abc"},
        {"\xE2\x95\x90", U"\u2550"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xE2\x95", U"\uFFFD\uFFFD"},                      // cut short at the end
        {"\xC3(", U"\uFFFD("},                              // bad continuation
        {"\x80", U"\uFFFD"},                                // stray continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong
        {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xFF", U"\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUtf8(c.bytes, TMalformedUtf8::AsReplacement), c.cells) << c.bytes;
}

TEST(ControlString, HotLettersWidthsAndDrawing) {
    EXPECT_EQ(CStrLen("~Q~uit"), 4);
    EXPECT_EQ(HotKey("~q~uit"), U'Q');
    EXPECT_EQ(HotKey("A~b~out"), U'B');
    EXPECT_EQ(HotKey("Protein info"), 0u);
    EXPECT_EQ(HotKey("trailing~"), 0u);
    EXPECT_TRUE(IsHotKey("A~b~out", KeyEvent(kbAltB), false));
    EXPECT_FALSE(IsHotKey("A~b~out", CharEvent(U'b'), false));
    EXPECT_TRUE(IsHotKey("A~b~out", CharEvent(U'b'), true));
    EXPECT_TRUE(IsHotKey("~1~ Result save/print:", KeyEvent(kbAlt1), false));

    TDrawBuffer b(10);
    b.MoveChar(0, U'.', 0x70, 10);
    EXPECT_EQ(b.MoveCStr(1, "He~l~p ~F1~", MakeAttrPair(0x70, 0x74)), 7);
    EXPECT_EQ(Text(b), ".Help F1..");
    EXPECT_EQ(Attrs(b), "nnnhnnhhnn");
}

TEST(DrawBuffer, WritesAreClippedAtBothEnds) {
    TDrawBuffer b(4);
    b.MoveChar(0, U'-', 0x70, 4);
    EXPECT_EQ(b.MoveStr(2, "abcdef", 0x70), 2);
    b.MoveStr(-1, "xy", 0x70);
    b.MoveChar(3, U'z', 0, 5);  // attribute 0 keeps the one there
    EXPECT_EQ(Text(b), "y-az");
    EXPECT_EQ(b[3].attr, 0x70);
    EXPECT_EQ(b.MoveStr(0, "abcdef", 0x70, 1), 1);
    EXPECT_EQ(Text(b), "a-az");
    TDrawBuffer empty(-3);
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.MoveCStr(0, "~x~", 0x7070), 0);
}

TEST(DrawBuffer, EveryWriteLeavesOutTheCellsOffTheBuffer) {
    TDrawBuffer b(4);
    b.MoveChar(-2, U'-', 0x70, 4);  // the two cells before the first are left out
    EXPECT_EQ(Text(b), "--  ");
    EXPECT_EQ(b.MoveStr(-2, "abcd", 0x1F), 4);                       // the cells left out count
    EXPECT_EQ(b.MoveCStr(2, "~x~yz", MakeAttrPair(0x70, 0x74)), 2);  // z is past the end
    EXPECT_EQ(Text(b), "cdxy");
    EXPECT_EQ(Attrs(b).substr(2), "hn");
    const TCell cells[] = {{U'1', 0x07}, {U'2', 0x07}, {U'3', 0x07}, {U'4', 0x07}};
    b.MoveBuf(-1, cells, 4);
    EXPECT_EQ(Text(b), "234y");
    b.MoveBuf(3, cells, 4);
    EXPECT_EQ(Text(b), "2341");
    b.PutChar(-1, U'x');
    b.PutChar(4, U'x');
    b.PutAttribute(-1, 0x1F);
    b.PutAttribute(4, 0x1F);
    b.PutChar(1, U'y');
    b.PutAttribute(1, 0x1F);
    EXPECT_EQ(Text(b), "2y41");
    EXPECT_EQ(b[1].attr, 0x1F);
    EXPECT_EQ(b[0].attr, 0x07);
}

// Wide characters: two cells, the second one kWideTail.
TEST(WideCharacters, WidthsOfCharacters) {
    struct Case {
        char32_t ch;
        int width;
    } cases[] = {
        {U'a', 1},      {U'\u00e9', 1}, {U'\u2550', 1},     {U'\u10FF', 1},
        {U'\u1100', 2}, {U'\u3042', 2}, {U'\u65E5', 2},     {U'\u30D5', 2},
        {U'\uAC00', 2}, {U'\uD7A3', 2}, {U'\uD7A4', 1},     {U'\uFF21', 2},
        {U'\uFF61', 1}, {U'\u303F', 1}, {U'\U00020000', 2}, {kWideTail, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CharWidth(c.ch), c.width) << static_cast<std::uint32_t>(c.ch);
    EXPECT_EQ(TextWidth("日本語ファイル名.txt"), 20);
    EXPECT_EQ(CStrLen("~日~本"), 4);
}

TEST(WideCharacters, TakeTwoCellsAndAreNeverCutInHalf) {
    TDrawBuffer b(7);
    b.MoveChar(0, U'.', 0x70, 7);
    EXPECT_EQ(b.MoveStr(1, "日本語", 0x1F), 6);
    EXPECT_EQ(b[1].ch, U'日');
    EXPECT_EQ(b[2].ch, kWideTail);
    EXPECT_EQ(b[2].attr, 0x1F);
    // A limit or the end of the buffer that would cut one leaves it out.
    EXPECT_EQ(b.MoveStr(0, "ab日", 0x70, 3), 2);
    EXPECT_EQ(b.MoveStr(5, "x日本", 0x70), 1);
    EXPECT_EQ(b.MoveCStr(5, "~日~", MakeAttrPair(0x70, 0x74)), 2);
    EXPECT_EQ(b[5].attr, 0x74);
    EXPECT_EQ(b[6].ch, kWideTail);
    b.PutChar(0, U'語');
    EXPECT_EQ(b[1].ch, kWideTail);

    // On a screen a character without its tail, or a tail without its
    // character, shows as a blank; the text of a row is as it shows.
    TCellBuffer screen(8, 1);
    for (int x = 0; x < 7; ++x) screen.Put(x, 0, b[x]);
    EXPECT_EQ(screen.RowText(0), "語 本日 ");  // "ab" cut the first 日 in half
    EXPECT_EQ(screen.RowText(0, 1, 5), "  本");
    screen.Put(7, 0, {U'本', 0x07});  // its tail is past the edge
    EXPECT_EQ(screen.RowText(0), "語 本日 ");
}

TEST(WideCharacters, TextsCutToAWidthAndShortenedWithAMark) {
    struct Case {
        const char* text;
        int cells;
        const char* cut;
        const char* start;
        const char* end;
    } cases[] = {
        {"abcdef", 6, "abcdef", "abcdef", "abcdef"},
        {"abcdef", 5, "abcde", "abcd…", "…cdef"},
        {"abcdef", 1, "a", "…", "…"},
        {"abcdef", 0, "", "", ""},
        {"ab cd ef", 4, "ab c", "ab…", "…ef"},  // no blank before or after the mark
        {"日本語ファイル名.txt", 20, "日本語ファイル名.txt", "日本語ファイル名.txt",
         "日本語ファイル名.txt"},
        {"日本語ファイル名.txt", 9, "日本語フ", "日本語フ…", "…ル名.txt"},
        {"日本語ファイル名.txt", 8, "日本語フ", "日本語…", "…名.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutToWidth(c.text, c.cells), c.cut) << c.text << " " << c.cells;
        EXPECT_EQ(ShortenText(c.text, c.cells), c.start) << c.text << " " << c.cells;
        EXPECT_EQ(ShortenText(c.text, c.cells, true), c.end) << c.text << " " << c.cells;
    }
}

}  // namespace
}  // namespace tv
