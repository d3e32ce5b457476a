#include "dos/posix_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kq::dos::posix {

UniqueFd::~UniqueFd() {
    Close();
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.Release();
    }
    return *this;
}

int UniqueFd::Close() {
    if (fd_ < 0)
        return 0;
    const int fd = Release();
    // close() is not retried on EINTR: on Linux the descriptor is gone then.
    if (::close(fd) != 0 && errno != EINTR)
        return errno;
    return 0;
}

int Open(const std::string& path, int flags, mode_t mode) {
    return OpenAt(AT_FDCWD, path, flags, mode);
}

int OpenAt(int dirFd, const std::string& path, int flags, mode_t mode) {
    // A name with a NUL byte in it names no file; cut at the NUL it would
    // name another one.
    if (path.find('\0') != std::string::npos) {
        errno = ENOENT;
        return -1;
    }
    int fd;
    do {
        fd = ::openat(dirFd, path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;  // no progress: treat as a device failure
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

ssize_t ReadSome(int fd, void* data, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, data, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

ssize_t PreadFull(int fd, void* data, std::size_t size, off_t offset) {
    char* p = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, p + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace kq::dos::posix
