#pragma once
// Result files: choosing one with the file dialog and viewing it, and the
// readme.
//
// The folders named below are the ones each step opens and leaves current
// for the next child program (shell/children/current_folder.h).
//
// ViewResultFile: the results folder is made current and the file dialog
// ("*.res", "Choose result file:") runs; a chosen file's full path is used
// whole (never cut: a path cut at 79 characters would name another file).
// Then the options folder is made current and "advopt" read: with
// OpenInEditor 1, `runEditor` gets the full path (the caller runs the system
// editor on it as one argument and makes the installation root current
// afterwards); otherwise a viewer window over the whole desktop, titled
// "Viewing result file " + the path, shows the file (or "No access to " +
// path + " file"). Cancelling leaves the results folder current.
//
// ViewTextFile: the installation root is made current and `fileToShow`
// (a name there, such as "readme.txt") is shown in a viewer window over the
// whole desktop, titled with the file's name; a file that cannot be opened
// shows "No access to " + name + " file".
//
// Folder changes and "advopt" are checked: a failure ends the program
// through the runtime-error path (kq::dos::RuntimeError).

#include <functional>
#include <string>

#include "shared/install_paths.h"
#include "tv/views/program.h"

namespace kq::shell {

using RunEditor = std::function<void(const std::string& fullPath)>;

void ViewResultFile(tv::TProgram& app, const kq::InstallPaths& paths, const RunEditor& runEditor);

void ViewTextFile(tv::TProgram& app, const kq::InstallPaths& paths, const std::string& fileToShow);

// The window title for a result file.
std::string ResultFileTitle(const std::string& fullPath);

}  // namespace kq::shell
