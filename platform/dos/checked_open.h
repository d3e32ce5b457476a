#pragma once
// Opening an existing file for reading, checked: the one sequence the text
// files, the record files and fasta2prt share.

#include <sys/stat.h>

#include <string_view>

#include "dos/posix_io.h"

namespace kq::dos {

struct OpenedForReading {
    posix::UniqueFd fd;
    struct stat status {};  // of the open file
};

// Opens `name` read-only and tells the system it will be read in order.
// Failures throw RuntimeError: missing 2, missing folder 3, no permission or
// a folder 5 (a folder opens on POSIX, but is not a file to DOS).
OpenedForReading OpenExistingForReading(std::string_view name);

}  // namespace kq::dos
