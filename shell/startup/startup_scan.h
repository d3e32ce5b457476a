#pragma once
// The start-up scan and the install information box.
//
// The scan runs before the windowed screen exists: it builds the folder
// paths from KQD (shared/install_paths.h), opens the updates folder and
// reads "log.upd" (line 1 the version text, then records of three lines, of
// which the last is kept; a record cut short by the end of the file has
// empty lines), then opens the database folder (left current for the next
// child, shell/children/current_folder.h) and counts its
// "*.prt" and "*.rs" entries, whatever they are (folders too). Lines are
// read up to 255 characters. The values are kept for the whole run. Opening
// folders and reading the log are checked: a failure throws
// kq::dos::RuntimeError (a missing updates folder 3, a missing log 2).
//
// The install information box (at start-up and for command 209) shows the
// values in a MessageBoxRect at (20, 3, 60, 20), an information box with
// one OK button, every line centred.

#include <array>
#include <cstdint>
#include <string>

#include "shared/install_paths.h"

namespace kq::shell {

struct StartupInfo {
    kq::InstallPaths paths;
    std::string version;                    // line 1 of "log.upd"
    std::array<std::string, 3> lastUpdate;  // the last record's three lines
    std::int32_t sequenceFiles = 0;         // "*.prt" entries of the database folder
    std::int32_t siteFiles = 0;             // "*.rs" entries of the database folder
};

// The scan for the installation found from KQD (kq::LocateInstallation).
StartupInfo RunStartupScan();
// The scan for given paths.
StartupInfo RunStartupScan(const kq::InstallPaths& paths);

// The box's text: seven centred lines joined by line breaks, cut at 255
// characters.
std::string InstallInfoText(const StartupInfo& info);

// Shows the box on the running program and waits for it to close.
void ShowInstallInfo(const StartupInfo& info);

}  // namespace kq::shell
