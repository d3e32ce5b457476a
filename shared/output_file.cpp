#include "shared/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dos/ending_signals.h"
#include "dos/posix_io.h"
#include "dos/runtime_error.h"

namespace kq {

namespace {

namespace posix = kq::dos::posix;

// A block is gathered in memory up to this size; past it, it goes to the
// file (lock free) or to its spill file (lock held by another run). Every
// usual block (a composition, an amino acid report, a few sites) fits.
constexpr std::size_t kGatherBytes = 256 * 1024;
// A run's own file hands its lines to the system in pieces of this size.
constexpr std::size_t kOwnBufferBytes = 64 * 1024;
// Copies of a spilled block through memory go in pieces of this size.
constexpr std::size_t kCopyBytes = 1 << 20;

// The end-of-file mark of DOS text files, and how far from the end the
// appending rule looks for it.
constexpr char kEofMark = 26;
constexpr off_t kEofMarkWindow = 128;

enum class Lock { kTaken, kBusy, kUnsupported };

Lock TryLock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Lock::kTaken;
        if (errno == EINTR)
            continue;
        return errno == EWOULDBLOCK ? Lock::kBusy : Lock::kUnsupported;
    }
}

// Waits for the lock. A signal does not end the wait: the lines gathered
// are still to be written.
void WaitForLock(int fd) {
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// pwrite of all `size` bytes at `offset`; 0 or the errno.
int PwriteAll(int fd, const char* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return 0;
}

// The folder part of `name` ("." for a bare name).
std::string FolderOf(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    if (slash == std::string_view::npos)
        return ".";
    if (slash == 0)
        return "/";
    return std::string(name.substr(0, slash));
}

// The temporary file of a replaced `name`: ".NAME.part-XXXXXX" in the same
// folder.
std::string TemporaryPattern(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    std::string pattern(name.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
    pattern += '.';
    pattern += name.substr(slash == std::string_view::npos ? 0 : slash + 1);
    pattern += ".part-XXXXXX";
    return pattern;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

}  // namespace

struct OutputFile::Impl {
    enum class Kind { kBlock, kOwn, kReplace };

    Kind kind = Kind::kOwn;
    std::string name;
    posix::UniqueFd fd;
    std::string buffer;  // lines not yet handed on

    // Blocks only.
    posix::UniqueFd folder;  // the file's folder, where a spill file goes
    posix::UniqueFd spill;   // unlinked; the block's first `spilled` bytes
    off_t spilled = 0;
    bool streaming = false;  // the lock is held: lines go to the file's end

    // Replaced files only.
    std::string temporary;   // the temporary file's path; "" once renamed or removed
    // The temporary file is removed by a signal that ends the program
    // before it is renamed (kill -TERM, a file-size limit), so no
    // ".NAME.part-" file is left beside the old one.
    std::unique_ptr<kq::dos::RemovedIfEndedBySignal> removedIfEnded;
    posix::UniqueFd locked;  // the old file, locked, for a run's own file
    bool failed = false;     // a write failed: Close removes the temporary file

    // Removes the temporary file (a failed or abandoned replacement).
    void Abandon() {
        if (!temporary.empty())
            ::unlink(temporary.c_str());
        temporary.clear();
        removedIfEnded.reset();
    }

    [[noreturn]] void FailWriting() const { kq::dos::Fail(kq::dos::kDiskWriteError, name); }

    void WriteOut(const char* data, std::size_t size) {
        if (posix::WriteAll(fd.Get(), data, size) != 0)
            FailWriting();
    }

    // The buffer to the file; it is empty afterwards, also on a failure (a
    // failed write is reported once, never written again).
    void WriteBuffer() {
        const int err = posix::WriteAll(fd.Get(), buffer.data(), buffer.size());
        buffer.clear();
        if (err != 0) {
            failed = true;
            FailWriting();
        }
    }

    // An unlinked file for the block beside the target (same file system,
    // same room), else in $TMPDIR or /tmp. False when neither can be made.
    bool OpenSpill() {
#if defined(O_TMPFILE)
        if (folder.Valid()) {
            const int made = ::openat(folder.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
            if (made >= 0) {
                spill = posix::UniqueFd(made);
                return true;
            }
        }
#endif
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
        pattern += "/kq-block-XXXXXX";
        const int made = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (made < 0)
            return false;
        ::unlink(pattern.c_str());
        spill = posix::UniqueFd(made);
        return true;
    }

    // Puts the buffer at the end of the spill file; false when it cannot.
    bool SpillBuffer() {
        if (!spill.Valid() && !OpenSpill())
            return false;
        if (PwriteAll(spill.Get(), buffer.data(), buffer.size(), spilled) != 0)
            return false;
        spilled += static_cast<off_t>(buffer.size());
        buffer.clear();
        return true;
    }

    // With the lock held: the appending rule at the file's true end (an
    // end-of-file mark near the end cut off, a line end owed to a last line
    // without one), then the spilled part of the block.
    void StartStreaming() {
        const int f = fd.Get();
        struct stat st {};
        if (::fstat(f, &st) != 0)
            FailWriting();
        std::string lead;
        if (S_ISREG(st.st_mode) && st.st_size > 0) {
            off_t size = st.st_size;
            const off_t window = std::min(size, kEofMarkWindow);
            char tail[kEofMarkWindow];
            const ssize_t got =
                posix::PreadFull(f, tail, static_cast<std::size_t>(window), size - window);
            if (got < 0)
                kq::dos::ThrowErrno(errno, name, false);
            const void* mark = std::memchr(tail, kEofMark, static_cast<std::size_t>(got));
            if (mark != nullptr) {
                const off_t at = static_cast<off_t>(static_cast<const char*>(mark) - tail);
                size = size - window + at;
                if (::ftruncate(f, size) != 0)
                    kq::dos::ThrowErrno(errno, name, true);
            }
            char last = '\n';
            if (size > 0 && posix::PreadFull(f, &last, 1, size - 1) < 0)
                kq::dos::ThrowErrno(errno, name, false);
            if (last != '\n' && last != '\r')
                lead = "\r\n";
        }
        if (::lseek(f, 0, SEEK_END) < 0 && S_ISREG(st.st_mode))
            FailWriting();
        // From here on every write goes to the end (not before: a failure
        // above must never let a later write land where the file was read).
        streaming = true;
        if (!lead.empty())
            WriteOut(lead.data(), lead.size());
        if (spill.Valid()) {
            CopySpill();
            spill.Close();
            spilled = 0;
        }
    }

    // The spilled part of the block to the file's position: in the kernel
    // where it can, else through memory.
    void CopySpill() {
        off_t from = 0;
        while (from < spilled) {
            const auto left = static_cast<std::size_t>(spilled - from);
            const ssize_t n = ::copy_file_range(spill.Get(), &from, fd.Get(), nullptr, left, 0);
            if (n > 0)
                continue;
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS &&
                errno != EOPNOTSUPP && errno != EBADF)
                FailWriting();
            break;  // not offered here (or nothing more to read): copy through memory
        }
        std::vector<char> piece;
        while (from < spilled) {
            piece.resize(std::min(kCopyBytes, static_cast<std::size_t>(spilled - from)));
            const ssize_t got = posix::PreadFull(spill.Get(), piece.data(), piece.size(), from);
            if (got <= 0)
                FailWriting();
            WriteOut(piece.data(), static_cast<std::size_t>(got));
            from += got;
        }
    }

    // The buffer is full: hand it on.
    void HandOn() {
        if (kind == Kind::kBlock && !streaming) {
            switch (TryLock(fd.Get())) {
                case Lock::kTaken:
                case Lock::kUnsupported:
                    StartStreaming();
                    break;
                case Lock::kBusy:
                    if (SpillBuffer())
                        return;
                    // No room for a spill: wait for the file instead.
                    WaitForLock(fd.Get());
                    StartStreaming();
                    break;
            }
        }
        WriteBuffer();
    }

    // The end of a block: appended whole under the lock.
    void FinishBlock() {
        if (!streaming && buffer.empty() && spilled == 0)
            return;  // no lines: the file stays as it is
        if (!streaming) {
            WaitForLock(fd.Get());
            StartStreaming();
        }
        WriteBuffer();
    }
};

OutputFile::OutputFile() = default;

OutputFile::~OutputFile() {
    if (impl_ && impl_->kind == Impl::Kind::kReplace) {
        impl_->Abandon();  // never a part of a file in place of the old one
        return;
    }
    try {
        Close();
    } catch (...) {
        // A destructor cannot report; callers that care Close.
    }
}

OutputFile::OutputFile(OutputFile&&) noexcept = default;

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (impl_ && impl_->kind == Impl::Kind::kReplace) {
            impl_->Abandon();
            impl_.reset();
        }
        try {
            Close();
        } catch (...) {
            // As in the destructor.
        }
        impl_ = std::move(other.impl_);
    }
    return *this;
}

