#pragma once
// Folders and the current folder (checked: failures throw RuntimeError).

#include <string>
#include <string_view>

namespace kq::dos {

// Makes `path` the current folder. Missing folder (or a missing folder on
// the way): 3. Not a folder: 3. No permission: 5.
void ChangeDir(std::string_view path);
// The current folder's full path.
std::string CurrentDir();
// Creates one folder. Already there: 5 (as the DOS runtime does). Parent
// missing: 3.
void MakeDir(std::string_view path);
// Unchecked tests.
bool FolderExists(std::string_view path);
bool FileExists(std::string_view path);

}  // namespace kq::dos
