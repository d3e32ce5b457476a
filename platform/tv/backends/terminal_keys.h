#pragma once
// Turns the bytes a terminal sends into key and mouse events.
//
// Understood input:
// - UTF-8 text: one CharEvent per character (space as kbSpace with ' ').
// - Control bytes: Enter (CR or LF), Tab, Backspace (BS or DEL), each with
//   the low byte of its key code as its character (as kbEsc has 0x1B), Ctrl +
//   letter as its code 0x0001..0x001A with kbCtrlShift and no character.
// - Escape sequences of xterm-like terminals (CSI "ESC [" and SS3 "ESC O"),
//   also with modifier parameters ("ESC [ 1 ; 5 D" is Ctrl-Left): arrows,
//   Home, End, Page Up/Down, Insert, Delete, F1..F12, Shift-Tab. They map onto
//   PC key codes (kbF1, kbCtrlLeft, kbShiftF6, ...). Unknown complete
//   sequences are dropped, never delivered as text.
// - Alt + key as an Escape prefix: Escape followed within the delay by a
//   letter or digit gives its Alt code (kbAltX = 0x2D00) with kbAltShift,
//   Escape and a space kbAltSpace.
//   Escape alone gives kbEsc once the delay has passed with nothing after it.
//   Bytes that arrive after the delay are taken as new keys.
// - Bracketed paste: text between "ESC [ 200 ~" and "ESC [ 201 ~" arrives
//   as evPaste events, one per character, never as keys: line ends before
//   any text are skipped and the paste stops at the first line end after
//   text (the rest is dropped), a Tab is a space, other control characters
//   and escape sequences inside it are dropped.
// - Mouse reports in the SGR form ("ESC [ < b ; x ; y M" and "m") and the
//   older X10 form ("ESC [ M b x y"): presses, releases, drags (motion with a
//   button held), the wheel up, down and sideways (mwLeft, mwRight); a second left press at the
//   same cell within kDoubleClickMs is a double click. Positions are 0-based cells.
//
// The decoder keeps no clock: every call gives the time in milliseconds.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "tv/screen/event.h"

namespace tv {

class TKeyDecoder {
  public:
    static constexpr int kDefaultEscDelayMs = 100;
    static constexpr int kDoubleClickMs = 400;

    explicit TKeyDecoder(int escDelayMs = kDefaultEscDelayMs);

    // Adds an exact byte sequence for a key (for example one read from the
    // terminal's description). Sequences added here are tried first.
    void AddSequence(std::string_view bytes, std::uint16_t keyCode, std::uint16_t shift = 0);

    // Takes bytes read at time nowMs. A held, unfinished sequence whose delay
    // had passed by nowMs is settled first, so late bytes start new keys.
    void Feed(std::string_view bytes, std::int64_t nowMs);

    // Settles a held, unfinished sequence once its delay has passed: a lone
    // Escape becomes kbEsc, the rest of an unfinished sequence plain keys.
    void Expire(std::int64_t nowMs);

    // Milliseconds from nowMs until the held sequence must be settled
    // (0 when already due), -1 when nothing is held.
    int MsUntilExpiry(std::int64_t nowMs) const;

    // The next decoded event, false when none is queued.
    bool Pop(TEvent& event);
    bool HasEvents() const { return !events_.empty(); }

    // Mouse buttons held according to the reports seen so far.
    std::uint8_t ButtonsHeld() const { return buttons_; }
    TPoint LastMousePosition() const { return lastMouse_; }

  private:
    enum class Step { kDone, kNeedMore };

    void Decode(bool settle);
    Step DecodeEscape(bool settle);
    Step DecodeCsi(std::size_t& used);
    Step DecodeText(bool settle);
    Step DecodePaste(bool settle);
    void EmitText(char32_t ch);
    bool MatchExtra(bool settle, Step& step);
    void EmitMouse(int code, int x, int y, bool release);
    void EmitKey(std::uint16_t keyCode, std::uint16_t shift, char32_t ch = 0);

    struct Extra {
        std::string bytes;
        std::uint16_t keyCode;
        std::uint16_t shift;
    };

    int escDelayMs_;
    std::string pending_;  // bytes not yet decoded
    std::int64_t pendingSince_ = 0;
    std::int64_t now_ = 0;
    std::deque<TEvent> events_;
    std::vector<Extra> extra_;
    bool pasting_ = false;       // inside a bracketed paste
    bool pasteHasText_ = false;  // text has come in this paste
    bool pasteStopped_ = false;  // a line end after text: the rest is dropped
    std::uint8_t buttons_ = 0;
    TPoint lastMouse_;
    TPoint lastClick_{-1, -1};
    std::int64_t lastClickMs_ = -1;
};

}  // namespace tv
