#include "tv/help/dos_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tv {

namespace {
// Closes the descriptor however the reading ends.
class TFd {
  public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};
}  // namespace

TDosStream::TDosStream(std::string_view name, std::uint16_t mode) : name_(name) {
    if (mode != stOpenRead) {
        status = stInitError;
        return;
    }
    // Opened without waiting (a pipe with no writer, a terminal, a device
    // would otherwise block here), then only a regular file is read: any
    // other kind of file is as unreadable as a missing one.
    TFd fd(::open(name_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        status = stError;
        return;
    }
    // Read in blocks up to one past the limit, so that a file growing while
    // it is read cannot flood us.
    char block[65536];
    bool failed = false;
    while (contents_.size() <= kMaxSize) {
        const ssize_t got = ::read(fd.Get(), block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        contents_.append(block, static_cast<std::size_t>(got));
    }
    if (failed || contents_.size() > kMaxSize) {
        status = stError;
        contents_.clear();
    }
}

}  // namespace tv
