/*
 * Feeds raw terminal bytes and made-up millisecond times to a TKeyDecoder and compares the events
 * that come out with lists written by hand. Feed takes bytes with the time they arrived, Expire
 * settles what is still held at a given time, and Pop hands out the finished events in order.
 * Since time is just an argument, the tests check the delay to the millisecond without sleeping.
 * Keys and Mice drain a decoder into plain structs that can be compared whole. The table covers
 * single sequences, and the later tests cover timing, added sequences, mouse reports and pastes.
 */
#include "tv/backends/terminal_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tv {
namespace {

// One key press as the tests see it: key code, character and modifier state, all three of which
// must match.
struct Key {
    std::uint16_t code;
    char32_t ch;
    std::uint16_t shift;
    friend bool operator==(const Key&, const Key&) = default;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside Key.
// Without it a failed comparison would not show readable codes.
void PrintTo(const Key& k, std::ostream* os) {
    *os << std::hex << "{0x" << k.code << ", 0x" << static_cast<std::uint32_t>(k.ch) << ", 0x"
        << k.shift << "}";
}

// Empties the decoder, so a second call returns only what was decoded since. An event of another
// kind fails the test but is still added. EXPECT is needed here because ASSERT cannot be used in a
// function that returns a value.
std::vector<Key> Keys(TKeyDecoder& d) {
    std::vector<Key> out;
    TEvent e;
    while (d.Pop(e)) {
        EXPECT_EQ(e.what, evKeyDown);
        out.push_back({e.keyDown.keyCode, e.keyDown.charCode, e.keyDown.controlKeyState});
    }
    return out;
}

// Feeds bytes at time 0, then settles whatever is held long after.
std::vector<Key> Decode(const std::string& bytes) {
    TKeyDecoder d;
    d.Feed(bytes, 0);
    // A lone Escape or an unfinished sequence yields nothing until its delay has passed, so
    // without this step rows such as "escape alone" would come back empty.
    d.Expire(10'000);
    return Keys(d);
}

// One row of the table. The bytes are a std::string because a row may contain NUL, which then
// needs an explicit length, as in the last row.
struct Case {
    const char* name;
    std::string bytes;
    std::vector<Key> keys;
};

class KeyTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyTable, DecodesBytesIntoKeys) {
    const Case& c = GetParam();
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
}

// Short names for the modifier column. An upper case letter typed alone has 0 there, since the
// byte 'Z' says nothing about Shift.
constexpr std::uint16_t A = kbAltShift, C = kbCtrlShift, S = kbShift;

// Some literals are split in two because a hex escape takes in every hex digit after it: "\x1b"
// followed by "1" in one literal would be a single escape. In sequences with a modifier parameter,
// 2 is Shift, 3 is Alt and 5 is Ctrl, so "\x1b[1;5D" is Ctrl-Left. A control byte inside a
// sequence drops the sequence and still counts as a key. A broken UTF-8 character is dropped
// without the byte that broke it, so '(' survives after \xc3.
const Case kCases[] = {
    {"letters", "aZ", {{'a', U'a', 0}, {'Z', U'Z', 0}}},
    {"space", " ", {{kbSpace, U' ', 0}}},
    {"utf8", "\xc3\xa9\xe2\x82\xac", {{0xE9, U'\u00e9', 0}, {0, U'\u20ac', 0}}},
    {"enter cr and lf", "\r\n", {{kbEnter, U'\r', 0}, {kbEnter, U'\r', 0}}},
    {"tab, backspace, delete",
     "\t\x08\x7f",
     {{kbTab, U'\t', 0}, {kbBack, U'\b', 0}, {kbBack, U'\b', 0}}},
    {"ctrl letters", "\x01\x19", {{kbCtrlA, 0, C}, {kbCtrlY, 0, C}}},
    {"escape alone", "\x1b", {{kbEsc, U'\x1b', 0}}},
    {"escape escape", "\x1b\x1b", {{kbEsc, U'\x1b', 0}, {kbEsc, U'\x1b', 0}}},
    {"alt letter", "\x1bv", {{kbAltV, 0, A}}},
    {"alt upper letter", "\x1bL", {{kbAltL, 0, A}}},
    {"alt digits",
     "\x1b"
     "1\x1b"
     "0",
     {{kbAlt1, 0, A}, {kbAlt0, 0, A}}},
    {"escape then symbol", "\x1b-", {{kbEsc, U'\x1b', 0}, {'-', U'-', 0}}},
    {"alt space", "\x1b ", {{kbAltSpace, 0, A}}},
    {"arrows csi",
     "\x1b[A\x1b[B\x1b[C\x1b[D",
     {{kbUp, 0, 0}, {kbDown, 0, 0}, {kbRight, 0, 0}, {kbLeft, 0, 0}}},
    {"arrows ss3", "\x1bOA\x1bOD", {{kbUp, 0, 0}, {kbLeft, 0, 0}}},
    {"home end",
     "\x1b[H\x1b[F\x1bOH\x1b[1~\x1b[4~",
     {{kbHome, 0, 0}, {kbEnd, 0, 0}, {kbHome, 0, 0}, {kbHome, 0, 0}, {kbEnd, 0, 0}}},
    {"ins del pages",
     "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
     {{kbIns, 0, 0}, {kbDel, 0, 0}, {kbPgUp, 0, 0}, {kbPgDn, 0, 0}}},
    {"f1 to f4 ss3", "\x1bOP\x1bOS", {{kbF1, 0, 0}, {kbF4, 0, 0}}},
    {"f1 vt", "\x1b[11~", {{kbF1, 0, 0}}},
    {"f5 to f10", "\x1b[15~\x1b[17~\x1b[21~", {{kbF5, 0, 0}, {kbF6, 0, 0}, {kbF10, 0, 0}}},
    {"f11 f12", "\x1b[23~\x1b[24~", {{0x8500, 0, 0}, {0x8600, 0, 0}}},
    {"linux console f1", "\x1b[[A", {{kbF1, 0, 0}}},
    {"shift tab", "\x1b[Z", {{kbShiftTab, 0, S}}},
    {"ctrl arrows",
     "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F",
     {{kbCtrlLeft, 0, C}, {kbCtrlRight, 0, C}, {kbCtrlHome, 0, C}, {kbCtrlEnd, 0, C}}},
    {"ctrl pages", "\x1b[5;5~\x1b[6;5~", {{kbCtrlPgUp, 0, C}, {kbCtrlPgDn, 0, C}}},
    {"shift arrow keeps code", "\x1b[1;2D", {{kbLeft, 0, S}}},
    {"shift and ctrl ins del",
     "\x1b[2;2~\x1b[3;2~\x1b[2;5~\x1b[3;5~",
     {{kbShiftIns, 0, S}, {kbShiftDel, 0, S}, {kbCtrlIns, 0, C}, {kbCtrlDel, 0, C}}},
    {"shift f6 ctrl f5", "\x1b[17;2~\x1b[15;5~", {{kbShiftF6, 0, S}, {kbCtrlF5, 0, C}}},
    {"alt f1", "\x1b[1;3P", {{0x6800, 0, A}}},
    {"unknown csi dropped", "\x1b[99~\x1b[?1;2cx", {{'x', U'x', 0}}},
    {"focus report dropped", "\x1b[I\x1b[Oy", {{'y', U'y', 0}}},
    {"unfinished csi settles as text",
     "\x1b[1;",
     {{kbEsc, U'\x1b', 0}, {'[', U'[', 0}, {'1', U'1', 0}, {';', U';', 0}}},
    {"broken off csi", "\x1b[1\x01", {{kbCtrlA, 0, C}}},
    {"invalid utf8 dropped",
     "\xff\xc3\x28\xed\xa0\x80"
     "b",
     {{'(', U'(', 0}, {'b', U'b', 0}}},
    {"truncated utf8 at the end", "c\xe2\x82", {{'c', U'c', 0}}},
    {"nul and stray controls", std::string("\x00\x1c\x1f", 3) + "d", {{'d', U'd', 0}}},
};

// The generated tests are numbered by row, so inserting a row renumbers those after it; the name
// in the failure message identifies the row.
INSTANTIATE_TEST_SUITE_P(Bytes, KeyTable, ::testing::ValuesIn(kCases));

TEST(KeyDecoderTiming, EscapeIsHeldUntilTheDelayPasses) {
    TKeyDecoder d(100);
    d.Feed("\x1b", 0);
    EXPECT_FALSE(d.HasEvents());
    // The Escape arrived at 0 with a delay of 100, so at 30 there are 70 ms left.
    EXPECT_EQ(d.MsUntilExpiry(30), 70);
    // The limit is inclusive: 99 still holds the Escape and 100 releases it.
    d.Expire(99);
    EXPECT_FALSE(d.HasEvents());
    d.Expire(100);
    EXPECT_EQ(Keys(d), (std::vector<Key>{{kbEsc, U'\x1b', 0}}));
    // -1 means that nothing is held, so there is nothing to wait for.
    EXPECT_EQ(d.MsUntilExpiry(100), -1);
}

TEST(KeyDecoderTiming, LetterWithinTheDelayIsAnAltKey) {
    TKeyDecoder d(100);
    d.Feed("\x1b", 0);
    d.Feed("x", 60);
    EXPECT_EQ(Keys(d), (std::vector<Key>{{kbAltX, 0, A}}));
}

TEST(KeyDecoderTiming, LetterPastTheDelayIsEscapeThenTheLetter) {
    TKeyDecoder d(100);
    d.Feed("\x1b", 0);
    // No Expire comes between the two calls: Feed itself has to settle the overdue Escape before
    // it looks at the new byte.
    d.Feed("x", 150);
    EXPECT_EQ(Keys(d), (std::vector<Key>{{kbEsc, U'\x1b', 0}, {'x', U'x', 0}}));
}

TEST(KeyDecoderTiming, SequenceSplitAcrossReadsWithinTheDelay) {
    TKeyDecoder d(100);
    // The three reads join into "\x1b[1;5D". No piece may come out as text while the rest is still
    // on its way.
    d.Feed("\x1b[1", 0);
    d.Feed(";5", 10);
    EXPECT_FALSE(d.HasEvents());
    d.Feed("D", 20);
    EXPECT_EQ(Keys(d), (std::vector<Key>{{kbCtrlLeft, 0, C}}));
}

TEST(KeyDecoderTiming, NewEscapeStartsItsOwnDelay) {
    TKeyDecoder d(100);
    d.Feed("\x1b", 0);
    d.Feed("a\x1b", 90);  // Alt-A, then a new Escape held from 90
    EXPECT_EQ(Keys(d), (std::vector<Key>{{kbAltA, 0, A}}));
    // 60 ms after the second Escape but 150 after the first. A delay still counted from the first
    // would release it here; the right moment is 90 + 100 = 190.
    d.Expire(150);
    EXPECT_FALSE(d.HasEvents());
    d.Expire(190);
    EXPECT_EQ(Keys(d), (std::vector<Key>{{kbEsc, U'\x1b', 0}}));
}

// A terminal that holds a lone Escape back (GNU screen with mouse reporting
// on keeps it until the next key) hands it over late, alone or in one burst
// with what followed it; read byte by byte, as the back end reads, it is
// still Escape, then the next key or report.
TEST(KeyDecoderTiming, AnEscapeHeldBackByTheTerminalIsStillEscape) {
    struct HeldCase {
        std::string bytes;
        std::vector<std::string> events;
    };
    const HeldCase cases[] = {
        {"\x1b", {"key 011B"}},
        {"\x1b\x1b", {"key 011B", "key 011B"}},
        {"\x1b\x1b[A", {"key 011B", "key 4800"}},
        {"\x1b\x1b[<0;3;2M", {"key 011B", "down 2,1"}},
        {"\x1bq", {"key 1000"}},  // within the delay: Alt-Q, as it was typed
    };
    // Anything that is not a key is written as a mouse press, so the cases may contain no other
    // kind of event.
    const auto describe = [](const TEvent& e) {
        char text[32];
        if (e.what == evKeyDown)
            std::snprintf(text, sizeof text, "key %04X", e.keyDown.keyCode);
        else
            std::snprintf(text, sizeof text, "down %d,%d", e.mouse.where.x, e.mouse.where.y);
        return std::string(text);
    };
    for (const HeldCase& c : cases) {
        TKeyDecoder d(100);
        // An earlier key, decoded and popped, means the decoder is not fresh when the late bytes
        // arrive at 5,000.
        d.Feed("a", 0);
        d.Expire(5'000);
        TEvent e;
        ASSERT_TRUE(d.Pop(e));
        // All bytes carry the same time, so the decoder can tell a held back Escape only from the
        // bytes that follow it, not from a gap between them.
        for (char b : c.bytes) d.Feed(std::string(1, b), 5'000);
        std::vector<std::string> events;
        while (d.Pop(e)) events.push_back(describe(e));
        // One millisecond short of 5,000 + 100: what is still held must stay held. The events from
        // before and after this point go into one list, so their order is checked too.
        d.Expire(5'099);
        EXPECT_FALSE(d.HasEvents()) << c.bytes.size();
        d.Expire(5'100);
        while (d.Pop(e)) events.push_back(describe(e));
        EXPECT_EQ(events, c.events) << "bytes: " << c.bytes.size();
    }
}

TEST(KeyDecoderTiming, SplitUtf8CharacterWaits) {
    TKeyDecoder d;
    // The first two of the three bytes of U+20AC. They must be neither dropped as invalid nor
    // reported before the last one arrives.
    d.Feed("\xe2\x82", 0);
    EXPECT_FALSE(d.HasEvents());
    d.Feed("\xac", 5);
    EXPECT_EQ(Keys(d), (std::vector<Key>{{0, U'\u20ac', 0}}));
}

TEST(KeyDecoder, AddedSequencesComeFirst) {
    TKeyDecoder d;
    d.AddSequence("\x1b[11^", kbF1, 0);
    d.AddSequence("\x1bOA", kbDown, 0);  // overrides the built-in meaning
    d.Feed("\x1b[11^\x1bOA", 0);
    EXPECT_EQ(Keys(d), (std::vector<Key>{{kbF1, 0, 0}, {kbDown, 0, 0}}));
}

TEST(KeyDecoder, LongGarbageAfterEscapeBracketIsDropped) {
    TKeyDecoder d;
    // The digits never end the sequence, while 'q' is a byte that can. If the decoder were still
    // collecting, it would swallow the 'q' as the final byte, so it must have given up before
    // then.
    d.Feed("\x1b[" + std::string(100, '1'), 0);
    d.Feed("q", 1);
    d.Expire(10'000);
    std::vector<Key> keys = Keys(d);
    // ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), (Key{'q', U'q', 0}));
    // Some digits may still come out as keys; the bound leaves the exact cut-off open.
    EXPECT_LT(keys.size(), 80u);  // most of the run went with the dropped sequence
}

// One mouse event with its position counted from 0, while the reports count from 1.
struct Mouse {
    std::uint16_t what;
    int x, y;
    std::uint8_t buttons;
    bool twice;
    std::uint8_t wheel;
    friend bool operator==(const Mouse&, const Mouse&) = default;
};

// The casts to int matter: a std::uint8_t would be printed as a character.
void PrintTo(const Mouse& m, std::ostream* os) {
    *os << "{what " << m.what << " at " << m.x << "," << m.y << " buttons " << int(m.buttons)
        << (m.twice ? " double" : "") << " wheel " << int(m.wheel) << "}";
}

// Unlike Keys, this does not check the kind of event, so feed the decoder only mouse reports
// before calling it.
std::vector<Mouse> Mice(TKeyDecoder& d) {
    std::vector<Mouse> out;
    TEvent e;
    while (d.Pop(e)) {
        out.push_back({e.what, e.mouse.where.x, e.mouse.where.y, e.mouse.buttons,
                       e.mouse.doubleClick, e.mouse.wheel});
    }
    return out;
}

TEST(KeyDecoderMouse, SgrClickDragAndRelease) {
    TKeyDecoder d;
    // Each report is button;column;row, ending in 'M' for a press or a move and 'm' for a release.
    // Adding 32 to the button marks a move, so 32;11;5 is a drag with the left button to (10, 4).
    d.Feed("\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<32;12;6M\x1b[<0;12;6m", 0);
    EXPECT_EQ(Mice(d), (std::vector<Mouse>{{evMouseDown, 9, 4, mbLeftButton, false, 0},
                                           {evMouseMove, 10, 4, mbLeftButton, false, 0},
                                           {evMouseMove, 11, 5, mbLeftButton, false, 0},
                                           {evMouseUp, 11, 5, 0, false, 0}}));
    EXPECT_EQ(d.ButtonsHeld(), 0);
}

TEST(KeyDecoderMouse, SgrRightButtonAndWheel) {
    TKeyDecoder d;
    // Codes 64 to 67 are the wheel: up, down, left, right. They have no release and leave no
    // button held.
    d.Feed("\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<64;3;4M\x1b[<65;3;4M\x1b[<66;3;4M\x1b[<67;3;4M", 0);
    EXPECT_EQ(Mice(d), (std::vector<Mouse>{{evMouseDown, 0, 0, mbRightButton, false, 0},
                                           {evMouseUp, 0, 0, 0, false, 0},
                                           {evMouseWheel, 2, 3, 0, false, mwUp},
                                           {evMouseWheel, 2, 3, 0, false, mwDown},
                                           {evMouseWheel, 2, 3, 0, false, mwLeft},
                                           {evMouseWheel, 2, 3, 0, false, mwRight}}));
}

TEST(KeyDecoderMouse, DoubleClickOnlyWithinTheIntervalAndAtTheSameCell) {
    TKeyDecoder d;
    d.Feed("\x1b[<0;5;5M\x1b[<0;5;5m", 0);
    d.Feed("\x1b[<0;5;5M\x1b[<0;5;5m", 200);   // double
    // Only 100 ms after the second press, yet not double: a double click uses up its pair, so
    // three quick presses give one double click and not two.
    d.Feed("\x1b[<0;5;5M\x1b[<0;5;5m", 300);   // a third press starts again
    d.Feed("\x1b[<0;6;5M\x1b[<0;6;5m", 350);   // another cell
    d.Feed("\x1b[<0;6;5M\x1b[<0;6;5m", 1000);  // too late
    std::vector<bool> twice;
    // Releases are skipped, which leaves one entry for each of the five presses.
    for (const Mouse& m : Mice(d))
        if (m.what == evMouseDown)
            twice.push_back(m.twice);
    EXPECT_EQ(twice, (std::vector<bool>{false, true, false, false, false}));
}

// The older report is "\x1b[M" and three bytes, each with 32 added: button, column, row. Column
// byte 35 is 35 - 32 = 3, counted from 1, so x is 2. The button byte of the release, 35 - 32 = 3,
// does not say which button went up.
TEST(KeyDecoderMouse, X10Reports) {
    TKeyDecoder d;
    // press left at (0,0), release at (2,1)
    d.Feed(std::string("\x1b[M") + char(32) + char(33) + char(33) + "\x1b[M" + char(35) + char(35) +
               char(34),
           0);
    EXPECT_EQ(Mice(d), (std::vector<Mouse>{{evMouseDown, 0, 0, mbLeftButton, false, 0},
                                           {evMouseUp, 2, 1, 0, false, 0}}));
}

TEST(KeyDecoderMouse, HugeCoordinatesAreClampedNotOverflowed) {
    TKeyDecoder d;
    // The column does not fit in 32 bits and must be capped while it is read. Row 0 lies below the
    // first row, 1, and would become -1 without a clamp.
    d.Feed("\x1b[<0;99999999999;0M", 0);
    std::vector<Mouse> m = Mice(d);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].x, 9998);
    EXPECT_EQ(m[0].y, 0);
}

// A bracketed paste is text: line ends, Tab, Escape and control bytes
// inside it are no keys; keys before and after it are keys.
TEST(TerminalKeys, ABracketedPasteIsTextNeverKeys) {
    struct PasteCase {
        std::string bytes;
        std::u32string pasted;
        std::vector<std::uint16_t> keys;  // the key codes around it
    };
    // Only the first line with text is kept: "line1\nline2" gives "line1", and a line end before
    // the text is skipped. A tab becomes a space, and other control bytes vanish while the
    // characters after them stay, so a pasted "\x1b[A" leaves "[A".
    const PasteCase cases[] = {
        {"\x1b[200~line1\nline2\x1b[201~", U"line1", {}},
        {"\x1b[200~\r\nab\r\n\x1b[201~", U"ab", {}},
        {"\x1b[200~a\tb\x1b\x03"
         "c\x1b[201~",
         U"a bc",
         {}},
        {"\x1b[200~\xc3\xa9 x\x1b[201~\r", U"\u00e9 x", {kbEnter}},
        {"q\x1b[200~\x1b[Ax\x1b[201~\x1b[A", U"[Ax", {0x0071, kbUp}},
        {"\x1b[200~\x1bOAz\x1b[201~\x1bOA", U"OAz", {kbDown}},  // an added sequence
    };
    for (const PasteCase& c : cases) {
        TKeyDecoder d;
        // Added sequences are matched ahead of the built-in ones, so the last case shows that even
        // they are not recognised inside a paste but work again right after it.
        d.AddSequence("\x1bOA", kbDown, 0);
        // Byte by byte, as the terminal back end reads them.
        for (char b : c.bytes) d.Feed(std::string(1, b), 0);
        d.Expire(10'000);
        std::u32string pasted;
        std::vector<std::uint16_t> keys;
        TEvent e;
        // Pasted text arrives as evPaste events with one character each. The two lists are kept
        // apart, so the order of text and keys relative to each other is not checked.
        while (d.Pop(e)) {
            if (e.what == evPaste)
                pasted += e.keyDown.charCode;
            else if (e.what == evKeyDown)
                keys.push_back(e.keyDown.keyCode);
        }
        EXPECT_EQ(pasted, c.pasted) << c.bytes;
        EXPECT_EQ(keys, c.keys) << c.bytes;
    }
}

}  // namespace
}  // namespace tv
