#pragma once
// Information windows: the about box, the two site list windows and the
// protein info window.
//
// ShowAbout: the box "KQ", "Version 6.01", "Dos Vesion: " + the operating
// system's release, at (20, 6, 60, 17); changes no folder.
// ShowSiteLists: a message box on where the search list lives, then two
// viewer windows: the lines of "rslist" (database folder) at (0, 0, 80, 12)
// and the names of the "*.rs" site files, without folder or extension (long
// names whole), in the directory search's order (sorted by name), at (0, 12, 80, 23) with number 1.
// Leaves the database folder current. ShowProteinInfo: "info.txt" of the installation root in a
// viewer window over the whole desktop, titled "Protein info". Leaves the root current.
//
// A file that cannot be opened shows its "No access to ..." line; a folder
// that cannot be made current, or a read error, ends the program through
// the runtime-error path.

#include <string>

#include "shared/install_paths.h"
#include "tv/views/program.h"

namespace kq::shell {

void ShowAbout(tv::TProgram& app);
void ShowSiteLists(tv::TProgram& app, const kq::InstallPaths& paths);
void ShowProteinInfo(tv::TProgram& app, const kq::InstallPaths& paths);

// The about box's text (its three centred lines).
std::string AboutText();

}  // namespace kq::shell
