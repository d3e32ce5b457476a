#pragma once
// Events: what the back ends deliver and what views handle.
//
// Key codes are PC BIOS style 16-bit values: scan code in the high byte,
// character in the low byte (kbF1 = 0x3B00, kbAltV = 0x2F00, Enter 0x1C0D).
// A printable key arrives as its character code with scan code 0 when the
// back end cannot tell the scan code; views compare `charCode` for text and
// `keyCode` for special keys.

#include <cstdint>

#include "tv/screen/geometry.h"

namespace tv {

// Event kinds (bit flags, so masks can select several).
enum : std::uint16_t {
    evNothing = 0x0000,
    evMouseDown = 0x0001,
    evMouseUp = 0x0002,
    evMouseMove = 0x0004,
    evMouseAuto = 0x0008,
    evKeyDown = 0x0010,
    evMouseWheel = 0x0020,
    // One character of text pasted into the terminal (keyDown.charCode; no
    // key code). Routed like a key, but never a key: only views that take
    // text (input lines) use it, so a paste never presses a button or picks
    // a menu item.
    evPaste = 0x0040,
    evCommand = 0x0100,
    evBroadcast = 0x0200,

    evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel,
    evKeyboard = evKeyDown | evPaste,
    evMessage = 0xFF00,
};

// Mouse buttons and wheel directions.
enum : std::uint8_t {
    mbLeftButton = 0x01,
    mbRightButton = 0x02,
    mbMiddleButton = 0x04,
};
// The wheel: up and down, and the sideways wheel (or tilt) left and right.
enum : std::uint8_t { mwUp = 1, mwDown = 2, mwLeft = 3, mwRight = 4 };
// True for the sideways directions.
inline bool SidewaysWheel(std::uint8_t wheel) {
    return wheel == mwLeft || wheel == mwRight;
}

// Shift states (controlKeyState).
enum : std::uint16_t {
    kbShift = 0x0003,
    kbCtrlShift = 0x0004,
    kbAltShift = 0x0008,
};

// Key codes.
enum : std::uint16_t {
    kbNoKey = 0x0000,
    kbEsc = 0x011B,
    kbBack = 0x0E08,
    kbTab = 0x0F09,
    kbShiftTab = 0x0F00,
    kbEnter = 0x1C0D,
    kbSpace = 0x3920,
    kbCtrlA = 0x0001,
    kbCtrlC = 0x0003,
    kbCtrlD = 0x0004,
    kbCtrlE = 0x0005,
    kbCtrlF = 0x0006,
    kbCtrlG = 0x0007,
    kbCtrlH = 0x0008,
    kbCtrlK = 0x000B,
    kbCtrlS = 0x0013,
    kbCtrlV = 0x0016,
    kbCtrlX = 0x0018,
    kbCtrlY = 0x0019,
    kbF1 = 0x3B00,
    kbF2 = 0x3C00,
    kbF3 = 0x3D00,
    kbF4 = 0x3E00,
    kbF5 = 0x3F00,
    kbF6 = 0x4000,
    kbF7 = 0x4100,
    kbF8 = 0x4200,
    kbF9 = 0x4300,
    kbF10 = 0x4400,
    kbAltF1 = 0x6800,
    kbAltF3 = 0x6A00,
    kbShiftF6 = 0x5900,
    kbCtrlF5 = 0x6200,
    kbHome = 0x4700,
    kbUp = 0x4800,
    kbPgUp = 0x4900,
    kbLeft = 0x4B00,
    kbRight = 0x4D00,
    kbEnd = 0x4F00,
    kbDown = 0x5000,
    kbPgDn = 0x5100,
    kbIns = 0x5200,
    kbDel = 0x5300,
    kbCtrlLeft = 0x7300,
    kbCtrlRight = 0x7400,
    kbCtrlEnd = 0x7500,
    kbCtrlPgDn = 0x7600,
    kbCtrlHome = 0x7700,
    kbCtrlPgUp = 0x8400,
    kbShiftIns = 0x0500,
    kbShiftDel = 0x0700,
    kbCtrlIns = 0x0400,
    kbCtrlDel = 0x0600,
    kbAltQ = 0x1000,
    kbAltW = 0x1100,
    kbAltE = 0x1200,
    kbAltR = 0x1300,
    kbAltT = 0x1400,
    kbAltY = 0x1500,
    kbAltU = 0x1600,
    kbAltI = 0x1700,
    kbAltO = 0x1800,
    kbAltP = 0x1900,
    kbAltA = 0x1E00,
    kbAltS = 0x1F00,
    kbAltD = 0x2000,
    kbAltF = 0x2100,
    kbAltG = 0x2200,
    kbAltH = 0x2300,
    kbAltJ = 0x2400,
    kbAltK = 0x2500,
    kbAltL = 0x2600,
    kbAltZ = 0x2C00,
    kbAltX = 0x2D00,
    kbAltC = 0x2E00,
    kbAltV = 0x2F00,
    kbAltB = 0x3000,
    kbAltN = 0x3100,
    kbAltM = 0x3200,
    kbAlt1 = 0x7800,
    kbAlt2 = 0x7900,
    kbAlt3 = 0x7A00,
    kbAlt4 = 0x7B00,
    kbAlt5 = 0x7C00,
    kbAlt6 = 0x7D00,
    kbAlt7 = 0x7E00,
    kbAlt8 = 0x7F00,
    kbAlt9 = 0x8000,
    kbAlt0 = 0x8100,
    kbAltSpace = 0x0200,
};

// The Alt key code of a letter or digit ('a'..'z', 'A'..'Z', '0'..'9'),
// kbNoKey for anything else.
std::uint16_t GetAltCode(char ch);
// The letter or digit of an Alt key code (upper case), 0 for anything else.
char GetAltChar(std::uint16_t keyCode);

struct TMouseEvent {
    TPoint where;              // screen position (views convert with MakeLocal)
    std::uint8_t buttons = 0;  // mb* flags held
    bool doubleClick = false;
    std::uint8_t wheel = 0;  // mwUp, mwDown, mwLeft, mwRight for evMouseWheel
};

struct TKeyEvent {
    std::uint16_t keyCode = kbNoKey;
    char32_t charCode = 0;  // the typed character, 0 for special keys
    std::uint16_t controlKeyState = 0;
};

struct TMessageEvent {
    std::uint16_t command = 0;
    void* infoPtr = nullptr;  // not owned; meaning depends on the command
    long infoLong = 0;
};

struct TEvent {
    std::uint16_t what = evNothing;
    TMouseEvent mouse;
    TKeyEvent keyDown;
    TMessageEvent message;
};

// Builders for tests and back ends.
TEvent KeyEvent(std::uint16_t keyCode, char32_t ch = 0, std::uint16_t shift = 0);
TEvent CharEvent(char32_t ch);
TEvent PasteEvent(char32_t ch);
TEvent MouseEvent(std::uint16_t what, TPoint where, std::uint8_t buttons = mbLeftButton,
                  bool doubleClick = false);
TEvent CommandEvent(std::uint16_t command, void* info = nullptr);
TEvent BroadcastEvent(std::uint16_t command, void* info = nullptr);

}  // namespace tv