OutputFile OutputFile::AppendBlock(std::string_view name) {
    auto impl = std::make_unique<Impl>();
    impl->kind = Impl::Kind::kBlock;
    impl->name = std::string(name);
    // Opened for reading and writing (the appending rule reads the file's
    // end); created when missing, never emptied.
    int made = posix::Open(impl->name, O_RDWR);
    if (made < 0 && errno == ENOENT)
        made = posix::Open(impl->name, O_RDWR | O_CREAT);
    if (made < 0)
        kq::dos::ThrowErrno(errno, name, true);
    impl->fd = posix::UniqueFd(made);
    impl->folder = posix::UniqueFd(posix::Open(FolderOf(name), O_PATH | O_DIRECTORY));
    OutputFile file;
    file.impl_ = std::move(impl);
    return file;
}

OutputFile OutputFile::CreateOwn(std::string_view name) {
    auto impl = std::make_unique<Impl>();
    impl->kind = Impl::Kind::kOwn;
    impl->name = std::string(name);
    // Opened without emptying: a file another run is writing is left alone.
    // Opened without waiting, as a replaced file's old one is: a named pipe
    // of that name with no reader is refused at once (101) instead of
    // holding the run in the open for good; one with a reader is written in
    // place, as a device is.
    impl->fd = posix::UniqueFd(posix::Open(impl->name, O_WRONLY | O_CREAT | O_NONBLOCK));
    if (!impl->fd.Valid())
        kq::dos::ThrowErrno(errno, name, true);
    const int fd = impl->fd.Get();
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        kq::dos::ThrowErrno(errno, name, true);
    if (S_ISREG(st.st_mode)) {
        if (TryLock(fd) == Lock::kBusy)
            throw kq::dos::RuntimeError(kq::dos::kAccessDenied, "file in use", impl->name);
        if (::ftruncate(fd, 0) != 0)
            kq::dos::ThrowErrno(errno, name, true);
    }
    OutputFile file;
    file.impl_ = std::move(impl);
    return file;
}

