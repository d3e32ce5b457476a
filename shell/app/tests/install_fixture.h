#pragma once
// For the front end's tests: the installation tree (testing/install_tree.h),
// an application on an in-memory screen, whole-row comparison, and the
// folder the front end leaves current for its next child.

#include <string>

#include "shell/children/current_folder.h"
#include "testing/install_tree.h"
#include "tv/tests/app_screen.h"

namespace kq::shell::testing {

using kq::testing::InstallTree;
using tv::testing::Picture;
using tv::testing::Pump;
using tv::testing::Rows;
using tv::testing::SameRows;
using tv::testing::Shown;

// The folder the last command left current (the next child starts there).
inline std::string CurrentFolder() {
    return FolderLeftCurrent().Path();
}

}  // namespace kq::shell::testing
