/*
 * Converts between characters and Alt key codes and builds events. Each builder starts from a
 * default TEvent and fills only the part that belongs to its kind, so the other parts keep their
 * defaults. The two Alt functions share one scan code table and undo each other, except that
 * letters come back in upper case.
 */
#include "tv/screen/event.h"

namespace tv {

namespace {
// Scan codes of the letters a..z on the PC keyboard.
constexpr std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
}  // namespace

std::uint16_t GetAltCode(char ch) {
    if (ch >= 'a' && ch <= 'z')
        ch = static_cast<char>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z')
        return static_cast<std::uint16_t>(kLetterScan[ch - 'A'] << 8);
    // '1' to '9' have consecutive scan codes, so '3' gives 0x7A00. '0' comes after '9' in that
    // order and needs its own case.
    if (ch >= '1' && ch <= '9')
        return static_cast<std::uint16_t>((0x78 + (ch - '1')) << 8);
    if (ch == '0')
        return kbAlt0;
    return kbNoKey;
}

char GetAltChar(std::uint16_t keyCode) {
    // An Alt code has no character in its low byte; this also lets the range test below look at
    // the scan code alone.
    if ((keyCode & 0xFF) != 0)
        return 0;
    for (int i = 0; i < 26; ++i)
        if (keyCode == static_cast<std::uint16_t>(kLetterScan[i] << 8))
            return static_cast<char>('A' + i);
    if (keyCode >= kbAlt1 && keyCode <= kbAlt9)
        return static_cast<char>('1' + ((keyCode >> 8) - 0x78));
    if (keyCode == kbAlt0)
        return '0';
    return 0;
}

TEvent KeyEvent(std::uint16_t keyCode, char32_t ch, std::uint16_t shift) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = keyCode;
    e.keyDown.charCode = ch;
    e.keyDown.controlKeyState = shift;
    return e;
}

TEvent CharEvent(char32_t ch) {
    // Printable characters carry their own code in the low byte.
    auto code = static_cast<std::uint16_t>(ch < 0x100 ? ch : 0);
    return KeyEvent(code, ch);
}

TEvent PasteEvent(char32_t ch) {
    TEvent e;
    e.what = evPaste;
    e.keyDown.charCode = ch;
    return e;
}

// The wheel direction stays 0; for evMouseWheel the caller has to set it.
TEvent MouseEvent(std::uint16_t what, TPoint where, std::uint8_t buttons, bool doubleClick) {
    TEvent e;
    e.what = what;
    e.mouse.where = where;
    e.mouse.buttons = buttons;
    e.mouse.doubleClick = doubleClick;
    return e;
}

TEvent CommandEvent(std::uint16_t command, void* info) {
    TEvent e;
    e.what = evCommand;
    e.message.command = command;
    e.message.infoPtr = info;
    return e;
}

TEvent BroadcastEvent(std::uint16_t command, void* info) {
    TEvent e = CommandEvent(command, info);
    e.what = evBroadcast;
    return e;
}

}  // namespace tv
