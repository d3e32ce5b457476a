/*
 * Opens a file or standard input and hands out its text in blocks, decompressed by zlib where
 * needed. Impl keeps its own descriptor beside the duplicate that zlib owns, so Rewind can drop
 * the zlib reader and start another. Both descriptors share one file offset, which Rewind must set
 * back to 0 before the new reader starts.
 */
#include "fasta2prt/fasta_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "dos/checked_open.h"
#include "dos/posix_io.h"
#include "dos/runtime_error.h"

namespace kq::tools {

namespace posix = kq::dos::posix;

namespace {

// An empty TMPDIR counts as unset.
std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// An unnamed file in the temporary folder holding everything `from` gives.
posix::UniqueFd CopyToTemporaryFile(int from, const std::string& shown) {
    const std::string folder = TemporaryFolder();
    std::string path = folder + "/fasta2prt-XXXXXX";
    posix::UniqueFd copy(::mkstemp(path.data()));
    if (!copy.Valid())
        kq::dos::ThrowErrno(errno, folder, true);
    ::unlink(path.c_str());
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[1 << 20]);
    for (;;) {
        const ssize_t n = posix::ReadSome(from, buffer.get(), 1 << 20);
        if (n < 0)
            kq::dos::ThrowErrno(errno, shown, false);
        if (n == 0)
            break;
        if (posix::WriteAll(copy.Get(), buffer.get(), static_cast<std::size_t>(n)) != 0)
            kq::dos::ThrowErrno(errno, path, true);
    }
    // Writing left the offset at the end of the copy, and the reader opened on it starts from the
    // current offset.
    if (::lseek(copy.Get(), 0, SEEK_SET) != 0)
        kq::dos::ThrowErrno(errno, path, false);
    return copy;
}

}  // namespace

struct FastaInput::Impl {
    posix::UniqueFd fd;  // the file read; zlib reads a duplicate of it
    gzFile gz = nullptr;
    std::string name;

    void OpenReader() {
        // gzclose closes the descriptor given to gzdopen; handing over a duplicate keeps fd open
        // for Rewind and Descriptor.
        const int reader = ::dup(fd.Get());
        if (reader < 0)
            kq::dos::ThrowErrno(errno, name, false);
        gz = ::gzdopen(reader, "rb");
        if (gz == nullptr) {
            ::close(reader);
            kq::dos::Fail(kq::dos::kTooManyOpenFiles, name);
        }
        ::gzbuffer(gz, 1 << 20);
    }
};

FastaInput::FastaInput(const std::string& name, bool rereadable) : impl_(new Impl) {
    impl_->name = name == "-" ? "standard input" : name;
    shown_ = kq::dos::EscapedName(impl_->name);
    if (name == "-") {
        impl_->fd = posix::UniqueFd(::dup(STDIN_FILENO));
        if (!impl_->fd.Valid())
            kq::dos::ThrowErrno(errno, impl_->name, false);
    } else {
        impl_->fd = kq::dos::OpenExistingForReading(name).fd;
    }
    struct stat status {};
    // When a second reading is needed, a regular, seekable file is still read in place. Other
    // input is copied raw, so compressed data stays compressed until zlib reads the copy.
    if (rereadable && (::fstat(impl_->fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
                       ::lseek(impl_->fd.Get(), 0, SEEK_CUR) < 0)) {
        impl_->fd = CopyToTemporaryFile(impl_->fd.Get(), impl_->name);
    }
    impl_->OpenReader();
}

FastaInput::~FastaInput() {
    if (impl_->gz != nullptr)
        ::gzclose(impl_->gz);
}

std::span<const std::uint8_t> FastaInput::Read(std::span<std::uint8_t> buffer) {
    // gzread returns its count as an int, so a request must not exceed INT_MAX.
    const auto want = static_cast<unsigned>(std::min<std::size_t>(buffer.size(), INT_MAX));
    const int n = ::gzread(impl_->gz, buffer.data(), want);
    // Saved at once, before a later call can change errno.
    const int readErrno = errno;
    int code = Z_OK;
    const char* message = ::gzerror(impl_->gz, &code);
    // Cut compressed data can still give n >= 0, so zlib's own error code is tested as well.
    if (n < 0 || code != Z_OK) {
        if (code == Z_ERRNO)
            kq::dos::ThrowErrno(readErrno, impl_->name, false);
        // zlib puts the descriptor before its words: "<fd:4>: ...".
        std::string what = message != nullptr ? message : "";
        // "<fd:4>: unexpected end of file" becomes "unexpected end of file".
        if (const std::size_t colon = what.find(": ");
            what.rfind("<fd:", 0) == 0 && colon != std::string::npos)
            what.erase(0, colon + 2);
        throw BadInput{shown_, what.empty() ? "damaged data" : what};
    }
    return buffer.first(static_cast<std::size_t>(n));
}

void FastaInput::Rewind() {
    ::gzclose(impl_->gz);
    // If the seek or the reopening throws, the destructor finds null here and does not close the
    // old reader a second time.
    impl_->gz = nullptr;
    if (::lseek(impl_->fd.Get(), 0, SEEK_SET) != 0)
        kq::dos::ThrowErrno(errno, impl_->name, false);
    impl_->OpenReader();
}

int FastaInput::Descriptor() const {
    return impl_->fd.Get();
}

}  // namespace kq::tools
