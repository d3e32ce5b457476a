#include "installer/copy_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "dos/ending_signals.h"
#include "dos/posix_io.h"
#include "dos/runtime_error.h"

namespace kq::installer {
namespace {

// 256 KiB moves the whole distribution (a few MiB) in a handful of calls.
constexpr std::size_t kCopyBlock = 256 * 1024;

std::string Join(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '/';
    path += name;
    return path;
}

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> FolderNames(std::string_view folder) {
    const std::string path(folder);
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            dos::Fail(dos::kPathNotFound, folder);
        dos::ThrowErrno(err, folder, false);
    }
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared again before each further call because adding a name may change it.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
        errno = 0;
    }
    // Saved before closedir, which may overwrite errno.
    const int err = errno;
    ::closedir(dir);
    if (err != 0)
        dos::ThrowErrno(err, folder, false);
    std::sort(names.begin(), names.end());
    return names;
}

// The temporary file beside the target; removed unless it was renamed to
// its own name, also when a signal ends the program before then.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string_view target) {
        const std::size_t slash = target.rfind('/');
        const std::string_view folder =
            slash == std::string_view::npos ? std::string_view(".") : target.substr(0, slash);
        const std::string_view name =
            slash == std::string_view::npos ? target : target.substr(slash + 1);
        path_ = Join(folder, ".");
        path_ += name;
        path_ += ".part-XXXXXX";
        // No signal between the file's creation and its holding.
        dos::EndingSignalsHeld held;
        fd_ = dos::posix::UniqueFd(::mkostemp(path_.data(), O_CLOEXEC));
        if (!fd_.Valid())
            dos::ThrowErrno(errno, target, true);
        removedIfEnded_ = std::make_unique<dos::RemovedIfEndedBySignal>(path_);
    }
    ~TemporaryFile() {
        if (!kept_)
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return fd_.Get(); }
    int Close() { return fd_.Close(); }

    // Renames the file to `finalName` and keeps it there; returns 0 or the
    // errno of rename().
    int RenameTo(const std::string& finalName) {
        // Once renamed, the temporary name names nothing: a signal before
        // the letting go removes nothing.
        if (::rename(path_.c_str(), finalName.c_str()) != 0)
            return errno;
        removedIfEnded_.reset();
        kept_ = true;
        return 0;
    }

  private:
    std::string path_;
    dos::posix::UniqueFd fd_;
    std::unique_ptr<dos::RemovedIfEndedBySignal> removedIfEnded_;
    bool kept_ = false;
};

}  // namespace

void CopyContents(int in, int out, std::string_view source, std::string_view target) {
    auto block = std::make_unique<char[]>(kCopyBlock);
    for (;;) {
        const ssize_t n = dos::posix::ReadSome(in, block.get(), kCopyBlock);
        if (n < 0)
            dos::ThrowErrno(errno, source, false);
        if (n == 0)
            return;
        if (const int err = dos::posix::WriteAll(out, block.get(), static_cast<std::size_t>(n)))
            dos::ThrowErrno(err, target, true);
    }
}

void CopyOneFile(std::string_view source, std::string_view target) {
    dos::posix::UniqueFd in(dos::posix::Open(std::string(source), O_RDONLY));
    if (!in.Valid())
        dos::ThrowErrno(errno, source, false);
    struct stat status {};
    if (::fstat(in.Get(), &status) != 0)
        dos::ThrowErrno(errno, source, false);
    if (S_ISDIR(status.st_mode))
        dos::Fail(dos::kAccessDenied, source);
    TemporaryFile temporary(target);
    CopyContents(in.Get(), temporary.Fd(), source, target);
    if (::fchmod(temporary.Fd(), status.st_mode & 07777) != 0)
        dos::ThrowErrno(errno, target, true);
    if (const int err = temporary.Close())
        dos::ThrowErrno(err, target, true);
    if (const int err = temporary.RenameTo(std::string(target)))
        dos::ThrowErrno(err, target, true);
}

void CopyFolderFiles(std::string_view from, std::string_view to) {
    for (const std::string& name : FolderNames(from)) {
        const std::string source = Join(from, name);
        struct stat status {};
        if (::stat(source.c_str(), &status) != 0)
            dos::ThrowErrno(errno, source, false);  // a link to nothing: 2
        if (!S_ISREG(status.st_mode))
            continue;
        CopyOneFile(source, Join(to, name));
    }
}

}  // namespace kq::installer
