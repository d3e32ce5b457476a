#pragma once
// The in-memory back end: a screen of a chosen size that keeps the last
// flushed picture, and a script of events handed out one by one.
//
// Tests push events (keys, text, Alt letters, mouse, resizes), run the
// program or a view modally, and read the screen back as rows of UTF-8 text
// and rows of attributes. GetEvent returns false at once when the script is
// used up, so a program driven by a finished script sees an idle queue and
// never blocks.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "tv/screen/backend.h"

namespace tv {

class TMemoryBackend : public TBackend {
  public:
    // A screen of width x height cells, blank in attribute 0x07.
    explicit TMemoryBackend(int width = 80, int height = 25);

    // --- TBackend ---
    TPoint Size() const override { return size_; }
    // Copies `screen` (cells outside the screen size are dropped, missing
    // ones stay blank) and counts the flush.
    void Flush(const TCellBuffer& screen, TPoint cursor, bool cursorVisible) override;
    // Pops the next scripted event; false at once when none is left (the
    // timeout is never waited). A scripted resize takes effect here: Size()
    // changes and the event delivered is evCommand cmScreenChanged.
    bool GetEvent(TEvent& event, int timeoutMs) override;
    void Suspend() override;
    void Resume() override;
    void Beep() override { ++beeps_; }
    int Colors() const override { return colors_; }
    bool ReverseVideo() const override { return reverseVideo_; }
    void SetMonochrome(bool monochrome) override { monochrome_ = monochrome; }

    // What the screen claims to show (default 16 colours, reverse video);
    // set before the program is built.
    void SetDisplay(int colors, bool reverseVideo) {
        colors_ = colors;
        reverseVideo_ = reverseVideo;
    }
    // Whether the program last asked for monochrome showing.
    bool Monochrome() const { return monochrome_; }

    // --- The script ---
    // Any event, delivered as it is.
    void Push(const TEvent& event);
    // A key by code (kbEnter, kbF10, ...), with its character if any. The
    // character of the plain keys (Enter, Esc, Tab, Backspace, Space) is
    // filled in from the low byte when none is given, and so is the shift
    // state the terminal back end reports with the code (kbShift for
    // Shift-Tab, kbCtrlShift for Ctrl keys, kbAltShift for Alt keys).
    void PushKey(std::uint16_t keyCode, char32_t ch = 0, std::uint16_t shift = 0);
    // Typed UTF-8 text, decoded by the terminal back end's own key decoder
    // (terminal_keys.h) as if the terminal had sent it at once and nothing
    // after it: one character event per character, CR and LF as kbEnter,
    // Tab as kbTab, BS and DEL as kbBack, a lone ESC as kbEsc, space as
    // kbSpace, other control bytes 1..26 as Ctrl + letter; bytes that make
    // no character are dropped, as the terminal drops them.
    void PushText(std::string_view utf8);
    // Text pasted into the terminal: the same decoder's bracketed paste,
    // evPaste events, line ends before any text skipped, stopping at the
    // first line end after text, Tab as a space, other control characters
    // dropped.
    void PushPaste(std::string_view utf8);
    // Alt+letter or Alt+digit ('x' gives kbAltX); anything else is ignored.
    void PushAlt(char letter);
    // Mouse events at a screen point.
    void PushMouseDown(TPoint where, std::uint8_t buttons = mbLeftButton, bool doubleClick = false);
    void PushMouseUp(TPoint where, std::uint8_t buttons = 0);
    void PushMouseMove(TPoint where, std::uint8_t buttons = mbLeftButton);
    // A press and a release at the same point.
    void PushClick(TPoint where, std::uint8_t buttons = mbLeftButton);
    // A wheel turn (mwUp, mwDown, mwLeft or mwRight) at a point.
    void PushWheel(TPoint where, std::uint8_t direction);
    // A resize of the screen to width x height, delivered in script order
    // as evCommand cmScreenChanged.
    void PushResize(int width, int height);
    // A command event (for example cmQuit) in script order.
    void PushCommand(std::uint16_t command);

    // Events not yet handed out.
    std::size_t Pending() const { return script_.size(); }
    void ClearScript() { script_.clear(); }

    // --- What was shown ---
    // The last flushed screen (blank before the first flush).
    const TCellBuffer& Screen() const { return screen_; }
    // Row y of the last flushed screen as UTF-8 text / two hex digits a cell.
    std::string Row(int y) const { return screen_.RowText(y); }
    std::string AttrRow(int y) const { return screen_.RowAttrs(y); }
    // Every row, top to bottom.
    std::vector<std::string> Rows() const;
    std::vector<std::string> AttrRows() const;
    // Rows joined with '\n' (handy for failure messages).
    std::string Dump() const;
    // The character and attribute of one cell of the last flush.
    TCell CellAt(int x, int y) const { return screen_.At(x, y); }

    TPoint Cursor() const { return cursor_; }
    bool CursorVisible() const { return cursorVisible_; }

    // --- Counters ---
    int Flushes() const { return flushes_; }
    int Suspends() const { return suspends_; }
    int Resumes() const { return resumes_; }
    int Beeps() const { return beeps_; }
    bool Suspended() const { return suspended_; }
    // Events handed out by GetEvent so far.
    int EventsDelivered() const { return delivered_; }

  private:
    struct Scripted {
        TEvent event;
        bool resize = false;
        TPoint newSize;
    };

    TPoint size_;
    TCellBuffer screen_;
    TPoint cursor_;
    bool cursorVisible_ = false;
    std::deque<Scripted> script_;
    int flushes_ = 0;
    int suspends_ = 0;
    int resumes_ = 0;
    int beeps_ = 0;
    int delivered_ = 0;
    bool suspended_ = false;
    int colors_ = 16;
    bool reverseVideo_ = true;
    bool monochrome_ = false;
};

}  // namespace tv
