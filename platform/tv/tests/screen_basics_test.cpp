// Rectangles with the right column and bottom row outside, the cell grid
// and its text forms, and the Alt key codes of letters and digits.
#include <gtest/gtest.h>

#include <string>

#include "tv/screen/cell_buffer.h"
#include "tv/screen/event.h"
#include "tv/screen/geometry.h"

namespace tv {
namespace {

TEST(Rect, RightColumnAndBottomRowLieOutside) {
    // The first corner is inside and the second is outside, so width is 75 - 5 = 70 and the last
    // column inside is 74.
    const TRect r(5, 5, 75, 17);
    EXPECT_EQ(r.Width(), 70);
    EXPECT_EQ(r.Height(), 12);
    EXPECT_TRUE(r.Contains({5, 5}));
    EXPECT_TRUE(r.Contains({74, 16}));
    EXPECT_FALSE(r.Contains({75, 16}));
    EXPECT_FALSE(r.Contains({74, 17}));
    EXPECT_FALSE(r.Contains({4, 5}));

    struct Case {
        TRect a, b, intersect, unite;
        bool emptyIntersect;
    };
    // An intersection takes the larger of the starts and the smaller of the ends: starts 0 and 5
    // with ends 10 and 20 give 5 to 10. Rectangles that only touch at column 10 give 10 to 10,
    // which has no width and counts as empty.
    const Case cases[] = {
        {TRect(0, 0, 10, 4), TRect(5, 2, 20, 8), TRect(5, 2, 10, 4), TRect(0, 0, 20, 8), false},
        {TRect(0, 0, 10, 4), TRect(10, 0, 12, 4), TRect(10, 0, 10, 4), TRect(0, 0, 12, 4), true},
        {TRect(2, 2, 4, 4), TRect(0, 0, 80, 25), TRect(2, 2, 4, 4), TRect(0, 0, 80, 25), false},
    };
    for (const auto& c : cases) {
        // Intersect and Union change the rectangle they are called on, so each works on its own
        // copy.
        TRect i = c.a;
        i.Intersect(c.b);
        EXPECT_EQ(i, c.intersect);
        EXPECT_EQ(i.Empty(), c.emptyIntersect);
        TRect u = c.a;
        u.Union(c.b);
        EXPECT_EQ(u, c.unite);
    }
    // The inside of a window's frame.
    TRect inside(0, 0, 80, 23);
    inside.Grow(-1, -1);
    EXPECT_EQ(inside, TRect(1, 1, 79, 22));
    // Moving does not clip: the right edge goes to 81, past the 80 columns it began with.
    inside.Move(2, -1);
    EXPECT_EQ(inside, TRect(3, 0, 81, 21));
}

TEST(CellBuffer, WritesOutsideAreIgnoredAndRowsReadAsTextAndHex) {
    TCellBuffer b(4, 2);
    b.Put(-1, 0, {U'x', 0x1F});
    b.Put(4, 0, {U'x', 0x1F});
    b.Put(0, 2, {U'x', 0x1F});
    b.Put(3, 1, {U'═', 0x1F});
    // The rectangle asks for five rows but the buffer has two; the rest is ignored, as with the
    // single cells above.
    b.Fill(TRect(0, 0, 2, 5), {U'a', 0x70});
    EXPECT_EQ(b.RowText(0), "aa  ");
    EXPECT_EQ(b.RowText(1), "aa ═");
    EXPECT_EQ(b.RowAttrs(1),
              "707007"
              "1F");
    // Reading outside the grid gives a default cell.
    EXPECT_EQ(b.At(9, 9), TCell{});
    // A negative width becomes 0, and reading a row then gives empty text.
    b.Resize(-3, 2);
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.RowText(0), "");
}

TEST(CellBuffer, EveryCodePointHasAUtf8Form) {
    struct Case {
        char32_t ch;
        const char* utf8;
    };
    // 0xE9 needs two bytes: its top bits 00011 go into C3 and its low six bits 101001 into A9.
    // Surrogates and values above 0x10FFFF have no encoding of their own and become U+FFFD, bytes
    // EF BF BD.
    const Case cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0xE9, "\xC3\xA9"},
        {0x2591, "\xE2\x96\x91"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
        {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendUtf8(out, c.ch);
        EXPECT_EQ(out, c.utf8) << static_cast<unsigned long>(c.ch);
    }
}

TEST(AltKeys, LettersAndDigitsRoundTripAndOtherKeysHaveNone) {
    EXPECT_EQ(GetAltCode('a'), kbAltA);
    EXPECT_EQ(GetAltCode('V'), kbAltV);
    EXPECT_EQ(GetAltCode('l'), kbAltL);
    EXPECT_EQ(kbAltV, 0x2F00);
    EXPECT_EQ(kbAltL, 0x2600);
    EXPECT_EQ(kbF1, 0x3B00);
    EXPECT_EQ(GetAltCode('1'), kbAlt1);
    EXPECT_EQ(GetAltCode('9'), kbAlt9);
    EXPECT_EQ(GetAltCode('0'), kbAlt0);
    // The loop uses capitals because GetAltChar returns them: 'a' and 'A' share one code, so a
    // small letter would not come back as itself.
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(GetAltChar(GetAltCode(c)), c);
    for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(GetAltChar(GetAltCode(c)), c);
    const std::uint16_t others[] = {kbF1,       kbF10,   kbEnter,    kbEsc,
                                    kbAltSpace, kbNoKey, kbShiftTab, 0x1E61};
    // 0 means that the key is no Alt letter or digit; in the other direction kbNoKey says that a
    // character has no Alt code.
    for (std::uint16_t k : others) EXPECT_EQ(GetAltChar(k), 0) << k;
    EXPECT_EQ(GetAltCode('-'), kbNoKey);
}

}  // namespace
}  // namespace tv
