#pragma once
// Low-level helpers shared by the DOS services sources: an owning file
// descriptor and read/write loops that retry on EINTR and on short writes.
// Nothing here throws; callers turn a failure into a RuntimeError.

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace kq::dos::posix {

// Owns one file descriptor; closes it on destruction.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now; returns 0 or the errno of close().
    int Close();

  private:
    int fd_ = -1;
};

// open() retried on EINTR, with O_CLOEXEC added. Returns -1 with errno set
// (ENOENT for a path with a NUL byte in it).
int Open(const std::string& path, int flags, mode_t mode = 0666);
// The same relative to the folder descriptor `dirFd` (AT_FDCWD: the current
// folder), as openat().
int OpenAt(int dirFd, const std::string& path, int flags, mode_t mode = 0666);

// Writes all `size` bytes; returns 0 or the errno of the failing write.
int WriteAll(int fd, const void* data, std::size_t size);

// One read() retried on EINTR; returns bytes read, 0 at the end, -1 with
// errno set.
ssize_t ReadSome(int fd, void* data, std::size_t size);

// Reads until `size` bytes or the end of the file at `offset`; returns bytes
// read or -1 with errno set.
ssize_t PreadFull(int fd, void* data, std::size_t size, off_t offset);

}  // namespace kq::dos::posix
