#pragma once
// For the window tests: the installation tree (testing/install_tree.h), an
// application on an in-memory screen to open the windows on, and the folder
// the front end leaves current for its next child.

#include <string>
#include <vector>

#include "shell/children/current_folder.h"
#include "testing/install_tree.h"
#include "tv/tests/app_screen.h"
#include "tv/views/window.h"

namespace kq::shell::testing {

using kq::testing::InstallTree;

// The folder the last command left current (the next child starts there).
inline std::string CurrentFolder() {
    return FolderLeftCurrent().Path();
}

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
