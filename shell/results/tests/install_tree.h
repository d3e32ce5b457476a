#pragma once
// A small installation tree in a temporary folder for the window tests, and
// an application on an in-memory screen to open the windows on.

#include <filesystem>
#include <string>
#include <vector>

#include "shared/install_paths.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"
#include "tv/tests/app_screen.h"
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

// An application on an in-memory screen to open the windows on.
struct AppScreen : tv::testing::TAppScreen<> {
    AppScreen(int width = 80, int height = 25) : TAppScreen(width, height) {}
    // The desktop's windows, front first.
    std::vector<tv::TWindow*> Windows() {
        std::vector<tv::TWindow*> windows;
        const auto& children = app.desktop->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto* w = dynamic_cast<tv::TWindow*>(*it))
                windows.push_back(w);
        return windows;
    }
};

}  // namespace kq::shell::testing
