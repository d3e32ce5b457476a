#pragma once
// Shared helpers of the scrolling, help, controls and dialogs tests: a
// program on an in-memory screen, the rows of any rectangle of the screen as
// text, compared whole (all from app_screen.h), and temporary folders.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app_screen.h"
#include "dos/folders.h"
#include "views_rows.h"

namespace tv::testing {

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

}  // namespace tv::testing
