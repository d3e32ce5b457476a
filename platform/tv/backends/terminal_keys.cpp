/*
 * Decodes a terminal's raw byte stream into queued key, text, paste and mouse events. Feed appends
 * bytes to one buffer, and Decode takes one item at a time off its front, choosing the paste,
 * added-sequence, escape or text decoder. A decoder that sees only the start of an item asks for
 * more, and the bytes then stay held until Feed completes them or Expire settles them. The Emit
 * methods queue the results, which Pop hands out oldest first. Paste and mouse-button state
 * carries over between calls, and times passed in must come from one clock.
 */
#include "tv/backends/terminal_keys.h"

#include <algorithm>

#include "dos/utf8.h"

namespace tv {

namespace {

constexpr char kEsc = '\x1b';

// A sequence that never finishes (a stray "ESC [" followed by parameter
// bytes) is dropped once it grows this long.
constexpr std::size_t kMaxSequence = 32;

// Scan codes of one navigation or function key with each modifier; a 0 in
// `shift` means the plain code with kbShift in the shift state.
struct ScanCodes {
    std::uint8_t plain, shift, ctrl, alt;
};

// Indexes kNavCodes, so the order here must match the rows there; kNavCount is the table size, not
// a key.
enum NavKey { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kNavCount };

constexpr ScanCodes kNavCodes[kNavCount] = {
    {0x48, 0, 0x8D, 0x98},    {0x50, 0, 0x91, 0xA0}, {0x4B, 0, 0x73, 0x9B},
    {0x4D, 0, 0x74, 0x9D},    {0x47, 0, 0x77, 0x97}, {0x4F, 0, 0x75, 0x9F},
    {0x49, 0, 0x84, 0x99},    {0x51, 0, 0x76, 0xA1}, {0x52, 0x05, 0x04, 0xA2},
    {0x53, 0x07, 0x06, 0xA3},
};

// F1..F10 take consecutive codes within each modifier: F3 has i = 2 and gives 0x3D plain, 0x56
// with Shift, 0x60 with Ctrl and 0x6A with Alt. The sums are int, so the braces need the casts
// back to a byte.
ScanCodes FunctionCodes(int n) {  // n = 1..12
    if (n <= 10) {
        auto i = static_cast<std::uint8_t>(n - 1);
        return {static_cast<std::uint8_t>(0x3B + i), static_cast<std::uint8_t>(0x54 + i),
                static_cast<std::uint8_t>(0x5E + i), static_cast<std::uint8_t>(0x68 + i)};
    }
    // F11 and F12 do not continue the runs above, so their codes are spelled out.
    if (n == 11)
        return {0x85, 0x87, 0x89, 0x8B};
    return {0x86, 0x88, 0x8A, 0x8C};
}

// xterm's modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8).
std::uint16_t ShiftState(int modifier) {
    // A parameter of 0 or 1 means no modifier; without this test 0 would become -1, which has
    // every bit set.
    if (modifier < 2)
        return 0;
    int bits = modifier - 1;
    std::uint16_t state = 0;
    if (bits & 1)
        state |= kbShift;
    // Meta counts as Alt. For example, parameter 5 gives bits 4, Ctrl alone, and parameter 4 gives
    // bits 3, Shift with Alt.
    if (bits & (2 | 8))
        state |= kbAltShift;
    if (bits & 4)
        state |= kbCtrlShift;
    return state;
}

// One modifier picks the code, Alt before Ctrl before Shift, and a 0 entry falls through to the
// next choice. The scan code goes in the high byte: Ctrl-Left gives 0x7300, while Shift-Up finds
// no code of its own and gives 0x4800.
std::uint16_t CodeFor(const ScanCodes& codes, std::uint16_t state) {
    std::uint8_t scan = codes.plain;
    if ((state & kbAltShift) && codes.alt) {
        scan = codes.alt;
    } else if ((state & kbCtrlShift) && codes.ctrl) {
        scan = codes.ctrl;
    } else if ((state & kbShift) && codes.shift) {
        scan = codes.shift;
    }
    return static_cast<std::uint16_t>(scan << 8);
}

// The key of "ESC [ n ~"; false for numbers that name no key.
bool TildeKey(int n, ScanCodes& codes) {
    // The function key numbers have gaps at 16 and 22, hence the three offsets: 15 is F5 (15 -
    // 10), 17 is F6 (17 - 11) and 23 is F11 (23 - 12). `codes` is left alone when false is
    // returned.
    switch (n) {
        case 1:
        case 7:
            codes = kNavCodes[kHome];
            return true;
        case 2:
            codes = kNavCodes[kIns];
            return true;
        case 3:
            codes = kNavCodes[kDel];
            return true;
        case 4:
        case 8:
            codes = kNavCodes[kEnd];
            return true;
        case 5:
            codes = kNavCodes[kPgUp];
            return true;
        case 6:
            codes = kNavCodes[kPgDn];
            return true;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            codes = FunctionCodes(n - 10);
            return true;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            codes = FunctionCodes(n - 11);
            return true;
        case 23:
        case 24:
            codes = FunctionCodes(n - 12);
            return true;
        default:
            return false;
    }
}

// The key of a final letter of CSI or SS3 (arrows, Home, End, F1..F4).
bool LetterKey(char final, ScanCodes& codes) {
    switch (final) {
        case 'A':
            codes = kNavCodes[kUp];
            return true;
        case 'B':
            codes = kNavCodes[kDown];
            return true;
        case 'C':
            codes = kNavCodes[kRight];
            return true;
        case 'D':
            codes = kNavCodes[kLeft];
            return true;
        case 'H':
            codes = kNavCodes[kHome];
            return true;
        case 'F':
            codes = kNavCodes[kEnd];
            return true;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            codes = FunctionCodes(final - 'P' + 1);
            return true;
        default:
            return false;
    }
}

}  // namespace

// A negative delay becomes 0, which makes a held sequence due at once.
TKeyDecoder::TKeyDecoder(int escDelayMs) : escDelayMs_(escDelayMs < 0 ? 0 : escDelayMs) {}

void TKeyDecoder::AddSequence(std::string_view bytes, std::uint16_t keyCode, std::uint16_t shift) {
    // An empty sequence would match any input in MatchExtra and remove nothing, so Decode would
    // loop forever.
    if (bytes.empty())
        return;
    extra_.push_back({std::string(bytes), keyCode, shift});
}

void TKeyDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
    // Must run before the append: otherwise a letter arriving long after a lone Escape would join
    // it and read as an Alt key.
    Expire(nowMs);
    now_ = nowMs;
    if (pending_.empty())
        pendingSince_ = nowMs;
    pending_.append(bytes);
    // Measured after the append, so a difference shows that Decode consumed something and the
    // remainder is new. With Escape held since 0 and "[" fed at 30, both sizes are 2 and the delay
    // still counts from 0.
    std::size_t before = pending_.size();
    Decode(false);
    // Whatever is still held began with these bytes.
    if (pending_.size() != before)
        pendingSince_ = nowMs;
}

