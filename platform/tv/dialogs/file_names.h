#pragma once
// The file dialog's folder and name arithmetic, apart from its views: which
// entries a folder shows, how a typed name becomes a full path, and how a
// wildcard with a folder part splits.
//
// Paths use "/" between folders. Folders are absolute paths; "/" is the root.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct TFileListEntry {
    std::string name;  // bare name; ".." for the parent folder
    bool isFolder = false;
    std::int64_t size = 0;  // bytes; 0 for a folder
    friend bool operator==(const TFileListEntry&, const TFileListEntry&) = default;
};

// The entries a file dialog lists for `folder` and `pattern` ("*.res"): the
// files matching the pattern in name order, then ".." (except at the root),
// then every sub-folder in name order, so the user can move through them.
// A folder that cannot be read lists only "..".
std::vector<TFileListEntry> ListFolder(std::string_view folder, std::string_view pattern);

// `name` relative to `folder` ("/" kept once), or `name` itself when it is
// absolute; "." and ".." parts are resolved ("/a/b" + "../c" = "/a/c"; ".."
// of the root is the root). An empty name gives the folder.
std::string JoinPath(std::string_view folder, std::string_view name);

// The folder holding `path` ("/a/b" -> "/a", "/a" -> "/").
std::string ParentFolder(std::string_view path);

// The last part of a path ("/a/b.res" -> "b.res").
std::string_view BaseName(std::string_view path);

// The extension a "*.ext" pattern gives to a name typed without one
// (".ext"), or "" when the pattern gives none ("*", "*.*", "a*").
std::string PatternExtension(std::string_view pattern);

// The full path of a typed name: joined to the folder, and completed with the
// pattern's extension when its last part has no "." at all.
std::string CompleteFileName(std::string_view folder, std::string_view typed,
                             std::string_view pattern);

// True when the text holds a wildcard character ('*' or '?').
bool HasWildcard(std::string_view text);

// Splits "dir/*.prt" into the folder (joined to `current` when relative) and
// the pattern "*.prt"; a bare pattern keeps `current`.
void SplitWildcard(std::string_view current, std::string_view wildcard, std::string& folder,
                   std::string& pattern);

}  // namespace tv
