/*
 * Plays back a queue of events to a program and keeps the picture it draws, with no terminal
 * involved. The Push methods append to script_, and GetEvent takes from its front, one entry a
 * call. Flush copies the picture into screen_, which Rows, AttrRows and Dump read. A queued resize
 * changes size_ and screen_ only when GetEvent reaches it, so events queued ahead of it are
 * handled at the old size.
 */
#include "tv/backends/memory_backend.h"

#include <algorithm>

#include "tv/backends/terminal_keys.h"

namespace tv {

namespace {

// The events the terminal's decoder makes of `bytes` sent at once, with the
// Escape delay passed after them.
std::vector<TEvent> DecodedAsTheTerminal(std::string_view bytes) {
    // A new decoder for each call: a sequence split over two calls is not joined.
    TKeyDecoder decoder;
    decoder.Feed(bytes, 0);
    // Fed at time 0 and expired at 2^40 ms, far beyond an Escape delay, so a trailing ESC comes
    // out as a key instead of waiting for more bytes.
    decoder.Expire(std::int64_t{1} << 40);
    std::vector<TEvent> events;
    TEvent event;
    while (decoder.Pop(event)) events.push_back(event);
    return events;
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
    // Bare codes 1 to 26 are Ctrl + letter: 3 is Ctrl-C and gives kbCtrlShift.
    if (keyCode >= 1 && keyCode <= 26)
        return kbCtrlShift;
    if (GetAltChar(keyCode) != 0)
        return kbAltShift;
    return 0;
}

}  // namespace

TMemoryBackend::TMemoryBackend(int width, int height)
    : size_{std::max(width, 0), std::max(height, 0)}, screen_(size_.x, size_.y) {}

void TMemoryBackend::Flush(const TCellBuffer& screen, TPoint cursor, bool cursorVisible) {
    if (screen_.Width() != size_.x || screen_.Height() != size_.y)
        screen_.Resize(size_.x, size_.y);
    // Copies only the overlap: a 100x20 buffer on an 80x25 screen gives w = 80 and h = 20, so no
    // cell outside either one is touched.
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
    // Copied before the pop, which destroys the queue's own entry.
    Scripted next = script_.front();
    script_.pop_front();
    if (next.resize) {
        // Both change before the event is returned, so a program handling cmScreenChanged already
        // reads the new Size().
        size_ = next.newSize;
        screen_.Resize(size_.x, size_.y);
        event = CommandEvent(cmScreenChanged);
    } else {
        event = next.event;
    }
    // Resizes count too; a call that finds the script empty does not.
    ++delivered_;
    return true;
}

void TMemoryBackend::Suspend() {
    // Only recorded: Flush and GetEvent do not consult the flag.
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
    // Zero means not given, so a Ctrl, Alt or Shift code cannot be queued with an empty shift
    // state.
    if (shift == 0)
        shift = ShiftStateOf(keyCode);
    Push(KeyEvent(keyCode, ch, shift));
}

void TMemoryBackend::PushText(std::string_view utf8) {
    for (const TEvent& event : DecodedAsTheTerminal(utf8)) Push(event);
}

void TMemoryBackend::PushPaste(std::string_view utf8) {
    for (const TEvent& event : DecodedAsTheTerminal("\x1b[200~" + std::string(utf8) + "\x1b[201~"))
        Push(event);
}

void TMemoryBackend::PushAlt(char letter) {
    // A character without an Alt code queues nothing, leaving Pending() unchanged.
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
    // Queues two events, so the program needs two GetEvent calls to see the whole click.
    PushMouseDown(where, buttons);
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
    // Negative sizes become 0 as in the constructor: (-5, 10) queues 0x10.
    s.newSize = {std::max(width, 0), std::max(height, 0)};
    script_.push_back(s);
}

void TMemoryBackend::PushCommand(std::uint16_t command) {
    // cmScreenChanged pushed this way arrives without a size change; PushResize makes both.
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
        // The last row gets its newline too, so 25 rows give 25 newlines.
        out += '\n';
    }
    return out;
}

}  // namespace tv
