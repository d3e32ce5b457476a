/*
 * Drives the input editor without a view or a screen: helpers build bare key records, the tests
 * hand them to the editor and read back its text, cursor, selection and scroll position. Each test
 * makes its own editor, whose constructor takes the maximum length in characters. The width of the
 * line is passed in with the scrolling calls.
 */
#include <gtest/gtest.h>

#include "tv/controls/input_editor.h"

namespace tv {
namespace {

TKeyEvent Key(std::uint16_t code, std::uint16_t shift = 0) {
    return KeyEvent(code, 0, shift).keyDown;
}
TKeyEvent Char(char32_t ch) {
    return CharEvent(ch).keyDown;
}

void Type(TInputEditor& e, std::string_view text) {
    // A character must count as handled even when the text is full and nothing is inserted, so
    // callers may type past the maximum.
    for (char c : text) EXPECT_TRUE(e.HandleKey(Char(static_cast<char32_t>(c))));
}

TEST(InputEditor, TypingStopsAtTheMaximumLength) {
    TInputEditor e(5);
    Type(e, "abcdefg");
    EXPECT_EQ(e.Text(), "abcde");
    EXPECT_EQ(e.CursorPos(), 5);
    e.SetText("0123456789");
    EXPECT_EQ(e.Text(), "01234");
}

TEST(InputEditor, EditingKeys) {
    struct Case {
        const char* start;
        std::vector<TKeyEvent> keys;
        const char* text;
        int cursor;
    } cases[] = {
        {"abc", {Key(kbLeft), Key(kbBack)}, "ac", 1},
        {"abc", {Key(kbHome), Key(kbDel)}, "bc", 0},
        {"abc", {Key(kbHome), Key(kbRight), Char('X')}, "aXbc", 2},
        {"abc", {Key(kbHome), Key(kbIns), Char('X'), Char('Y')}, "XYc", 2},
        {"abc", {Key(kbIns), Char('X')}, "abcX", 4},
        {"abc", {Key(kbCtrlY)}, "", 0},
        {"abc", {Key(kbHome), Key(kbBack), Key(kbEnd), Key(kbDel)}, "abc", 3},
        {"ab cd", {Key(kbCtrlLeft), Char('X')}, "ab Xcd", 4},
        {"abcd", {Key(kbLeft, kbShift), Key(kbLeft, kbShift), Char('X')}, "abX", 3},
        {"abcd", {Key(kbHome), Key(kbEnd, kbShift), Key(kbBack)}, "", 0},
        {"abcd", {Key(kbHome), Key(kbRight, kbShift), Key(kbRight), Char('X')}, "abXcd", 3},
    };
    for (const auto& c : cases) {
        TInputEditor e(10);
        e.SetText(c.start);
        // Keys with nothing to do are still taken: Backspace at the start and Del at the end leave
        // "abc" alone but return true.
        for (const auto& k : c.keys) EXPECT_TRUE(e.HandleKey(k));
        EXPECT_EQ(e.Text(), c.text) << c.start << " -> " << c.text;
        EXPECT_EQ(e.CursorPos(), c.cursor) << c.text;
    }
}

TEST(InputEditor, WholeSelectionIsReplacedByTyping) {
    TInputEditor e(10);
    e.SetText("old");
    e.SelectAll(true);
    EXPECT_EQ(e.SelStart(), 0);
    EXPECT_EQ(e.SelEnd(), 3);
    Type(e, "n");
    EXPECT_EQ(e.Text(), "n");
    EXPECT_FALSE(e.HasSelection());
}

TEST(InputEditor, OverwriteIsAllowedAtTheMaximumButInsertIsNot) {
    TInputEditor e(3);
    e.SetText("abc");
    e.HandleKey(Key(kbHome));
    Type(e, "X");
    EXPECT_EQ(e.Text(), "abc");
    e.HandleKey(Key(kbIns));
    Type(e, "XY");
    // Overwriting keeps the length at 3, so X and Y replace "a" and "b" although the text is full.
    EXPECT_EQ(e.Text(), "XYc");
}

TEST(InputEditor, OtherKeysAreLeftToTheOwner) {
    TInputEditor e(10);
    for (auto code : {kbEnter, kbTab, kbEsc, kbUp, kbDown, kbAltX, kbF1})
        EXPECT_FALSE(e.HandleKey(Key(code))) << code;
    // Alt+A carries the character "a" as well, yet it must be refused, not typed.
    EXPECT_FALSE(e.HandleKey(KeyEvent(kbAltA, U'a', kbAltShift).keyDown));
}

TEST(InputEditor, ScrollKeepsTheCursorInside) {
    TInputEditor e(50);
    Type(e, "0123456789abcdef");  // 16 characters in a line 10 wide (8 inside)
    e.Scroll(10);
    EXPECT_EQ(e.FirstPos(), 9);  // 7 characters and the blank under the cursor
    e.HandleKey(Key(kbHome));
    e.Scroll(10);
    EXPECT_EQ(e.FirstPos(), 0);
    // Cell 0 is kept for the arrow, so cell 3 with nothing scrolled off is position 3 - 1 = 2.
    EXPECT_EQ(e.PositionAt(3, 10), 2);
    e.ScrollBy(100, 10);
    // Scrolling by hand stops when the last character reaches the edge, 16 - 8 = 8, with no blank
    // for the cursor.
    EXPECT_EQ(e.FirstPos(), 8);
    e.SetText("abc");
    e.Scroll(10);
    EXPECT_EQ(e.FirstPos(), 0);
}

TEST(InputEditor, MouseSelection) {
    TInputEditor e(20);
    e.SetText("abcdef");
    e.MoveCursor(1, false);
    e.MoveCursor(4, true);
    EXPECT_EQ(e.SelStart(), 1);
    EXPECT_EQ(e.SelEnd(), 4);
    // The selection keeps its anchor at 1, so moving from 4 to 0 turns it round to 0..1.
    e.MoveCursor(0, true);
    EXPECT_EQ(e.SelStart(), 0);
    EXPECT_EQ(e.SelEnd(), 1);
}

TEST(InputEditor, Utf8CountsCharacters) {
    TInputEditor e(3);
    e.SetText("\xC3\xA9t\xC3\xA9s");
    EXPECT_EQ(e.Length(), 3);
    // The maximum of 3 counts characters, not bytes: the "s" is cut and 5 bytes remain.
    EXPECT_EQ(e.Text(), "\xC3\xA9t\xC3\xA9");
    e.SetText("\xFF");
    // A byte that is not valid UTF-8 still counts as one character.
    EXPECT_EQ(e.Length(), 1);
}

}  // namespace
}  // namespace tv
