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

}  // namespace
}  // namespace tv
