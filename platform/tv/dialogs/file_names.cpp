/*
 * Works out absolute paths from a folder and a typed name by text alone; only ListFolder reads the
 * disk. JoinPath resolves "." and "..", and ParentFolder, CompleteFileName and SplitWildcard build
 * on it, so the folders they give are already resolved. Nothing is kept between calls.
 */
#include "tv/dialogs/file_names.h"

#include <algorithm>

#include "dos/directory_search.h"

namespace tv {

// The pattern limits only the files. Folders come from a second search with "*", so they stay
// reachable under "*.res".
std::vector<TFileListEntry> ListFolder(std::string_view folder, std::string_view pattern) {
    std::vector<TFileListEntry> out;
    const std::string base = folder == "/" ? std::string("/") : std::string(folder) + "/";
    for (const auto& e : kq::dos::FindEntries(base + std::string(pattern)))
        if (!e.isFolder)
            out.push_back({e.name, false, e.size});
    if (folder != "/")
        out.push_back({"..", true});
    for (const auto& e : kq::dos::FindEntries(base + "*"))
        if (e.isFolder)
            out.push_back({e.name, true, 0});
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string whole;
    if (!name.empty() && name.front() == '/') {
        whole = name;
    } else {
        whole = folder;
        whole += '/';
        whole += name;
    }
    std::vector<std::string> parts;
    std::size_t i = 0;
    // A doubled or trailing "/" gives an empty part, which is skipped. After the last part `i` is
    // size() + 1, which ends the loop.
    while (i <= whole.size()) {
        std::size_t j = whole.find('/', i);
        if (j == std::string::npos)
            j = whole.size();
        std::string part = whole.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out.empty() ? std::string("/") : out;
}

std::string ParentFolder(std::string_view path) {
    return JoinPath(path, "..");
}

// The result is a view into `path` and must not outlive that text. A path ending with "/" gives an
// empty name.
std::string_view BaseName(std::string_view path) {
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string PatternExtension(std::string_view pattern) {
    pattern = BaseName(pattern);
    // "*." alone is too short, as it would add a bare dot; "*.r" gives ".r".
    if (pattern.size() < 3 || pattern.substr(0, 2) != "*.")
        return {};
    auto ext = pattern.substr(1);
    if (ext.find_first_of("*?") != std::string_view::npos)
        return {};
    return std::string(ext);
}

std::string CompleteFileName(std::string_view folder, std::string_view typed,
                             std::string_view pattern) {
    std::string path = JoinPath(folder, typed);
    auto base = BaseName(path);
    // `base` looks into `path`, so it must not be read after the append, which may move the text.
    if (!base.empty() && base.find('.') == std::string_view::npos)
        path += PatternExtension(pattern);
    return path;
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

void SplitWildcard(std::string_view current, std::string_view wildcard, std::string& folder,
                   std::string& pattern) {
    auto slash = wildcard.rfind('/');
    if (slash == std::string_view::npos) {
        folder = JoinPath(current, "");
        pattern = wildcard;
    } else {
        folder = JoinPath(current, wildcard.substr(0, slash + 1));
        pattern = wildcard.substr(slash + 1);
    }
    if (pattern.empty())
        pattern = "*";
}

}  // namespace tv