OutputFile OutputFile::ReplaceWhole(std::string_view name) {
    auto impl = std::make_unique<Impl>();
    impl->kind = Impl::Kind::kReplace;
    impl->name = std::string(name);
    // The old file: opened for writing without emptying it, so a file that
    // cannot be written is refused as before (5) and a run's own file can
    // be locked; a missing one is fine.
    mode_t mode = 0666 & ~CurrentUmask();
    posix::UniqueFd old(posix::Open(impl->name, O_WRONLY | O_NONBLOCK | O_NOCTTY));
    if (old.Valid()) {
        struct stat st {};
        if (::fstat(old.Get(), &st) != 0)
            kq::dos::ThrowErrno(errno, name, true);
        if (!S_ISREG(st.st_mode)) {
            // A device or a pipe named so (a link to a printer port, say)
            // is written in place, as there is nothing to replace.
            const int flags = ::fcntl(old.Get(), F_GETFL);
            if (flags >= 0)
                ::fcntl(old.Get(), F_SETFL, flags & ~O_NONBLOCK);
            impl->kind = Impl::Kind::kOwn;
            impl->fd = std::move(old);
            OutputFile file;
            file.impl_ = std::move(impl);
            return file;
        }
        mode = st.st_mode & 07777;
        impl->locked = std::move(old);
    } else if (errno != ENOENT) {
        kq::dos::ThrowErrno(errno, name, true);
    }
    std::string pattern = TemporaryPattern(name);
    {
        // No ending signal between the file's creation and its holding.
        kq::dos::EndingSignalsHeld held;
        const int made = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (made < 0)
            kq::dos::ThrowErrno(errno, name, true);
        impl->fd = posix::UniqueFd(made);
        impl->removedIfEnded = std::make_unique<kq::dos::RemovedIfEndedBySignal>(pattern);
    }
    impl->temporary = std::move(pattern);
    if (::fchmod(impl->fd.Get(), mode) != 0) {
        const int err = errno;
        impl->Abandon();
        kq::dos::ThrowErrno(err, name, true);
    }
    OutputFile file;
    file.impl_ = std::move(impl);
    return file;
}

