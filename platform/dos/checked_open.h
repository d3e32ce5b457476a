#pragma once
// The checks the kinds of file share: opening an existing file for reading
// (text files, record files, fasta2prt) and using a file that is not open.

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "dos/posix_io.h"
#include "dos/runtime_error.h"

namespace kq::dos {

struct OpenedForReading {
    posix::UniqueFd fd;
    struct stat status {};  // of the open file
};

// Opens `name` read-only and tells the system it will be read in order.
// Failures throw RuntimeError: missing 2, missing folder 3, no permission or
// a folder 5 (a folder opens on POSIX, but is not a file to DOS).
OpenedForReading OpenExistingForReading(std::string_view name);

// A closed or never opened file fails as the runtime's "file not open" (103).
// `impl` points to a file's state with `fd` and `name`, or is null.
template <class ImplPtr>
void RequireOpen(const ImplPtr& impl) {
    if (!impl || !impl->fd.Valid())
        Fail(kFileNotOpen, impl ? impl->name : std::string());
}

}  // namespace kq::dos
