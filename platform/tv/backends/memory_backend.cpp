/*
 * Replays a queue of scripted events to the program and keeps a copy of the last picture it drew.
 * The pushing methods turn keys, text, pastes, mouse actions and resizes into entries at the back
 * of one queue, and GetEvent takes them from the front, so events arrive in push order. Flush
 * copies cells into the stored screen, which the row and dump methods later read. A resize is
 * queued like other entries and changes the size only when GetEvent reaches it.
 */
#include "tv/backends/memory_backend.h"

#include <algorithm>

namespace tv {

namespace {

// Decodes one code point from UTF-8 at text[i], advancing i. A malformed
// byte decodes as U+FFFD and is skipped alone.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07u;
    } else {
        ++i;
        return U'\uFFFD';
    }
    // i + extra is the index of the last byte needed, so it must lie inside the text. A three-byte
    // lead at index 0 of a two-byte text gives 0 + 2 >= 2: U+FFFD, and i moves by one.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return U'\uFFFD';
    }
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        // Only the lead is skipped, so the byte that broke the sequence is decoded next: C3 41
        // gives U+FFFD and then 'A'.
        if ((c & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        // Each continuation byte adds six bits: for C3 A9, cp starts as 3 and becomes (3 << 6) |
        // 0x29 = 0xE9.
        cp = (cp << 6) | (c & 0x3Fu);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// The shift state the terminal back end reports with a key code.
std::uint16_t ShiftStateOf(std::uint16_t keyCode) {
    switch (keyCode) {
        case kbShiftTab:
        case kbShiftIns:
        case kbShiftDel:
        case kbShiftF6:
            return kbShift;
        case kbCtrlLeft:
        case kbCtrlRight:
        case kbCtrlHome:
        case kbCtrlEnd:
        case kbCtrlPgUp:
        case kbCtrlPgDn:
        case kbCtrlIns:
        case kbCtrlDel:
        case kbCtrlF5:
            return kbCtrlShift;
        case kbAltSpace:
            return kbAltShift;
        default:
            break;
    }
    if (keyCode >= 1 && keyCode <= 26)
        return kbCtrlShift;
    if (GetAltChar(keyCode) != 0)
        return kbAltShift;
    return 0;
}

}  // namespace

// screen_ is built from the clamped size_, so size_ must stay declared before it in the class.
TMemoryBackend::TMemoryBackend(int width, int height)
    : size_{std::max(width, 0), std::max(height, 0)}, screen_(size_.x, size_.y) {}

void TMemoryBackend::Flush(const TCellBuffer& screen, TPoint cursor, bool cursorVisible) {
    if (screen_.Width() != size_.x || screen_.Height() != size_.y)
        screen_.Resize(size_.x, size_.y);
    // The smaller of both sizes keeps At and Put inside their buffers when the program still draws
    // at an older size.
    const int w = std::min(size_.x, screen.Width());
    const int h = std::min(size_.y, screen.Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) screen_.Put(x, y, screen.At(x, y));
    cursor_ = cursor;
    cursorVisible_ = cursorVisible;
    ++flushes_;
}

bool TMemoryBackend::GetEvent(TEvent& event, int /*timeoutMs*/) {
    if (script_.empty())
        return false;
    // Copied out first, because pop_front destroys the entry.
    Scripted next = script_.front();
    script_.pop_front();
    // Size and screen change before the event is returned, so a caller handling cmScreenChanged
    // already sees the new Size().
    if (next.resize) {
        size_ = next.newSize;
        screen_.Resize(size_.x, size_.y);
        event = CommandEvent(cmScreenChanged);
    } else {
        event = next.event;
    }
    ++delivered_;
    return true;
}

void TMemoryBackend::Suspend() {
    suspended_ = true;
    ++suspends_;
}

void TMemoryBackend::Resume() {
    suspended_ = false;
    ++resumes_;
}

void TMemoryBackend::Push(const TEvent& event) {
    script_.push_back({event, false, {}});
}

void TMemoryBackend::PushKey(std::uint16_t keyCode, char32_t ch, std::uint16_t shift) {
    if (ch == 0) {
        switch (keyCode) {
            case kbEnter:
            case kbEsc:
            case kbTab:
            case kbBack:
            case kbSpace:
                ch = static_cast<char32_t>(keyCode & 0xFF);
                break;
            default:
                break;
        }
    }
    // Zero means "not given": a code that implies a shift state cannot be pushed without one.
    if (shift == 0)
        shift = ShiftStateOf(keyCode);
    Push(KeyEvent(keyCode, ch, shift));
}

void TMemoryBackend::PushText(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t ch = NextCodePoint(utf8, i);
        switch (ch) {
            case U'\r':
            case U'\n':
                // CR and LF each count, so "a\r\n" pushes the character and two kbEnter events.
                PushKey(kbEnter);
                break;
            case U'\t':
                PushKey(kbTab);
                break;
            case U'\b':
            case 0x7F:
                PushKey(kbBack);
                break;
            case 0x1B:
                PushKey(kbEsc);
                break;
            case U' ':
                PushKey(kbSpace);
                break;
            default:
                // Backspace, Tab, LF and CR were taken by the cases above. Zero and 28 to 31 match
                // neither branch and push nothing.
                if (ch >= 1 && ch <= 26) {
                    Push(KeyEvent(static_cast<std::uint16_t>(ch), 0, kbCtrlShift));
                } else if (ch >= 0x20) {
                    Push(CharEvent(ch));
                }
                break;
        }
    }
}

