/*
 * Answers queries about the process's surroundings: variables, arguments, the system folder and
 * the OS release. SetCommandLine fills a list shared with ParamStr, which finds nothing before
 * that call. The system folder is worked out afresh from the environment on each call, and the
 * start-up file's path is built on it.
 */
#include "dos/environment.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace kq::dos {

namespace {

// A function-local static is built on first use, so it is ready whenever a caller first needs it.
std::vector<std::string>& Arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

// A variable that is set but empty counts as unset here.
std::optional<std::string> NonEmpty(std::string_view name) {
    auto value = GetEnv(name);
    if (value && value->empty())
        return std::nullopt;
    return value;
}

std::string HomeFolder() {
    if (auto home = NonEmpty("HOME"))
        return *home;
    // Without HOME the user database decides; the current folder is the last resort.
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return ".";
}

}  // namespace

std::optional<std::string> GetEnv(std::string_view name) {
    // getenv needs a terminating NUL, which a string_view does not promise.
    const std::string key(name);
    const char* value = std::getenv(key.c_str());
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

void SetCommandLine(int argc, char** argv) {
    auto& arguments = Arguments();
    arguments.clear();
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
}

std::string ParamStr(int index) {
    const auto& arguments = Arguments();
    // The sign is tested first, since a negative index cast to size_t would become huge.
    if (index < 0 || static_cast<std::size_t>(index) >= arguments.size())
        return {};
    return arguments[static_cast<std::size_t>(index)];
}

std::string SystemDrive() {
    std::string drive;
    if (auto named = NonEmpty("KQ_SYSTEM_DRIVE")) {
        drive = *named;
    } else if (auto config = NonEmpty("XDG_CONFIG_HOME")) {
        drive = *config + "/kq";
    } else {
        drive = HomeFolder() + "/.config/kq";
    }
    while (drive.size() > 1 && drive.back() == '/') drive.pop_back();
    // Trailing slashes are gone by now, so "/data//" became "/data", but a lone "/" is kept as the
    // root.
    return drive;
}

std::string StartupFilePath() {
    const std::string drive = SystemDrive();
    // The root already ends in its slash; appending as usual would give "//autoexec.bat".
    return drive == "/" ? "/autoexec.bat" : drive + "/autoexec.bat";
}

std::string OsRelease() {
    utsname names{};
    if (::uname(&names) != 0)
        return {};
    return names.release;
}

}  // namespace kq::dos
