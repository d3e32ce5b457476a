#pragma once
// The system start-up file ("autoexec.bat" in the folder that stands for
// the system drive): the installer reads it for an existing installation
// and appends the line that sets KQD.
//
// A missing start-up file (or a missing system-drive folder) counts as an
// empty one; appending creates it, and the folders on its way. A start-up
// file that exists but cannot be read or written fails through
// kq::dos::RuntimeError (5 no permission or a folder, 100 a read error,
// 101 a write error) and is left as it was, also when a disk fills up in
// the middle of the line (a start-up file that was missing stays missing).

#include <string>
#include <string_view>

namespace kq::installer {

// The start-up file's bare name in the system-drive folder.
inline constexpr std::string_view kStartupFileName = "autoexec.bat";

// "SET KQD=" + installation folder + "/ruziv", the folder as given.
std::string InstallationLine(std::string_view installationFolder);

// True when a line of the file at `path` begins with exactly the seven
// characters "SET KQD" (same case, nothing before them; whatever follows
// them). The search stops at the first such line.
bool HasInstallationLine(std::string_view path);

// Makes `driveFolder` current (creating it and the folders on its way when
// missing) and appends `line` with a line end to the start-up file there:
// created when missing; otherwise the file is first cut at an end-of-file
// mark among its last 128 bytes, and a last line without a line end gets
// one, so the new line never runs into it.
void AppendStartupLine(std::string_view driveFolder, std::string_view line);

}  // namespace kq::installer
