#pragma once
// The installation tree: the root and its five folders.
//
// The root is the value of KQD. Each folder path is the root, "/" and the
// folder name. Neither the root nor a folder path is ever cut: a path cut
// short would name another place, so a root of any length is used whole
// (one longer than the system allows fails at its first use, 3 path not
// found). Nothing is normalised: a root ending in "/" gives "//" before the
// folder name, letters keep their case, a relative root stays relative.

#include <cstddef>
#include <string>
#include <string_view>

namespace kq {

struct InstallPaths {
    std::string root;      // the installation root
    std::string database;  // root + "/database": sequence files, site files, "rslist"
    std::string options;   // root + "/options": "options", "advopt"
    std::string results;   // root + "/results": result files
    std::string updates;   // root + "/updates": "log.upd"
    std::string utils;     // root + "/utils": unused
};

// Builds the six paths from a root by the rule above. Never fails.
InstallPaths MakeInstallPaths(std::string_view root);

// The installation root as the programs find it:
// - KQD set: its value;
// - KQD unset or empty (DOS has no empty variables): the rest of the last
//   line of the system start-up file
//   (kq::dos::StartupFilePath()) that begins with "SET KQD=";
// - no such line, or no start-up file: "".
// A start-up file that exists but cannot be read fails through
// kq::dos::RuntimeError (5 for a folder or no permission, 100 on a read
// error); a missing one (or a missing system-drive folder) is not an error.
std::string FindInstallRoot();

// MakeInstallPaths(FindInstallRoot()).
InstallPaths LocateInstallation();

}  // namespace kq