void TKeyDecoder::Expire(std::int64_t nowMs) {
    if (pending_.empty() || nowMs - pendingSince_ < escDelayMs_)
        return;
    now_ = nowMs;
    // Settling turns a held "ESC [ 1" into kbEsc followed by the characters '[' and '1'.
    Decode(true);
}

int TKeyDecoder::MsUntilExpiry(std::int64_t nowMs) const {
    if (pending_.empty())
        return -1;
    // Held since 1000 with a delay of 40, a call at 1015 gives 25; an overdue sequence gives 0,
    // never a negative number that could pass for "nothing held".
    std::int64_t left = pendingSince_ + escDelayMs_ - nowMs;
    return left <= 0 ? 0 : static_cast<int>(left);
}

bool TKeyDecoder::Pop(TEvent& event) {
    if (events_.empty())
        return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

void TKeyDecoder::EmitKey(std::uint16_t keyCode, std::uint16_t shift, char32_t ch) {
    events_.push_back(KeyEvent(keyCode, ch, shift));
}

void TKeyDecoder::Decode(bool settle) {
    while (!pending_.empty()) {
        Step step;
        // Tested before MatchExtra, so an added sequence occurring in pasted text cannot become a
        // key.
        if (pasting_) {
            step = DecodePaste(settle);  // pasted text holds no keys
        } else if (MatchExtra(settle, step)) {
            if (step == Step::kNeedMore)
                return;
            continue;
        } else {
            step = pending_[0] == kEsc ? DecodeEscape(settle) : DecodeText(settle);
        }
        if (step == Step::kNeedMore)
            return;
    }
}

// True means `step` is set and the built-in decoders must not run; false leaves `step` unset. The
// first complete match in the order added wins, even if a longer sequence begins with the same
// bytes.
bool TKeyDecoder::MatchExtra(bool settle, Step& step) {
    bool prefix = false;
    for (const Extra& e : extra_) {
        if (pending_.compare(0, e.bytes.size(), e.bytes) == 0 &&
            pending_.size() >= e.bytes.size()) {
            EmitKey(e.keyCode, e.shift);
            pending_.erase(0, e.bytes.size());
            step = Step::kDone;
            return true;
        }
        if (e.bytes.size() > pending_.size() && e.bytes.compare(0, pending_.size(), pending_) == 0)
            prefix = true;
    }
    // A possible added sequence is held back even where the built-in decoders could already read
    // it. Once settled, they get the bytes instead.
    if (prefix && !settle) {
        step = Step::kNeedMore;
        return true;
    }
    return false;
}

TKeyDecoder::Step TKeyDecoder::DecodeEscape(bool settle) {
    if (pending_.size() == 1) {
        if (!settle)
            return Step::kNeedMore;
        EmitKey(kbEsc, 0, U'\x1b');
        pending_.erase(0, 1);
        return Step::kDone;
    }
    char c = pending_[1];
    // '[' and 'O' introduce sequences, so they are tested before the Alt lookup below.
    if (c == '[') {
        std::size_t used = 0;
        if (DecodeCsi(used) == Step::kNeedMore) {
            if (!settle)
                return Step::kNeedMore;
            // Never finished: the Escape was a key of its own, the rest text.
            EmitKey(kbEsc, 0, U'\x1b');
            pending_.erase(0, 1);
            return Step::kDone;
        }
        pending_.erase(0, used);
        return Step::kDone;
    }
    if (c == 'O') {
        if (pending_.size() < 3) {
            if (!settle)
                return Step::kNeedMore;
            EmitKey(kbEsc, 0, U'\x1b');
            pending_.erase(0, 1);
            return Step::kDone;
        }
        char final = pending_[2];
        ScanCodes codes{};
        // This form is read without modifiers. All three bytes are removed even when the final
        // letter names no key, so none of them shows up as text.
        if (LetterKey(final, codes)) {
            EmitKey(CodeFor(codes, 0), 0);
        } else if (final == 'M') {
            EmitKey(kbEnter, 0, U'\r');  // keypad Enter
        }
        pending_.erase(0, 3);
        return Step::kDone;
    }
    if (c == ' ') {
        EmitKey(kbAltSpace, kbAltShift);
        pending_.erase(0, 2);
        return Step::kDone;
    }
    if (std::uint16_t alt = GetAltCode(c); alt != kbNoKey) {
        EmitKey(alt, kbAltShift);
        pending_.erase(0, 2);
        return Step::kDone;
    }
    // Escape before anything else (another Escape, a symbol): a key of its
    // own; what follows is decoded on its own.
    EmitKey(kbEsc, 0, U'\x1b');
    // Only the Escape goes: "ESC ESC [ A" gives kbEsc, and the next round reads the rest as the Up
    // key.
    pending_.erase(0, 1);
    return Step::kDone;
}

// Reads from pending_ without removing anything; the caller erases `used` bytes. `used` counts
// only with kDone, since it may already be set when kNeedMore is returned.
TKeyDecoder::Step TKeyDecoder::DecodeCsi(std::size_t& used) {
    const std::string& p = pending_;
    std::size_t i = 2;
    if (i >= p.size())
        return Step::kNeedMore;

    if (p[i] == 'M') {  // X10 mouse: ESC [ M b x y, each value + 32
        if (p.size() < 6)
            return Step::kNeedMore;
        int b = static_cast<unsigned char>(p[3]) - 32;
        int x = static_cast<unsigned char>(p[4]) - 33;
        // 33 is the offset of 32 plus 1, because the report counts cells from 1: a byte of 33 is
        // column 0.
        int y = static_cast<unsigned char>(p[5]) - 33;
        // Low bits 3 without the motion or wheel bit is a release that does not say which button;
        // EmitMouse then clears them all.
        bool release = (b & 3) == 3 && !(b & (32 | 64));
        EmitMouse(b, x, y, release);
        used = 6;
        return Step::kDone;
    }

    char marker = 0;
    if (p[i] == '<' || p[i] == '?' || p[i] == '>' || p[i] == '=')
        marker = p[i++];

    std::vector<int> params;
    // -1 marks an omitted parameter, so "ESC [ ; 5 D" yields -1 and 5 and the first takes its
    // default.
    int value = -1;
    bool subParam = false;
    for (; i < p.size(); ++i) {
        auto b = static_cast<unsigned char>(p[i]);
        if (b >= '0' && b <= '9') {
            if (!subParam)
                value = std::min((value < 0 ? 0 : value) * 10 + (b - '0'), 9999);
        } else if (b == ';') {
            params.push_back(value);
            value = -1;
            subParam = false;
        } else if (b == ':') {
            // Digits after a colon are skipped up to the next ';', so "1:3" counts as 1.
            subParam = true;
        } else if (b >= 0x20 && b <= 0x2F) {
            // intermediate byte: no key we know uses one
        } else {
            break;
        }
    }
    if (i >= p.size()) {
        if (p.size() >= kMaxSequence) {
            used = p.size();
            return Step::kDone;
        }
        return Step::kNeedMore;
    }
    // The last parameter has no ';' after it. The list is therefore never empty: a bare "ESC [ A"
    // holds a single -1.
    params.push_back(value);
    auto final = static_cast<unsigned char>(p[i]);
    if (final < 0x40 || final > 0x7E) {
        // Broken off by a byte that cannot end it: drop what came before.
        used = i;
        return Step::kDone;
    }
    used = i + 1;
    auto param = [&](std::size_t k, int dflt) {
        return k < params.size() && params[k] >= 0 ? params[k] : dflt;
    };

    if (marker == '<') {
        if (final == 'M' || final == 'm')
            EmitMouse(param(0, 0), param(1, 1) - 1, param(2, 1) - 1, final == 'm');
        return Step::kDone;
    }
    if (marker != 0)
        return Step::kDone;

    // The second '[' falls in the range of final bytes and ends the loop above, yet one more
    // letter follows: "ESC [ [ B" is F2.
    if (final == '[' && params.size() == 1 && params[0] < 0) {  // Linux console F1..F5
        if (used >= p.size())
            return Step::kNeedMore;
        char f = p[used];
        if (f >= 'A' && f <= 'E')
            EmitKey(CodeFor(FunctionCodes(f - 'A' + 1), 0), 0);
        used += 1;
        return Step::kDone;
    }

    ScanCodes codes{};
    // Starts a paste with fresh flags; from the next round Decode sends everything to DecodePaste
    // until the end marker.
    if (final == '~' && param(0, 0) == 200) {
        pasting_ = true;
        pasteHasText_ = false;
        pasteStopped_ = false;
    } else if (final == '~') {
        if (TildeKey(param(0, 0), codes)) {
            std::uint16_t state = ShiftState(param(1, 1));
            EmitKey(CodeFor(codes, state), state);
        }
    } else if (LetterKey(static_cast<char>(final), codes)) {
        std::uint16_t state = ShiftState(param(1, 1));
        EmitKey(CodeFor(codes, state), state);
    } else if (final == 'Z') {
        EmitKey(kbShiftTab, kbShift);
    }
    return Step::kDone;
}

TKeyDecoder::Step TKeyDecoder::DecodeText(bool settle) {
    auto b = static_cast<unsigned char>(pending_[0]);
    if (b < 0x80) {
        pending_.erase(0, 1);
        // Enter, Tab and Backspace (0x08) lie within 1..26, so these tests must precede the Ctrl
        // range. Ctrl-I and Tab are the same byte and both arrive as kbTab.
        if (b == '\r' || b == '\n') {
            EmitKey(kbEnter, 0, U'\r');
        } else if (b == '\t') {
            EmitKey(kbTab, 0, U'\t');
        } else if (b == 0x08 || b == 0x7F) {
            EmitKey(kbBack, 0, U'\b');
        } else if (b == ' ') {
            EmitKey(kbSpace, 0, U' ');
        } else if (b >= 1 && b <= 26) {
            EmitKey(b, kbCtrlShift);
        } else if (b >= 0x20) {
            // NUL and 0x1C..0x1F match no branch and are dropped.
            EmitText(b);
        }
        return Step::kDone;
    }

    // A byte that starts no character, a broken or a misnamed one is
    // dropped (a broken one up to the byte that breaks it, which starts
    // anew); an unfinished one waits for more unless it is settled.
    const kq::dos::Utf8Step step = kq::dos::DecodeUtf8Step(pending_);
    if (step.kind == kq::dos::Utf8Step::Kind::kIncomplete && !settle)
        return Step::kNeedMore;
    // A settled unfinished character is removed here too, without an event.
    pending_.erase(0, step.length);
    if (step.kind == kq::dos::Utf8Step::Kind::kChar)
        EmitText(step.code);
    return Step::kDone;
}

void TKeyDecoder::EmitText(char32_t ch) {
    if (!pasting_) {
        events_.push_back(CharEvent(ch));
        return;
    }
    // These are control characters as well, reachable in UTF-8 as two bytes, so the byte tests in
    // DecodePaste miss them.
    if (ch >= 0x80 && ch < 0xA0)
        return;
    if (!pasteStopped_) {
        events_.push_back(PasteEvent(ch));
        pasteHasText_ = true;
    }
}

TKeyDecoder::Step TKeyDecoder::DecodePaste(bool settle) {
    // Hides the NavKey of the same name within this function.
    static constexpr std::string_view kEnd = "\x1b[201~";
    const auto b = static_cast<unsigned char>(pending_[0]);
    if (b == kEsc) {
        if (pending_.compare(0, kEnd.size(), kEnd) == 0) {
            pending_.erase(0, kEnd.size());
            pasting_ = false;
            return Step::kDone;
        }
        // The marker may be split between reads, so a partial one is held rather than dropped as a
        // stray Escape.
        if (pending_.size() < kEnd.size() && kEnd.compare(0, pending_.size(), pending_) == 0) {
            if (!settle)
                return Step::kNeedMore;
            // The end never came whole: the paste is over.
            pending_.clear();
            pasting_ = false;
            return Step::kDone;
        }
        pending_.erase(0, 1);  // an escape inside pasted text is dropped
        return Step::kDone;
    }
    if (b < 0x20 || b == 0x7F) {
        pending_.erase(0, 1);
        if (b == '\r' || b == '\n') {
            // "\nab\ncd" gives only 'a' and 'b'. pasting_ stays set after the stop, so the
            // discarded rest cannot turn into keys.
            if (pasteHasText_)
                pasteStopped_ = true;
        } else if (b == '\t') {
            EmitText(U' ');
        }
        return Step::kDone;
    }
    // DecodeText would queue a space as the kbSpace key, so it is handled here.
    if (b == ' ') {
        pending_.erase(0, 1);
        EmitText(U' ');
        return Step::kDone;
    }
    return DecodeText(settle);
}

void TKeyDecoder::EmitMouse(int code, int x, int y, bool release) {
    // Raises a missing or zero coordinate to cell 0; there is no upper bound, as the screen size
    // is not known here.
    TPoint where{std::max(0, x), std::max(0, y)};
    lastMouse_ = where;
    // The wheel bit is tested first because the low two bits then name a direction: 64 is up, 65
    // down.
    if (code & 64) {
        // Buttons 4 and 5 turn the wheel up and down, 6 and 7 sideways.
        static constexpr std::uint8_t kWheel[4] = {mwUp, mwDown, mwLeft, mwRight};
        TEvent e = MouseEvent(evMouseWheel, where, buttons_);
        e.mouse.wheel = kWheel[code & 3];
        events_.push_back(e);
        return;
    }
    static constexpr std::uint8_t kButton[4] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
    std::uint8_t button = kButton[code & 3];
    // The event carries the buttons tracked from earlier presses, not the one named in the report.
    if (code & 32) {
        events_.push_back(MouseEvent(evMouseMove, where, buttons_));
        return;
    }
    if (release) {
        buttons_ = button ? static_cast<std::uint8_t>(buttons_ & ~button) : 0;
        events_.push_back(MouseEvent(evMouseUp, where, buttons_));
        return;
    }
    if (!button)
        return;
    buttons_ |= button;
    bool twice = false;
    if (button == mbLeftButton) {
        twice = lastClickMs_ >= 0 && where == lastClick_ && now_ - lastClickMs_ <= kDoubleClickMs;
        lastClick_ = where;
        // After a double click the record is cleared, so a third press starts over: presses on one
        // cell at 1000, 1200 and 1300 are single, double, single.
        lastClickMs_ = twice ? -1 : now_;
    }
    events_.push_back(MouseEvent(evMouseDown, where, buttons_, twice));
}

}  // namespace tv
