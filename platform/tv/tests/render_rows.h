#pragma once
// Shared helpers of the scrolling, help, controls and dialogs tests: a
// program on an in-memory screen that scripted events are handed to as its
// loop would hand them, the rows of any rectangle of the screen as text,
// compared whole (SameRows, from views_rows.h), and temporary folders.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "dos/folders.h"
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

// A fresh folder for a test, named from `name` and the process id so that
// runs side by side never share one; removed with all it holds when the
// object goes, however the test ends.
class TTempFolder {
  public:
    explicit TTempFolder(std::string_view name)
        : path_((std::filesystem::temp_directory_path() /
                 (std::string(name) + "_" + std::to_string(::getpid())))
                    .string()) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// A fresh folder made current for a test (for the file dialogs, which list
// the current folder); the previous folder is made current again and the
// folder removed when the object goes, however the test ends.
class TTempCurrentFolder {
  public:
    explicit TTempCurrentFolder(std::string_view name)
        : saved_(kq::dos::CurrentDir()), folder_(name) {
        kq::dos::ChangeDir(folder_.Path());
    }
    ~TTempCurrentFolder() { kq::dos::ChangeDir(saved_); }
    TTempCurrentFolder(const TTempCurrentFolder&) = delete;
    TTempCurrentFolder& operator=(const TTempCurrentFolder&) = delete;

    const std::string& Path() const { return folder_.Path(); }

  private:
    std::string saved_;  // made current again before the folder is removed
    TTempFolder folder_;
};

}  // namespace tv::testing
