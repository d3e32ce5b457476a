#include "kq/output.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "dos/posix_io.h"
#include "dos/runtime_error.h"
#include "kq/errors.h"

namespace kq::cli {

namespace {

constexpr std::size_t kBuffer = 1 << 20;

// The temporary file being written, for the signal handler: an interrupted
// run (Ctrl-C, kill) leaves no half-written file behind.
char gTemporary[4096];
volatile std::sig_atomic_t gHaveTemporary = 0;

extern "C" void RemoveTemporaryAndDie(int signal) {
    if (gHaveTemporary != 0)
        ::unlink(gTemporary);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void WatchTemporary(const std::string& path) {
    if (path.size() >= sizeof gTemporary)
        return;
    std::memcpy(gTemporary, path.c_str(), path.size() + 1);
    gHaveTemporary = 1;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, RemoveTemporaryAndDie);
}

void ForgetTemporary() {
    gHaveTemporary = 0;
}

std::string Shown(const std::string& path) {
    return kq::dos::EscapedName(path);
}

}  // namespace

Output::Output(const std::string& path) {
    buffer_.reserve(kBuffer);
    if (path.empty() || path == "-") {
        fd_ = STDOUT_FILENO;
        return;
    }
    path_ = path;
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        throw Failure(Shown(path) + ": is a folder");
    // A device, a pipe or a link (/dev/null, /dev/stdout, a FIFO another
    // program reads) is written in place: a file renamed over it would
    // replace the node itself (as root even /dev/null), or fail where the
    // folder is not ours.
    if (::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0)
            throw Failure(Shown(path) + ": cannot write: " + std::strerror(errno));
        return;
    }
    temporary_ = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".kq-XXXXXX";
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0)
        throw Failure(Shown(folder) + ": cannot write here: " + std::strerror(errno));
    // The file gets the usual rights, as if made by open(): 0666 less the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    WatchTemporary(temporary_);
}

Output::~Output() {
    if (path_.empty()) {
        // Standard output keeps what was written before a failure: the
        // results of every record read before it.
        try {
            Flush();
        } catch (const Failure&) {
        }
        return;
    }
    if (!committed_) {
        ::close(fd_);
        if (!temporary_.empty()) {
            ::unlink(temporary_.c_str());
            ForgetTemporary();
        }
    }
}

void Output::WriteOut(const char* data, std::size_t size) {
    if (kq::dos::posix::WriteAll(fd_, data, size) != 0)
        throw Failure((path_.empty() ? std::string("standard output") : Shown(path_)) +
                      ": write failed: " + std::strerror(errno));
}

void Output::Write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBuffer) {
        Flush();
        if (bytes.size() >= kBuffer) {
            WriteOut(bytes.data(), bytes.size());
            return;
        }
    }
    buffer_.append(bytes);
}

void Output::CopyFrom(int fd, std::uint64_t offset, std::uint64_t size) {
    Flush();
    auto at = static_cast<off_t>(offset);
    while (size > 0) {
        const ssize_t n = ::sendfile(fd_, fd, &at, static_cast<std::size_t>(std::min<std::uint64_t>(size, 1u << 30)));
        if (n > 0) {
            size -= static_cast<std::uint64_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EINVAL && errno != ENOSYS)
            throw Failure((path_.empty() ? std::string("standard output") : Shown(path_)) +
                          ": write failed: " + std::strerror(errno));
        // No sendfile to this output: through a buffer.
        std::string buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size, kBuffer)), '\0');
        while (size > 0) {
            const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer.size()));
            if (kq::dos::posix::PreadFull(fd, buffer.data(), part, at) != static_cast<ssize_t>(part))
                throw Failure("temporary file: read failed: " + std::string(std::strerror(errno)));
            WriteOut(buffer.data(), part);
            at += static_cast<off_t>(part);
            size -= part;
        }
    }
}

void Output::Flush() {
    if (!buffer_.empty())
        WriteOut(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void Output::Commit() {
    Flush();
    if (path_.empty() || committed_)
        return;
    if (::close(fd_) != 0) {
        fd_ = -1;
        throw Failure(Shown(path_) + ": write failed: " + std::strerror(errno));
    }
    if (!temporary_.empty() && ::rename(temporary_.c_str(), path_.c_str()) != 0)
        throw Failure(Shown(path_) + ": cannot write: " + std::strerror(errno));
    ForgetTemporary();
    committed_ = true;
}

}  // namespace kq::cli
