/*
 * Wraps the POSIX folder calls, turning failures of the checked ones into runtime errors, while
 * the two existence tests just answer false.
 */
#include "dos/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "dos/runtime_error.h"

namespace kq::dos {

void ChangeDir(std::string_view path) {
    const std::string p(path);
    if (::chdir(p.c_str()) == 0)
        return;
    // Copied at once, because later library calls may overwrite errno.
    const int err = errno;
    // For a folder, anything missing on the way is "path not found".
    if (err == ENOENT || err == ENOTDIR)
        Fail(kPathNotFound, path);
    ThrowErrno(err, path, false);
}

std::string CurrentDir() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
            return std::string(buffer.data());
        if (errno != ERANGE) {
            const int err = errno;
            // getcwd reports ENOENT when the current folder has been removed.
            if (err == ENOENT)
                Fail(kPathNotFound, ".");
            ThrowErrno(err, ".", false);
        }
        // ERANGE means the path did not fit, so the buffer doubles, 4096 to 8192 and so on, until
        // it does.
        buffer.resize(buffer.size() * 2);
    }
}

void MakeDir(std::string_view path) {
    const std::string p(path);
    // The process's umask takes bits away from 0777.
    if (::mkdir(p.c_str(), 0777) == 0)
        return;
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR)
        Fail(kPathNotFound, path);
    ThrowErrno(err, path, true);
}

bool FolderExists(std::string_view path) {
    const std::string p(path);
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(std::string_view path) {
    const std::string p(path);
    struct stat st {};
    // Whatever exists and is not a folder counts, devices and pipes included. stat follows links,
    // so a dangling link gives false.
    return ::stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace kq::dos
