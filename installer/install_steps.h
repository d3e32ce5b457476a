#pragma once
// The installation, once the dialog ended with "Install>>>".
//
// With S the distribution folder and D the installation folder as typed
// (an empty S is the folder the installer was started in):
//   1-2  the progress window goes on the desktop: "Inizialising.....";
//   3-4  a start-up file line beginning "SET KQD" means KQ is installed
//        already: a warning box without buttons, then the end;
//   5    S must hold the file "install", else a warning box, then the end;
//   6    D is entered, or created (one level) when it cannot be;
//   7-13 "Copying new files.....": D/ruziv is created and the files of
//        S/kqgen copied into it; database, options and updates are created
//        in it and the files of S/ruziv/<name> copied into each; utils and
//        results are created empty;
//   15-16 "Updating system.....": "SET KQD=" + D + "/ruziv" is appended to
//        the start-up file in the system-drive folder, D as an absolute
//        path;
//   17-20 the success text, one key press, the restart box, the end.
// Every end returns 1, the installer's exit code. A failing folder or file
// operation of steps 6 to 16 (a missing parent of D, an existing D/ruziv,
// a copy that fails, a start-up file that cannot be written) throws
// kq::dos::RuntimeError; a failure before the start-up file is written
// leaves it untouched.
//
// A relative S or D is taken from the folder the installer was started in,
// every time it is used, however the current folder has changed since, and
// the start-up file line holds D resolved the same way (the folder the
// installer started in, "/", D as typed), so that the root it names is
// found from any folder; an absolute D is written as typed. Neither folder
// is ever cut. An empty D names no folder:
// it can be neither entered nor created, and the run ends at step 6 with
// runtime error 3.

#include <string>

#include "installer/install_dialog.h"
#include "tv/views/program.h"

namespace kq::installer {

// The status texts of the progress window, in order.
inline constexpr const char* kStatusInitialising = "Inizialising.....";
inline constexpr const char* kStatusCopying = "Copying new files.....";
inline constexpr const char* kStatusUpdating = "Updating system.....";
inline constexpr const char* kStatusDone =
    "Installation KQ version 6.01 succeded. Press any key to continue.....";

// The texts of the boxes.
inline constexpr const char* kFoundInstalledText =
    "\x03Install program has found this program installed on your computer";
inline constexpr const char* kBadDistributionText = "\x03Path to \"install.exe\" file is incorrect";
inline constexpr const char* kRestartText =
    "\x03To run KQ Version 6.01 DOS its neccesary to restart the computer";

// The executable the distribution folder must hold.
inline constexpr const char* kInstallerName = "install";

// Runs the installation on the running program `app`; returns the exit
// code, 1.
int RunInstallation(tv::TProgram& app, const FolderTexts& folders);

}  // namespace kq::installer
