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

#include "dos/folders.h"

namespace kq {

struct InstallPaths {
    std::string root;      // the installation root
    std::string database;  // root + "/database": sequence files, site files, "rslist"
    std::string options;   // root + "/options": "options", "advopt"
    std::string results;   // root + "/results": result files
    std::string updates;   // root + "/updates": "log.upd"
    std::string utils;     // root + "/utils": unused

    // The folders as values, each opened where a program enters it, with
    // the checks of entering it (missing, or not a folder: 3, path not
    // found, naming the path; no right to search it: 5). A value is opened
    // anew at each step rather than kept for the program's life, so a folder
    // removed and made again meanwhile is the new one, as its path names.
    kq::dos::Folder Root() const { return kq::dos::Folder::Open(root); }
    kq::dos::Folder Database() const { return kq::dos::Folder::Open(database); }
    kq::dos::Folder Options() const { return kq::dos::Folder::Open(options); }
    kq::dos::Folder Results() const { return kq::dos::Folder::Open(results); }
    kq::dos::Folder Updates() const { return kq::dos::Folder::Open(updates); }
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