OutputFile OutputFile::ReplaceOwn(std::string_view name) {
    OutputFile file = ReplaceWhole(name);
    Impl& f = *file.impl_;
    if (f.kind == Impl::Kind::kReplace && f.locked.Valid() &&
        TryLock(f.locked.Get()) == Lock::kBusy) {
        f.Abandon();
        throw kq::dos::RuntimeError(kq::dos::kAccessDenied, "file in use", f.name);
    }
    return file;
}

bool OutputFile::IsOpen() const {
    return impl_ && impl_->fd.Valid();
}

const std::string& OutputFile::Name() const {
    static const std::string kNoName;
    return impl_ ? impl_->name : kNoName;
}

void OutputFile::Write(std::string_view text) {
    if (!IsOpen())
        kq::dos::Fail(kq::dos::kFileNotOpen, Name());
    Impl& f = *impl_;
    f.buffer.append(text);
    const std::size_t limit = f.kind == Impl::Kind::kBlock ? kGatherBytes : kOwnBufferBytes;
    if (f.buffer.size() >= limit)
        f.HandOn();
}

void OutputFile::WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
}

void OutputFile::Close() {
    if (!IsOpen())
        return;
    // Whatever happens below, the file ends closed (and its lock released).
    std::unique_ptr<Impl> f = std::move(impl_);
    impl_ = std::make_unique<Impl>();
    impl_->name = f->name;
    if (f->kind == Impl::Kind::kReplace) {
        // Whole or not at all: any failure removes the temporary file.
        if (f->failed) {
            f->Abandon();
            f->FailWriting();
        }
        try {
            f->WriteBuffer();
        } catch (...) {
            f->Abandon();
            throw;
        }
        if (f->fd.Close() != 0) {
            f->Abandon();
            f->FailWriting();
        }
        if (::rename(f->temporary.c_str(), f->name.c_str()) != 0) {
            const int err = errno;
            f->Abandon();
            kq::dos::ThrowErrno(err, f->name, true);
        }
        // Renamed, the temporary name names nothing: letting it go late
        // removes nothing.
        f->temporary.clear();
        f->removedIfEnded.reset();
        return;  // the old file's lock goes with it
    }
    if (f->kind == Impl::Kind::kBlock) {
        f->FinishBlock();
    } else {
        f->WriteBuffer();
    }
    if (f->fd.Close() != 0)
        f->FailWriting();
}

}  // namespace kq
