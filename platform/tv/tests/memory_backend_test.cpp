/*
 * Drives the backend that stands in for a terminal: cells flushed to it are read back as text and
 * attributes, and input pushed to it comes out of GetEvent in the order it was queued. One push
 * may queue several events, and a resize changes the screen when its event is delivered, not when
 * it is pushed. An empty queue makes GetEvent return false, which ends the loops here.
 */
#include "tv/backends/memory_backend.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(MemoryBackend, FlushKeepsRowsAndAttributesAndCounts) {
    TMemoryBackend backend(6, 2);
    TCellBuffer buffer(6, 2);
    buffer.Put(0, 0, {U'\u2554', 0x1F});
    buffer.Put(1, 0, {U'A', 0x70});
    buffer.Put(5, 1, {U'z', 0x4E});
    backend.Flush(buffer, {1, 1}, true);

    // The box corner takes three bytes in UTF-8 but one cell, so both rows are six cells wide.
    EXPECT_EQ(backend.Rows(), (std::vector<std::string>{"\u2554A    ", "     z"}));
    // Two hex digits stand for a cell: 1F and 70 were put there, and the four untouched cells read
    // 07.
    EXPECT_EQ(backend.AttrRow(0), "1F7007070707");
    EXPECT_EQ(backend.AttrRow(1), "07070707074E");
    EXPECT_EQ(backend.Cursor(), (TPoint{1, 1}));
    EXPECT_TRUE(backend.CursorVisible());
    EXPECT_EQ(backend.Flushes(), 1);
}

TEST(MemoryBackend, FlushOfALargerBufferIsClippedToTheScreen) {
    TMemoryBackend backend(3, 1);
    TCellBuffer buffer(5, 2);
    buffer.Fill(TRect(0, 0, 5, 2), {U'#', 0x07});
    backend.Flush(buffer, {}, false);
    // The screen keeps its own 3 by 1 size; the extra columns and the second row of the buffer are
    // left out.
    EXPECT_EQ(backend.Rows(), (std::vector<std::string>{"###"}));
}

TEST(MemoryBackend, ScriptIsDeliveredInOrderThenRunsDryAtOnce) {
    TMemoryBackend backend(80, 25);
    backend.PushKey(kbEnter);
    backend.PushText("a\u00e9");
    backend.PushAlt('x');
    backend.PushClick({3, 4});
    backend.PushWheel({5, 6}, mwDown);
    backend.PushMouseMove({7, 8});
    backend.PushCommand(1);

    struct Expect {
        std::uint16_t what;
        std::uint16_t keyCode;
        char32_t ch;
    };
    // Seven pushes make nine events: the text gives two keys, and the click a press and a release.
    const Expect expected[] = {
        {evKeyDown, kbEnter, U'\r'}, {evKeyDown, 'a', U'a'}, {evKeyDown, 0xE9, U'\u00e9'},
        {evKeyDown, kbAltX, 0},      {evMouseDown, 0, 0},    {evMouseUp, 0, 0},
        {evMouseWheel, 0, 0},        {evMouseMove, 0, 0},    {evCommand, 0, 0},
    };
    for (const Expect& e : expected) {
        TEvent ev;
        ASSERT_TRUE(backend.GetEvent(ev, -1));
        EXPECT_EQ(ev.what, e.what);
        // The zeros beside the mouse and command rows are fillers and aren't compared.
        if (e.what == evKeyDown) {
            EXPECT_EQ(ev.keyDown.keyCode, e.keyCode);
            EXPECT_EQ(ev.keyDown.charCode, e.ch);
        }
        if (ev.what == evMouseDown) {
            EXPECT_EQ(ev.mouse.where, (TPoint{3, 4}));
            EXPECT_EQ(ev.mouse.buttons, mbLeftButton);
        }
        if (ev.what == evMouseWheel) {
            EXPECT_EQ(ev.mouse.wheel, mwDown);
        }
        if (ev.what == evCommand) {
            EXPECT_EQ(ev.message.command, 1);
        }
    }
    TEvent ev;
    // A wait of -1 must not block once the script is used up, or a test whose script ended would
    // hang. This failed call isn't counted as a delivery.
    EXPECT_FALSE(backend.GetEvent(ev, -1));
    EXPECT_EQ(backend.EventsDelivered(), 9);
}

