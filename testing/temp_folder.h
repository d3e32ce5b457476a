#pragma once
// Fresh temporary folders for tests, removed afterwards with everything in
// them, also entries whose permissions a test took away.
//
// TempFolder leaves the process's current folder alone: tests name files by
// their full path (folder / "name") or open them from the folder value
// At(). TestFolder also makes the folder current for its life, for the tests
// of services that take names relative to the current folder (the DOS
// layer's name-only calls, the command-line tools run in the caller's
// folder); the previous current folder is restored afterwards.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "dos/folders.h"

namespace kq::testing {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kq_test_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        ::chmod(path_.c_str(), 0700);
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (!it->is_symlink(ignored))
                ::chmod(it->path().c_str(), 0700);
        }
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The full path of `name` inside the folder.
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }
    // The folder as a value to open files from.
    kq::dos::Folder At() const { return kq::dos::Folder::Open(path_.string()); }

  private:
    std::filesystem::path path_;
};

class TestFolder : public TempFolder {
  public:
    TestFolder() {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(Path());
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }

  private:
    std::filesystem::path previous_;
};

}  // namespace kq::testing
