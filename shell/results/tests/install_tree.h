#pragma once
// A small installation tree in a temporary folder for the window tests, and
// an application on an in-memory screen to open the windows on.

#include <filesystem>
#include <string>
#include <vector>

#include "shared/install_paths.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"
#include "tv/backends/memory_backend.h"
#include "tv/views/draw_buffer.h"
#include "tv/views/program.h"
#include "tv/views/window.h"

namespace kq::shell::testing {

struct InstallTree {
    InstallTree() : paths(kq::MakeInstallPaths(folder.Path().string())) {
        for (const std::string* f :
             {&paths.database, &paths.options, &paths.results, &paths.updates})
            std::filesystem::create_directory(*f);
        Write(paths.options + "/advopt", "0\r\n0\r\n0\r\n0\r\n0\r\n");
    }
    static void Write(const std::string& name, std::string_view bytes) {
        kq::testing::WriteBytes(name, bytes);
    }
    kq::testing::TestFolder folder;
    kq::InstallPaths paths;
};

struct AppScreen {
    AppScreen(int width = 80, int height = 25) : backend(width, height), app(backend) {
        app.Init();
    }
    void Pump() {
        for (;;) {
            tv::TEvent e;
            app.GetEvent(e);
            if (e.what == tv::evNothing)
                break;
            app.HandleEvent(e);
        }
    }
    std::vector<std::string> Screen() {
        app.FlushScreen();
        return backend.Rows();
    }
    // The columns x0..x1 - 1 of the rows y0..y1 - 1 of the last flushed
    // screen (a modal box that has ended still shows there).
    std::vector<std::string> Shown(int x0, int y0, int x1, int y1) const {
        std::vector<std::string> rows;
        for (int y = y0; y < y1; ++y) {
            std::u32string row;
            for (int x = x0; x < x1; ++x) row += backend.CellAt(x, y).ch;
            rows.push_back(tv::EncodeUtf8(row));
        }
        return rows;
    }
    // The desktop's windows, front first.
    std::vector<tv::TWindow*> Windows() {
        std::vector<tv::TWindow*> windows;
        const auto& children = app.desktop->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto* w = dynamic_cast<tv::TWindow*>(*it))
                windows.push_back(w);
        return windows;
    }
    tv::TMemoryBackend backend;
    tv::TApplication app;
};

}  // namespace kq::shell::testing
