#pragma once
// A back end puts the cell buffer on a screen and delivers input events.
//
// Two exist: the ncursesw terminal back end (backends/terminal_backend.h) and
// the in-memory back end (backends/memory_backend.h) used by the tests.

#include <memory>

#include "tv/screen/cell_buffer.h"
#include "tv/screen/event.h"

namespace tv {

// Command a back end delivers (as evCommand) when the screen size changed;
// the application then resizes its buffer and the desktop follows.
inline constexpr std::uint16_t cmScreenChanged = 61;

class TBackend {
  public:
    virtual ~TBackend() = default;

    // The screen size in cells.
    virtual TPoint Size() const = 0;

    // Shows `screen` (of Size()); only cells that changed since the last
    // Flush need be sent. The cursor is shown at `cursor` when visible.
    virtual void Flush(const TCellBuffer& screen, TPoint cursor, bool cursorVisible) = 0;

    // Waits for the next event, at most timeoutMs milliseconds (-1: until
    // one comes). Returns false when none came in time. An in-memory back
    // end whose script is used up returns false at once.
    virtual bool GetEvent(TEvent& event, int timeoutMs) = 0;

    // Gives the terminal back in its normal state (before a child program or
    // at exit), and takes it again afterwards; after Resume the next Flush
    // sends every cell.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;

    // Sounds the terminal's bell; a back end without one does nothing.
    virtual void Beep() {}

    // What the screen can show: its colours (16, 8, or 0 for none) and
    // whether it has reverse video. The program picks its palette from
    // these when it starts: colour with colours, else black-and-white, else
    // (no reverse video either) monochrome.
    virtual int Colors() const { return 16; }
    virtual bool ReverseVideo() const { return true; }

    // Shows attributes as a monochrome screen does (light background as
    // reverse video, bright as bold, the blue foreground as underline), also
    // where the screen has colours: the program asks for this while its
    // monochrome palette is in use.
    virtual void SetMonochrome(bool monochrome) { (void)monochrome; }
};

}  // namespace tv
