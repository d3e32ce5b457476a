#include "dos/checked_open.h"

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "dos/runtime_error.h"

namespace kq::dos {

namespace {

[[noreturn]] void FailNotRegular(std::string_view name, mode_t mode) {
    throw RuntimeError(kAccessDenied,
                       std::string(ErrorReason(kAccessDenied)) + " (" +
                           std::string(FileKindOf(mode)) + ", not a regular file)",
                       std::string(name));
}

}  // namespace

std::string_view FileKindOf(mode_t mode) {
    if (S_ISREG(mode))
        return "a regular file";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "an unknown kind of file";
}

OpenedForReading OpenExistingForReading(const Folder& at, std::string_view name) {
    OpenedForReading opened;
    opened.fd = posix::UniqueFd(posix::OpenAt(at.Fd(), std::string(name), O_RDONLY));
    if (!opened.fd.Valid())
        ThrowErrnoAt(at.Fd(), errno, name, false);
    if (::fstat(opened.fd.Get(), &opened.status) != 0)
        ThrowErrno(errno, name, false);
    if (S_ISDIR(opened.status.st_mode))
        Fail(kAccessDenied, name);
    ::posix_fadvise(opened.fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return opened;
}

OpenedForReading OpenRegularFileForReading(const Folder& at, std::string_view name) {
    const std::string path(name);
    // A device is never opened (opening some has effects of its own), and a
    // socket cannot be: both are refused from the name alone. A missing or
    // unreachable name is left to open(), which tells which it is.
    struct stat before {};
    if (path.find('\0') == std::string::npos && ::fstatat(at.Fd(), path.c_str(), &before, 0) == 0 &&
        !S_ISREG(before.st_mode))
        FailNotRegular(name, before.st_mode);
    // Without waiting: a FIFO put there since the look above opens at once
    // instead of waiting for a writer, and is refused below.
    OpenedForReading opened;
    opened.fd = posix::UniqueFd(posix::OpenAt(at.Fd(), path, O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (!opened.fd.Valid())
        ThrowErrnoAt(at.Fd(), errno, name, false);
    if (::fstat(opened.fd.Get(), &opened.status) != 0)
        ThrowErrno(errno, name, false);
    if (!S_ISREG(opened.status.st_mode))
        FailNotRegular(name, opened.status.st_mode);
    // Reads of a regular file never wait; the flag goes all the same.
    const int flags = ::fcntl(opened.fd.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(opened.fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    ::posix_fadvise(opened.fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return opened;
}

}  // namespace kq::dos