void TMemoryBackend::PushPaste(std::string_view utf8) {
    // Set once something has been pushed: "\n\nab\ncd" delivers a and b, then stops at the third
    // line end.
    bool text = false;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t ch = NextCodePoint(utf8, i);
        if (ch == U'\r' || ch == U'\n') {
            if (text)
                return;
            continue;
        }
        if (ch == U'\t') {
            Push(PasteEvent(U' '));
        } else if (ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0)) {
            Push(PasteEvent(ch));
        } else {
            // Skips setting the flag, so a dropped control character does not make the next line
            // end stop the paste.
            continue;
        }
        text = true;
    }
}

void TMemoryBackend::PushAlt(char letter) {
    const std::uint16_t code = GetAltCode(letter);
    if (code != kbNoKey)
        Push(KeyEvent(code, 0, kbAltShift));
}

void TMemoryBackend::PushMouseDown(TPoint where, std::uint8_t buttons, bool doubleClick) {
    Push(MouseEvent(evMouseDown, where, buttons, doubleClick));
}

void TMemoryBackend::PushMouseUp(TPoint where, std::uint8_t buttons) {
    Push(MouseEvent(evMouseUp, where, buttons));
}

void TMemoryBackend::PushMouseMove(TPoint where, std::uint8_t buttons) {
    Push(MouseEvent(evMouseMove, where, buttons));
}

void TMemoryBackend::PushClick(TPoint where, std::uint8_t buttons) {
    PushMouseDown(where, buttons);
    // The release reports no button held; the pair takes two GetEvent calls.
    PushMouseUp(where, 0);
}

void TMemoryBackend::PushWheel(TPoint where, std::uint8_t direction) {
    TEvent e = MouseEvent(evMouseWheel, where, 0);
    e.mouse.wheel = direction;
    Push(e);
}

void TMemoryBackend::PushResize(int width, int height) {
    Scripted s;
    s.resize = true;
    // Only the entry holds the new size; Size() keeps the old one until GetEvent reaches it.
    s.newSize = {std::max(width, 0), std::max(height, 0)};
    script_.push_back(s);
}

void TMemoryBackend::PushCommand(std::uint16_t command) {
    Push(CommandEvent(command));
}

std::vector<std::string> TMemoryBackend::Rows() const {
    std::vector<std::string> rows;
    for (int y = 0; y < screen_.Height(); ++y) rows.push_back(screen_.RowText(y));
    return rows;
}

std::vector<std::string> TMemoryBackend::AttrRows() const {
    std::vector<std::string> rows;
    for (int y = 0; y < screen_.Height(); ++y) rows.push_back(screen_.RowAttrs(y));
    return rows;
}

std::string TMemoryBackend::Dump() const {
    std::string out;
    for (int y = 0; y < screen_.Height(); ++y) {
        out += screen_.RowText(y);
        // The last row gets a line end too.
        out += '\n';
    }
    return out;
}

}  // namespace tv
