#pragma once
// Environment variables, the command line and the system's identity.

#include <optional>
#include <string>
#include <string_view>

namespace kq::dos {

// The variable's value, nullopt when unset.
std::optional<std::string> GetEnv(std::string_view name);

// Keeps argc/argv for ParamStr; call once from main.
void SetCommandLine(int argc, char** argv);
// Argument `index` (1 = the first after the program name), "" when absent.
std::string ParamStr(int index);

// The folder that stands for the system drive "C:\": KQ_SYSTEM_DRIVE, else
// "$XDG_CONFIG_HOME/kq", else "$HOME/.config/kq". No trailing "/".
std::string SystemDrive();
// The system start-up file: SystemDrive() + "/autoexec.bat".
std::string StartupFilePath();

// The operating system's release as uname reports it ("6.1.0-18-amd64").
std::string OsRelease();

}  // namespace kq::dos
