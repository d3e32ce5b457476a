#pragma once
// The terminal back end: puts the cell buffer on the real terminal through
// ncursesw and reads keys and the mouse from it.
//
// - The terminal type must address the cursor: an unknown type, and one
//   without cursor addressing (TERM=dumb), are refused before anything is
//   drawn.
// - The screen is the terminal's real size; a resize (SIGWINCH) arrives as
//   evCommand cmScreenChanged and Size() gives the new size.
// - 16 colours where the terminal has them (8 plus bold otherwise, reverse,
//   bold and underline on a monochrome one, and on any terminal while the
//   program asks for monochrome showing); a terminal without reverse video
//   shows a light background in its standout mode (else underlined). Frames
//   and shadows as UTF-8 line drawing (ASCII stand-ins when the locale is
//   not UTF-8). NO_COLOR set (to any value): no colours, so the program
//   takes its black-and-white palette.
// - Input bytes are decoded by TKeyDecoder: function and cursor keys, Alt
//   keys as an Escape prefix within a short delay (ESCDELAY in the
//   environment, 0..1000 ms, else 40 ms; Escape alone still arrives as
//   kbEsc), Shift-Tab, mouse presses, drags and the wheel (xterm button-event
//   tracking with SGR reports). While the program holds the screen, xterm
//   is asked to send Alt + key as an Escape prefix (its modes 1036 and 1039,
//   saved before and put back after, also while a child program runs), not
//   as the 8-bit meta form no menu takes.
// - Ctrl-C, Ctrl-S, Ctrl-Q and Ctrl-Z arrive as keys (the terminal is raw).
// - GetEvent(-1) blocks in poll(): an idle program uses no CPU. Input is
//   read only as far as the next event needs, so keys typed ahead of a
//   child program stay in the terminal for the child.
// - Flush sends only the cells that changed since the last Flush.
// - Bracketed paste is on while the program has the terminal: a paste
//   arrives as evPaste text (see terminal_keys.h), never as keys.
// - The terminal is always given back in its normal state (modes, cursor,
//   colours, main screen, mouse reporting, bracketed paste and the Alt
//   modes off; the alternate screen is cleared before it is left, so a
//   terminal that grew meanwhile keeps none of its rows; where the terminal
//   has no alternate screen, for example a vt100, the screen is cleared):
//   by the destructor, by Suspend, at exit(), on std::terminate, and on
//   every signal that ends a process by default (kq::dos::EndingSignals:
//   SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGXFSZ, SIGUSR1,
//   the real-time signals, ...), each unless the program started with it
//   ignored (restored, the files held by kq::dos::RemovedIfEndedBySignal
//   removed, then the signal is raised again with its default action).
//   While suspended (a
//   child program owns the terminal) SIGINT is left to the child. A stop
//   from outside (SIGTSTP) gives the terminal back too; when continued the
//   program takes it again (the cursor hidden again where it was hidden) and
//   cmScreenChanged asks for a full repaint.
// - Input that ends (the terminal went away) is handled as a hang-up.
//
// One terminal back end exists at a time.

#include <memory>

#include "tv/backends/terminal_keys.h"
#include "tv/screen/backend.h"

namespace tv {

class TTerminalBackend : public TBackend {
  public:
    struct Options {
        int escDelayMs = -1;  // -1: ESCDELAY from the environment, else 40
        bool mouse = true;
    };

    // Takes the terminal on standard input and output. Throws
    // std::runtime_error when they are not a terminal, the terminal type is
    // unknown ("unknown terminal type") or cannot address the cursor ("the
    // terminal "dumb" cannot address the cursor"), or another terminal back
    // end exists.
    TTerminalBackend();
    explicit TTerminalBackend(Options options);
    ~TTerminalBackend() override;

    TTerminalBackend(const TTerminalBackend&) = delete;
    TTerminalBackend& operator=(const TTerminalBackend&) = delete;

    TPoint Size() const override;
    void Flush(const TCellBuffer& screen, TPoint cursor, bool cursorVisible) override;
    bool GetEvent(TEvent& event, int timeoutMs) override;
    void Suspend() override;
    void Resume() override;
    void Beep() override;

    // Colours the terminal shows (16, 8 or 0), whether it has reverse video,
    // and whether it speaks UTF-8.
    int Colors() const override;
    bool ReverseVideo() const override;
    void SetMonochrome(bool monochrome) override;
    bool Utf8() const;

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace tv
