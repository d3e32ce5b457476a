#pragma once
// Shared helpers of the scrolling, help, controls and dialogs tests: a
// program on an in-memory screen that scripted events are handed to as its
// loop would hand them, and the rows of any rectangle of the screen as
// text, compared whole (SameRows, from views_rows.h).

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tv/backends/memory_backend.h"
#include "tv/views/program.h"
#include "views_rows.h"

namespace tv::testing {

// The rows of the last flushed screen inside `r` (screen coordinates).
inline Rows RectRows(const TMemoryBackend& backend, const TRect& r) {
    Rows rows;
    for (int y = r.a.y; y < r.b.y; ++y) {
        std::string row;
        for (int x = r.a.x; x < r.b.x; ++x) AppendUtf8(row, backend.CellAt(x, y).ch);
        rows.push_back(row);
    }
    return rows;
}

// A program of `App` on a width x height screen, built and ready.
template <class App = TApplication>
class TAppScreen {
  public:
    TAppScreen(int width, int height) : backend(width, height), app(backend) { app.Init(); }

    // Hands each key straight to the program.
    void Keys(std::initializer_list<std::uint16_t> keys) {
        for (auto key : keys) {
            TEvent e = KeyEvent(key, key == kbSpace ? U' ' : 0);
            app.HandleEvent(e);
        }
    }
    // Hands every scripted event to the program, as its loop would.
    void Pump() {
        for (;;) {
            TEvent e;
            app.GetEvent(e);
            if (e.what == evNothing)
                break;
            app.HandleEvent(e);
        }
    }
    // Repaints and returns the whole screen.
    Rows Screen() {
        app.FlushScreen();
        return backend.Rows();
    }

    TMemoryBackend backend;
    App app;
};

}  // namespace tv::testing
