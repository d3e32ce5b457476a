#pragma once
// The directory search: entries of a folder matching a "*.ext" wildcard.
//
// "*.ext" matches every entry whose name ends in ".ext" exactly (case
// counts): files, folders and hidden entries, never "." or "..". "*" or
// "*.*" matches every entry. Entries come sorted by name in byte order; a
// folder's size is 0. A pattern with a folder part ("dir/*.prt") searches
// that folder (a relative one from `at`, by default the current folder).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/folders.h"

namespace kq::dos {

struct DirEntry {
    std::string name;       // bare name, as stored
    std::int64_t size = 0;  // bytes; 0 for a folder
    bool isFolder = false;
};

// An unreadable or missing folder gives an empty list (the DOS search simply
// finds nothing).
std::vector<DirEntry> FindEntries(const Folder& at, std::string_view pattern);
inline std::vector<DirEntry> FindEntries(std::string_view pattern) {
    return FindEntries(Folder(), pattern);
}

// True when `name` matches `pattern` by the rule above.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

}  // namespace kq::dos
