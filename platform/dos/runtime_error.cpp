#include "dos/runtime_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "dos/console.h"

namespace kq::dos {

RuntimeError::RuntimeError(int number, std::string reason, std::string name)
    : std::runtime_error("Runtime error " + std::to_string(number)),
      number_(number),
      reason_(std::move(reason)),
      name_(std::move(name)) {}

std::string RuntimeError::Report() const {
    std::string out = "Runtime error " + std::to_string(number_);
    if (!reason_.empty())
        out += ": " + reason_;
    if (!name_.empty())
        out += ": " + name_;
    return out;
}

std::string_view ErrorReason(int number) {
    switch (number) {
        case kFileNotFound:
            return "file not found";
        case kPathNotFound:
            return "path not found";
        case kTooManyOpenFiles:
            return "too many open files";
        case kAccessDenied:
            return "access denied";
        case kDiskReadError:
            return "disk read error";
        case kDiskWriteError:
            return "disk write error";
        case kFileNotOpen:
            return "file not open";
        case kFileNotOpenForInput:
            return "file not open for input";
        case kFileNotOpenForOutput:
            return "file not open for output";
        case kInvalidNumericFormat:
            return "invalid numeric format";
        case kDeviceWriteFault:
            return "device write fault";
        default:
            return "error";
    }
}

namespace {

// A missing entry is "file not found" when the folder that should hold it
// exists, and "path not found" when a folder on the way is missing.
bool ParentFolderExists(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    if (slash == std::string_view::npos)
        return true;  // the current folder
    if (slash == 0)
        return true;  // the root
    const std::string parent(name.substr(0, slash));
    struct stat st {};
    return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int NumberForErrno(int err, std::string_view name, bool writing) {
    switch (err) {
        case ENOENT:
            return ParentFolderExists(name) ? kFileNotFound : kPathNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kPathNotFound;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case EEXIST:
        case ETXTBSY:
        case EBUSY:
            return kAccessDenied;
        default:
            // ENOSPC, EDQUOT, EIO and anything unexpected: the disk failed.
            return writing ? kDiskWriteError : kDiskReadError;
    }
}

}  // namespace

void ThrowErrno(int err, std::string_view name, bool writing) {
    Fail(NumberForErrno(err, name, writing), name);
}

void Fail(int number, std::string_view name) {
    throw RuntimeError(number, std::string(ErrorReason(number)), std::string(name));
}

int ReportRuntimeError(const RuntimeError& error) {
    // What the screen was shown before the failure comes first.
    FlushStandardOutput();
    std::string line = error.Report() + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return error.Number();
}

}  // namespace kq::dos
