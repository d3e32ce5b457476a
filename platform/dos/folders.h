#pragma once
// Folders as values, and the process's current folder (checked: failures
// throw RuntimeError).
//
// The programs never depend on which folder is current: every file, listing
// and folder is named relative to a Folder, an open directory descriptor
// that names the same folder for as long as it lives. The process's current
// folder is changed only where a person or a child program sees it
// (MakeCurrent), right before a child program starts.

#include <memory>
#include <string>
#include <string_view>

namespace kq::dos {

class Folder {
  public:
    // The process's current folder as it is at each use: relative names
    // resolve as the system resolves them. Never fails.
    Folder();
    static Folder Current() { return Folder(); }
    // Opens the folder `path` (a relative path from `at`) with the checks of
    // entering it: missing, missing on the way or not a folder 3; no right
    // to search it 5. The error names `path` as given.
    static Folder Open(std::string_view path);
    static Folder Open(const Folder& at, std::string_view path);

    // The descriptor for the *at() calls: AT_FDCWD for Current().
    int Fd() const;
    // The path it was opened by ("." for Current()): a relative path from
    // `at` is joined to at's path with "/".
    const std::string& Path() const { return path_; }
    // The folder's full path as the system resolves it (links followed), as
    // CurrentDir() would give it with this folder current.
    std::string FullPath() const;
    // The path of `name` in this folder, for a service that takes a path: an
    // absolute name, or any name in Current(), as it is; else Path() + "/" +
    // name.
    std::string PathOf(std::string_view name) const;

    // Makes this folder the process's current folder, for a child program
    // that starts in it.
    void MakeCurrent() const;

  private:
    struct Descriptor;
    std::shared_ptr<const Descriptor> fd_;  // shared by copies; null for Current()
    std::string path_;
};

// The current folder's full path.
std::string CurrentDir();
// Creates one folder `path` (relative names from `at`). Already there: 5 (as
// the DOS runtime does). Parent missing: 3.
void MakeDir(const Folder& at, std::string_view path);
inline void MakeDir(std::string_view path) {
    MakeDir(Folder(), path);
}
// Unchecked tests, links followed.
bool FolderExists(const Folder& at, std::string_view path);
bool FileExists(const Folder& at, std::string_view path);
inline bool FolderExists(std::string_view path) {
    return FolderExists(Folder(), path);
}
inline bool FileExists(std::string_view path) {
    return FileExists(Folder(), path);
}

}  // namespace kq::dos
