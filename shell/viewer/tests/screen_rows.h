#pragma once
// A program on an in-memory screen for the viewer tests, and whole-row
// comparison of what it shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/backends/memory_backend.h"
#include "tv/views/program.h"

namespace kq::shell::testing {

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

// An application whose desktop covers a width x height screen.
struct AppScreen {
    AppScreen(int width, int height) : backend(width, height), app(backend) { app.Init(); }

    // Hands every scripted event to the program, as its loop would.
    void Pump() {
        for (;;) {
            tv::TEvent e;
            app.GetEvent(e);
            if (e.what == tv::evNothing)
                break;
            app.HandleEvent(e);
        }
    }
    Rows Screen() {
        app.FlushScreen();
        return backend.Rows();
    }

    tv::TMemoryBackend backend;
    tv::TApplication app;
};

}  // namespace kq::shell::testing
