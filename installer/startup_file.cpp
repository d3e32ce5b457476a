#include "installer/startup_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "dos/folders.h"
#include "dos/posix_io.h"
#include "dos/runtime_error.h"
#include "dos/text_file.h"

namespace kq::installer {
namespace {

constexpr std::string_view kKqdMark = "SET KQD";

// Appending changes at most this many bytes of what is there: the cut at
// an end-of-file mark looks no further back.
constexpr off_t kChangedTail = 128;

// What the start-up file held before the line is appended, enough to put
// it back when appending stops half-way (a disk that fills up in the
// middle of the line): then the file keeps neither a part of the line nor
// a cut end-of-file mark, and a file that was not there is not left
// behind.
class StartupFileBackup {
  public:
    StartupFileBackup(const dos::Folder& folder, std::string_view name)
        : folder_(folder), name_(name) {
        struct stat status {};
        if (::fstatat(folder_.Fd(), name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            missing_ = errno == ENOENT;
            return;
        }
        dos::posix::UniqueFd fd(
            dos::posix::OpenAt(folder_.Fd(), name_, O_RDONLY | O_NONBLOCK | O_NOCTTY));
        if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
            return;
        size_ = status.st_size;
        tail_.resize(static_cast<std::size_t>(std::min(size_, kChangedTail)));
        const off_t from = size_ - static_cast<off_t>(tail_.size());
        known_ = dos::posix::PreadFull(fd.Get(), tail_.data(), tail_.size(), from) ==
                 static_cast<ssize_t>(tail_.size());
    }

    // Best effort: the failure that called for it is the one reported.
    void Restore() const noexcept {
        if (missing_) {
            ::unlinkat(folder_.Fd(), name_.c_str(), 0);
            return;
        }
        if (!known_)
            return;
        dos::posix::UniqueFd fd(
            dos::posix::OpenAt(folder_.Fd(), name_, O_WRONLY | O_NONBLOCK | O_NOCTTY));
        if (!fd.Valid() || ::ftruncate(fd.Get(), size_) != 0)
            return;
        const off_t from = size_ - static_cast<off_t>(tail_.size());
        [[maybe_unused]] const ssize_t n = ::pwrite(fd.Get(), tail_.data(), tail_.size(), from);
    }

  private:
    dos::Folder folder_;
    std::string name_;
    bool missing_ = false;
    bool known_ = false;
    off_t size_ = 0;
    std::string tail_;
};

// Creates every missing folder of `path`, the first missing one first.
void MakeFolderChain(std::string_view path) {
    if (path.empty() || dos::FolderExists(path))
        return;
    std::size_t slash = path.find_last_not_of('/');
    slash = slash == std::string_view::npos ? std::string_view::npos : path.rfind('/', slash);
    if (slash != std::string_view::npos && slash > 0)
        MakeFolderChain(path.substr(0, slash));
    dos::MakeDir(path);
}

}  // namespace

std::string InstallationLine(std::string_view installationFolder) {
    std::string line = "SET KQD=";
    line += installationFolder;
    line += "/ruziv";
    return line;
}

bool HasInstallationLine(std::string_view path) {
    dos::TextFile file;
    try {
        file = dos::TextFile::OpenRead(path);
    } catch (const dos::RuntimeError& error) {
        if (error.Number() == dos::kFileNotFound || error.Number() == dos::kPathNotFound)
            return false;  // no start-up file yet: nothing installed
        throw;
    }
    bool found = false;
    while (!found && !file.Eof()) found = file.ReadLine(kKqdMark.size()) == kKqdMark;
    file.Close();
    return found;
}

void AppendStartupLine(std::string_view driveFolder, std::string_view line) {
    MakeFolderChain(driveFolder);
    const dos::Folder drive = dos::Folder::Open(driveFolder);
    const StartupFileBackup backup(drive, kStartupFileName);
    try {
        dos::TextFile file = dos::FileExists(drive, kStartupFileName)
                                 ? dos::TextFile::Append(drive, kStartupFileName)
                                 : dos::TextFile::Create(drive, kStartupFileName);
        file.WriteLine(line);
        file.Close();
    } catch (const dos::RuntimeError&) {
        backup.Restore();
        throw;
    }
}

}  // namespace kq::installer