TEST(MemoryBackend, TextControlsArriveAsTheTerminalDeliversThem) {
    TMemoryBackend backend;
    // Byte 7F arrives as Backspace with the character \b, and byte 01 as Ctrl-A with no character
    // but the Ctrl state. The escape byte stays a key of its own although another byte follows it.
    backend.PushText("a \r\t\x7f\x1b\x01");
    struct Key {
        std::uint16_t code;
        char32_t ch;
        std::uint16_t shift;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> got;
    TEvent ev;
    while (backend.GetEvent(ev, 0))
        got.push_back({ev.keyDown.keyCode, ev.keyDown.charCode, ev.keyDown.controlKeyState});
    const std::vector<Key> want = {
        {'a', U'a', 0},     {kbSpace, U' ', 0},  {kbEnter, U'\r', 0},      {kbTab, U'\t', 0},
        {kbBack, U'\b', 0}, {kbEsc, U'\x1b', 0}, {kbCtrlA, 0, kbCtrlShift}};
    EXPECT_TRUE(got == want);
}

TEST(MemoryBackend, KeysCarryTheShiftStateOfTheTerminal) {
    TMemoryBackend backend;
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {
        {kbShiftTab, kbShift},
        {kbCtrlLeft, kbCtrlShift},
        {kbCtrlY, kbCtrlShift},
        {kbAltX, kbAltShift},
        {kbAlt3, kbAltShift},
        {kbF10, 0},
        {kbDown, 0},
        {'a', 0},
    };
    for (const auto& [code, shift] : cases) {
        // Just the key code is given; the shift state has to be worked out from it.
        backend.PushKey(code);
        TEvent ev;
        ASSERT_TRUE(backend.GetEvent(ev, 0));
        EXPECT_EQ(ev.keyDown.controlKeyState, shift) << std::hex << code;
    }
}

// Typed text goes through the terminal's own decoder: bytes that make no
// character are dropped as a terminal's would be, never typed.
TEST(MemoryBackend, MalformedUtf8TextIsDroppedAsTheTerminalDropsIt) {
    TMemoryBackend backend;
    // The letters after the bad bytes show that decoding goes on. They are q and r because a
    // letter from a to f would be read as part of the hex escape before it.
    backend.PushText("\xC3");           // a lead byte with nothing after it
    backend.PushText("\xFFq");          // a byte that never starts a character
    backend.PushText("\xE0\x80\xAFr");  // an overlong form of "/"
    backend.PushText("\xC3\xA9");       // é
    std::vector<char32_t> got;
    TEvent ev;
    while (backend.GetEvent(ev, 0)) got.push_back(ev.keyDown.charCode);
    EXPECT_EQ(got, (std::vector<char32_t>{U'q', U'r', U'\u00E9'}));
}

TEST(MemoryBackend, ResizeTakesEffectWhenDeliveredAsScreenChanged) {
    TMemoryBackend backend(80, 25);
    backend.PushResize(100, 30);
    // Still the old size: a program sees the change together with the event that tells of it.
    EXPECT_EQ(backend.Size(), (TPoint{80, 25}));
    TEvent ev;
    ASSERT_TRUE(backend.GetEvent(ev, -1));
    EXPECT_EQ(ev.what, evCommand);
    EXPECT_EQ(ev.message.command, cmScreenChanged);
    EXPECT_EQ(backend.Size(), (TPoint{100, 30}));
    EXPECT_EQ(backend.Screen().Width(), 100);
    EXPECT_EQ(backend.Screen().Height(), 30);
}

TEST(MemoryBackend, CountsSuspendsResumesAndBeeps) {
    TMemoryBackend backend;
    backend.Suspend();
    EXPECT_TRUE(backend.Suspended());
    backend.Resume();
    backend.Beep();
    backend.Beep();
    // Resume clears the state, while the counts below go on adding up.
    EXPECT_FALSE(backend.Suspended());
    EXPECT_EQ(backend.Suspends(), 1);
    EXPECT_EQ(backend.Resumes(), 1);
    EXPECT_EQ(backend.Beeps(), 2);
}

}  // namespace
}  // namespace tv
