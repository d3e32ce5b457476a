#include "dos/checked_open.h"

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "dos/runtime_error.h"

namespace kq::dos {

OpenedForReading OpenExistingForReading(std::string_view name) {
    OpenedForReading opened;
    opened.fd = posix::UniqueFd(posix::Open(std::string(name), O_RDONLY));
    if (!opened.fd.Valid())
        ThrowErrno(errno, name, false);
    if (::fstat(opened.fd.Get(), &opened.status) != 0)
        ThrowErrno(errno, name, false);
    if (S_ISDIR(opened.status.st_mode))
        Fail(kAccessDenied, name);
    ::posix_fadvise(opened.fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return opened;
}

}  // namespace kq::dos
