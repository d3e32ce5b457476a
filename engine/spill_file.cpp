/*
 * Bytes appended here go to a temporary file that loses its name at once, and can be read back
 * from any offset while more are added. Append creates the file through Create on its first call
 * and writes at the file's own position; ReadAt passes explicit offsets to pread, so reading never
 * moves the place of the next append. The descriptor has one owner: a move hands it over and
 * leaves -1 behind.
 */
#include "engine/spill_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "dos/runtime_error.h"

namespace kq::engine {

namespace {

std::string TemporaryFolder() {
    const char* dir = std::getenv("TMPDIR");
    if (dir != nullptr && *dir != '\0')
        return dir;
    return "/tmp";
}

}  // namespace

SpillFile::~SpillFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

SpillFile::SpillFile(SpillFile&& other) noexcept : fd_(other.fd_), size_(other.size_) {
    // Without this reset both destructors would close the same descriptor.
    other.fd_ = -1;
    other.size_ = 0;
}

SpillFile& SpillFile::operator=(SpillFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        other.fd_ = -1;
        other.size_ = 0;
    }
    return *this;
}

void SpillFile::Create() {
    std::string name = TemporaryFolder() + "/kq-hits-XXXXXX";
    // mkstemp replaces the six X's in place, so it needs the writable buffer.
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        kq::dos::ThrowErrno(errno, name, true);
    // Nobody else needs the name: the file goes away with its descriptor.
    ::unlink(name.c_str());
    fd_ = fd;
}

void SpillFile::Append(std::span<const std::uint8_t> data) {
    if (fd_ < 0)
        Create();
    const std::uint8_t* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            kq::dos::ThrowErrno(errno, "hit spill file", true);
        }
        // Treated as a failure, since retrying a write of 0 bytes could loop forever.
        if (n == 0)
            kq::dos::Fail(kq::dos::kDiskWriteError, "hit spill file");
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    size_ += data.size();
}

std::size_t SpillFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
    // Covers a read before the first Append, when there is no file yet.
    if (fd_ < 0 || offset >= size_)
        return 0;
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::pread(fd_, buffer.data() + done, buffer.size() - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            kq::dos::Fail(kq::dos::kDiskReadError, "hit spill file");
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace kq::engine
