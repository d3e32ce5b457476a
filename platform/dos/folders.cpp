/*
 * Opens folders as descriptors and resolves names against them, so a later change of the current
 * folder does not move an opened one. A Folder without a descriptor stands for whatever folder is
 * current at the moment of use. Beside the descriptor travels a textual path, used for error
 * messages and for services that take a path. Opening, creating and entering report failures by
 * throwing, while the existence tests just answer false.
 */
#include "dos/folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "dos/posix_io.h"
#include "dos/runtime_error.h"

namespace kq::dos {

struct Folder::Descriptor {
    posix::UniqueFd fd;
};

namespace {

// For a folder, anything missing on the way is "path not found".
[[noreturn]] void FailFolder(int err, std::string_view path) {
    if (err == ENOENT || err == ENOTDIR)
        Fail(kPathNotFound, path);
    ThrowErrno(err, path, false);
}

// An absolute name replaces the base, as the *at() calls ignore their descriptor for one: "data"
// with "sub" gives "data/sub", with "/tmp" just "/tmp".
std::string Joined(const std::string& base, std::string_view name) {
    if (name.starts_with('/') || base == ".")
        return std::string(name);
    std::string path = base;
    path += '/';
    path += name;
    return path;
}

}  // namespace

Folder::Folder() : path_(".") {}

Folder Folder::Open(std::string_view path) {
    return Open(Folder(), path);
}

Folder Folder::Open(const Folder& at, std::string_view path) {
    const std::string p(path);
    auto descriptor = std::make_shared<Descriptor>();
    // An empty name is no folder (as entering "" fails).
    const int fd =
        p.empty() ? (errno = ENOENT, -1) : posix::OpenAt(at.Fd(), p, O_PATH | O_DIRECTORY);
    if (fd < 0)
        FailFolder(errno, path);
    descriptor->fd = posix::UniqueFd(fd);
    // Entering a folder takes the right to search it; a descriptor opened
    // only to name it does not, so that right is checked here.
    if (::faccessat(fd, ".", X_OK, 0) != 0)
        FailFolder(errno, path);
    Folder folder;
    folder.fd_ = std::move(descriptor);
    folder.path_ = Joined(at.path_, path);
    return folder;
}

int Folder::Fd() const {
    // AT_FDCWD is resolved by the system at each call, so a default Folder follows a later
    // MakeCurrent.
    return fd_ ? fd_->fd.Get() : AT_FDCWD;
}

std::string Folder::FullPath() const {
    if (!fd_)
        return CurrentDir();
    const std::string link = "/proc/self/fd/" + std::to_string(fd_->fd.Get());
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            ThrowErrno(errno, path_, false);
        // readlink cuts a long path without an error, so a result that fills the buffer may be
        // incomplete: 4096 bytes returned means a retry with 8192.
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

std::string Folder::PathOf(std::string_view name) const {
    return Joined(path_, name);
}

void Folder::MakeCurrent() const {
    // Without a descriptor the folder is the current one already.
    if (!fd_)
        return;
    if (::fchdir(fd_->fd.Get()) != 0)
        FailFolder(errno, path_);
}

std::string CurrentDir() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
            return std::string(buffer.data());
        if (errno != ERANGE) {
            const int err = errno;
            // The current folder can have been removed while the process was still in it.
            if (err == ENOENT)
                Fail(kPathNotFound, ".");
            ThrowErrno(err, ".", false);
        }
        buffer.resize(buffer.size() * 2);
    }
}

void MakeDir(const Folder& at, std::string_view path) {
    const std::string p(path);
    if (p.find('\0') == std::string::npos && ::mkdirat(at.Fd(), p.c_str(), 0777) == 0)
        return;
    // A name with a NUL never reached mkdirat, so errno would be left over from some earlier call;
    // it is reported as a missing path instead.
    const int err = p.find('\0') == std::string::npos ? errno : ENOENT;
    if (err == ENOENT || err == ENOTDIR)
        Fail(kPathNotFound, path);
    ThrowErrno(err, path, true);
}

bool FolderExists(const Folder& at, std::string_view path) {
    const std::string p(path);
    struct stat st {};
    return p.find('\0') == std::string::npos && ::fstatat(at.Fd(), p.c_str(), &st, 0) == 0 &&
           S_ISDIR(st.st_mode);
}

bool FileExists(const Folder& at, std::string_view path) {
    const std::string p(path);
    struct stat st {};
    // Anything that exists and is not a folder counts, devices and pipes included; a path that
    // cannot be examined is neither file nor folder.
    return p.find('\0') == std::string::npos && ::fstatat(at.Fd(), p.c_str(), &st, 0) == 0 &&
           !S_ISDIR(st.st_mode);
}

}  // namespace kq::dos
