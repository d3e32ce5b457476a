/*
 * Opens a file, standard input or a given descriptor and serves its bytes in two ways. Read goes
 * through zlib, which decompresses gzip data and passes other data through, and moves forward
 * only. ReadAt uses the descriptor itself, leaves that sequence alone and is meant for input that
 * Open found to be positional. Failures while reading become InputError, while failures to open go
 * through the kq::dos helpers.
 */
#include "sequence_input/input_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "dos/checked_open.h"
#include "dos/posix_io.h"
#include "dos/runtime_error.h"

namespace kq::input {

// The base class is built first, so the message is joined from file and what before they are moved
// into the members.
InputError::InputError(std::string file, std::string record, std::uint64_t line, std::string what)
    : std::runtime_error(file + ": " + what),
      file_(std::move(file)),
      record_(std::move(record)),
      line_(line),
      what_(std::move(what)) {}

InputError InputError::Damaged(std::string file, std::string detail) {
    // An empty detail reads "bad data" in the message, while Detail() stays empty.
    InputError error(std::move(file), "", 0, "damaged compressed data (" + (detail.empty() ? "bad data" : detail) + ")");
    error.detail_ = std::move(detail);
    return error;
}

InputError InputError::ReadFailed(std::string file, int error) {
    InputError failure(std::move(file), "", 0, std::strerror(error));
    failure.errno_ = error;
    return failure;
}

InputStream::InputStream(const std::string& name) : name_(name) {
    shown_ = kq::dos::EscapedName(name == "-" ? "standard input" : name);
    if (name == "-") {
        // A duplicate, so that closing fd_ later leaves the process's own standard input open.
        fd_ = ::dup(STDIN_FILENO);
        if (fd_ < 0)
            kq::dos::ThrowErrno(errno, "standard input", false);
    } else {
        fd_ = kq::dos::OpenExistingForReading(name).fd.Release();
    }
    Open();
}

InputStream::InputStream(int fd, const std::string& name) : name_(name), fd_(fd) {
    shown_ = kq::dos::EscapedName(name);
    Open();
}

void InputStream::Open() {
    struct stat status {};
    if (::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode))
        size_ = static_cast<std::uint64_t>(status.st_size);
    // ReadAt counts from byte 0, so a descriptor already read past its start is left to zlib, as
    // are pipes and files under two bytes. pread does not move the offset, so zlib still starts at
    // the first byte.
    if (size_ >= 2 && ::lseek(fd_, 0, SEEK_CUR) == 0) {
        std::uint8_t magic[2] = {0, 0};
        positional_ = ::pread(fd_, magic, 2, 0) == 2 && !(magic[0] == 0x1f && magic[1] == 0x8b);
    }
    // gzclose closes the descriptor zlib was given; with a duplicate, fd_ stays open for ReadAt
    // and Descriptor.
    const int reader = ::dup(fd_);
    if (reader < 0) {
        // Saved first, since close may change errno. The destructor does not run when a
        // constructor throws, so fd_ has to be closed here.
        const int error = errno;
        ::close(fd_);
        kq::dos::ThrowErrno(error, name_, false);
    }
    gz_ = ::gzdopen(reader, "rb");
    if (gz_ == nullptr) {
        ::close(reader);
        ::close(fd_);
        kq::dos::Fail(kq::dos::kTooManyOpenFiles, name_);
    }
    // A small buffer of zlib's own: reads of a block or more then go
    // straight into the caller's buffer.
    ::gzbuffer(static_cast<gzFile>(gz_), 1 << 16);
}

InputStream::~InputStream() {
    if (gz_ != nullptr)
        ::gzclose(static_cast<gzFile>(gz_));
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t InputStream::Read(std::uint8_t* data, std::size_t size) {
    auto* gz = static_cast<gzFile>(gz_);
    std::size_t done = 0;
    while (done < size) {
        // gzread returns its count as an int, so one call must not ask for more than an int can
        // hold.
        const auto want = static_cast<unsigned>(std::min<std::size_t>(size - done, INT_MAX / 2));
        const int n = ::gzread(gz, data + done, want);
        const int readErrno = errno;
        int code = Z_OK;
        const char* message = ::gzerror(gz, &code);
        // zlib can return the bytes it managed to decompress and still report cut data, so the
        // code is checked even when n is not negative.
        if (n < 0 || code != Z_OK) {
            if (code == Z_ERRNO)
                throw InputError::ReadFailed(shown_, readErrno);
            std::string what = message != nullptr ? message : "";
            // zlib puts the descriptor before its words: "<fd:4>: ...".
            if (const std::size_t colon = what.find(": ");
                what.rfind("<fd:", 0) == 0 && colon != std::string::npos)
                what.erase(0, colon + 2);
            throw InputError::Damaged(shown_, what);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
        // A pipe gives what it has; hand it on rather than wait for more.
        if (size_ == 0)
            break;
    }
    return done;
}

std::uint64_t InputStream::Consumed() const {
    const auto offset = ::gzoffset(static_cast<gzFile>(gz_));
    return offset < 0 ? 0 : static_cast<std::uint64_t>(offset);
}

bool InputStream::Positional() const {
    return positional_;
}

void InputStream::ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const {
    const ssize_t n = kq::dos::posix::PreadFull(fd_, data, size, static_cast<off_t>(offset));
    if (n < 0)
        throw InputError::ReadFailed(shown_, errno);
    // A range within the size taken at opening comes back short only if the file has shrunk since.
    if (static_cast<std::size_t>(n) != size)
        throw InputError(shown_, "", 0, "the file became shorter while it was read");
}

bool InputStream::Compressed() const {
    return ::gzdirect(static_cast<gzFile>(gz_)) == 0;
}

std::string StemOf(const std::string& name) {
    if (name == "-")
        return "stdin";
    std::string base = name.substr(name.find_last_of('/') == std::string::npos
                                       ? 0
                                       : name.find_last_of('/') + 1);
    auto dropExtension = [&base](bool onlyGz) {
        const std::size_t dot = base.find_last_of('.');
        // A leading dot is part of the name: ".prt" stays whole.
        if (dot == std::string::npos || dot == 0)
            return;
        if (onlyGz && base.compare(dot, std::string::npos, ".gz") != 0)
            return;
        base.erase(dot);
    };
    // ".gz" has to go first: "x.y.fa.gz" becomes "x.y.fa" and then "x.y". In the other order the
    // second step would find ".fa" and keep it.
    dropExtension(true);
    dropExtension(false);
    // A name that ends in "/" leaves base empty and is given back whole.
    return base.empty() ? name : base;
}

}  // namespace kq::input
