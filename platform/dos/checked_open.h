#pragma once
// The checks the kinds of file share: opening an existing file for reading
// (text files, record files, fasta2prt) and using a file that is not open.

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "dos/folders.h"
#include "dos/posix_io.h"
#include "dos/runtime_error.h"

namespace kq::dos {

struct OpenedForReading {
    posix::UniqueFd fd;
    struct stat status {};  // of the open file
};

// Opens `name` (relative names from `at`) read-only and tells the system it will be read in order.
// Failures throw RuntimeError: missing 2, missing folder 3, no permission or
// a folder 5 (a folder opens on POSIX, but is not a file to DOS). Pipes and
// devices are opened as they are (a FIFO waits for its writer).
OpenedForReading OpenExistingForReading(const Folder& at, std::string_view name);
inline OpenedForReading OpenExistingForReading(std::string_view name) {
    return OpenExistingForReading(Folder(), name);
}

// The same for a file that must be a regular file (every file the programs
// read by name: sequence, site list, site and options files). Anything else
// (a folder, a named pipe, a socket, a device) is refused with 5 and a
// reason that says what it is ("access denied (a named pipe, not a regular
// file)"), without blocking and without reading it: the name is looked at
// before it is opened, opened without waiting, and looked at again.
OpenedForReading OpenRegularFileForReading(const Folder& at, std::string_view name);
inline OpenedForReading OpenRegularFileForReading(std::string_view name) {
    return OpenRegularFileForReading(Folder(), name);
}

// What a file of mode `mode` is, for reports: "a folder", "a named pipe",
// "a socket", "a character device", "a block device", "a symbolic link",
// "a regular file" or "an unknown kind of file".
std::string_view FileKindOf(mode_t mode);

// A closed or never opened file fails as the runtime's "file not open" (103).
// `impl` points to a file's state with `fd` and `name`, or is null.
template <class ImplPtr>
void RequireOpen(const ImplPtr& impl) {
    if (!impl || !impl->fd.Valid())
        Fail(kFileNotOpen, impl ? impl->name : std::string());
}

}  // namespace kq::dos
