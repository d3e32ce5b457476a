#include "dos/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "dos/runtime_error.h"

namespace kq::dos {

namespace {

constexpr const char* kNullDevice = "/dev/null";

bool IsOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

}  // namespace

void EnsureStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (IsOpen(fd))
            continue;
        // The descriptors below `fd` are open, so the lowest free one is
        // `fd` itself. Not close-on-exec: a child program gets it as its own
        // standard descriptor.
        int got;
        do {
            got = ::open(kNullDevice, fd == 0 ? O_RDONLY : O_WRONLY);
        } while (got < 0 && errno == EINTR);
        if (got < 0)
            ThrowErrno(errno, kNullDevice, false);
        if (got != fd) {
            const int moved = ::dup2(got, fd);
            const int err = errno;
            ::close(got);
            if (moved < 0)
                ThrowErrno(err, kNullDevice, false);
        }
    }
}

}  // namespace kq::dos
