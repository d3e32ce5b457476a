/*
 * Lists the entries of one folder whose names fit a wildcard. The search splits the pattern at its
 * last slash, opens the folder part relative to the given folder, keeps the matching names it can
 * still stat, and sorts the result. A folder that cannot be opened gives an empty list instead of
 * an exception.
 */
#include "dos/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

namespace kq::dos {

namespace {

// '*' matches any run of characters, '?' any one character, everything else
// itself (case counts).
bool GlobMatch(std::string_view name, std::string_view pattern) {
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the latest star takes one more character and matching restarts just
            // after it: "a.b.prt" against "*.prt" fails at 'b' after the first dot, and goes on
            // until the star holds "a.b".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    // Without this shortcut "*.*" would demand a dot and miss a name such as "README".
    if (pattern == "*" || pattern == "*.*")
        return true;
    return GlobMatch(name, pattern);
}

std::vector<DirEntry> FindEntries(const Folder& at, std::string_view pattern) {
    std::string folder = ".";
    std::string_view mask = pattern;
    const std::size_t slash = pattern.find_last_of('/');
    if (slash != std::string_view::npos) {
        // With the slash at position 0 the folder part would be empty, so the root is named
        // outright.
        folder = slash == 0 ? std::string("/") : std::string(pattern.substr(0, slash));
        mask = pattern.substr(slash + 1);
    }

    std::vector<DirEntry> entries;
    // c_str() would end at the NUL and open a different, shorter path.
    if (folder.find('\0') != std::string::npos)
        return entries;
    const int openFd = ::openat(at.Fd(), folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (openFd < 0)
        return entries;
    // On success the stream owns openFd and closedir closes it; only after a failure must it be
    // closed by hand.
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(openFd));
    if (!dir) {
        ::close(openFd);
        return entries;
    }
    const int dirFd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (!MatchesWildcard(name, mask))
            continue;
        struct stat st {};
        // An entry removed since readdir saw it (or a dangling link) is
        // left out: it is no longer there to be opened.
        if (::fstatat(dirFd, entry->d_name, &st, 0) != 0)
            continue;
        DirEntry out;
        out.name = std::string(name);
        out.isFolder = S_ISDIR(st.st_mode);
        out.size = out.isFolder ? 0 : static_cast<std::int64_t>(st.st_size);
        entries.push_back(std::move(out));
    }
    // std::string compares as unsigned bytes: the order is the byte order.
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return entries;
}

}  // namespace kq::dos
