#pragma once
// Headless screens for the tests of the library and of the programs built on
// it: a program on an in-memory screen that scripted events are handed to as
// its loop would hand them, the rows of any rectangle of the last flushed
// screen as text, and whole-row comparison that prints both pictures as
// plain text when they differ.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tv/backends/memory_backend.h"
#include "tv/views/draw_buffer.h"
#include "tv/views/program.h"

namespace tv::testing {

using Rows = std::vector<std::string>;

inline std::string Picture(const Rows& rows) {
    std::string s;
    for (const auto& r : rows) s += "    \"" + r + "\",\n";
    return s;
}

inline ::testing::AssertionResult SameRows(const Rows& actual, const Rows& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "screen:\n"
                                         << Picture(actual) << "expected:\n"
                                         << Picture(expected);
}

// The columns x0..x1 - 1 of the rows y0..y1 - 1 of the last flushed screen
// (a modal box that has ended still shows there).
inline Rows Shown(const TMemoryBackend& backend, int x0, int y0, int x1, int y1) {
    Rows rows;
    for (int y = y0; y < y1; ++y) {
        std::string row;
        for (int x = x0; x < x1; ++x) AppendUtf8(row, backend.CellAt(x, y).ch);
        rows.push_back(row);
    }
    return rows;
}

// The rows of the last flushed screen inside `r` (screen coordinates).
inline Rows RectRows(const TMemoryBackend& backend, const TRect& r) {
    return Shown(backend, r.a.x, r.a.y, r.b.x, r.b.y);
}

// Hands every scripted event to the program, as its loop would.
inline void Pump(TProgram& app) {
    for (;;) {
        TEvent e;
        app.GetEvent(e);
        if (e.what == evNothing)
            break;
        app.HandleEvent(e);
    }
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
    void Pump() { testing::Pump(app); }
    // Repaints and returns the whole screen.
    Rows Screen() {
        app.FlushScreen();
        return backend.Rows();
    }
    // The columns x0..x1 - 1 of the rows y0..y1 - 1 of the last flushed
    // screen.
    Rows Shown(int x0, int y0, int x1, int y1) const {
        return testing::Shown(backend, x0, y0, x1, y1);
    }

    TMemoryBackend backend;
    App app;
};

}  // namespace tv::testing
