/*
 * Gives the converter its input as blocks of text that can be read a second time. The constructor
 * settles on one descriptor, either the opened input or a temporary copy of it, and OpenReader
 * puts a stream on a duplicate of that descriptor. Read pulls from the stream, while Rewind moves
 * the kept descriptor back to 0 and builds a new stream.
 */
#include "fasta2prt/fasta_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "dos/checked_open.h"
#include "dos/posix_io.h"
#include "dos/runtime_error.h"
#include "sequence_input/input_stream.h"

namespace kq::tools {

namespace posix = kq::dos::posix;

namespace {

// An empty TMPDIR counts as unset, so the result is never an empty path.
std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// An unnamed file in the temporary folder holding everything `from` gives.
posix::UniqueFd CopyToTemporaryFile(int from, const std::string& shown) {
    const std::string folder = TemporaryFolder();
    std::string path = folder + "/fasta2prt-XXXXXX";
    // mkstemp fills in the X's inside `path` itself. Once unlinked, the file lives only as long as
    // a descriptor to it is open, so no exit path has to delete it.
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
    // The writes left the offset at the end, where the first read would find nothing.
    if (::lseek(copy.Get(), 0, SEEK_SET) != 0)
        kq::dos::ThrowErrno(errno, path, false);
    return copy;
}

}  // namespace

struct FastaInput::Impl {
    posix::UniqueFd fd;  // the file read; the stream reads a duplicate of it
    std::unique_ptr<kq::input::InputStream> stream;
    std::string name;

    void OpenReader() {
        // A duplicate shares its file offset with `fd`, which is why seeking `fd` in Rewind also
        // places the next reader.
        const int reader = ::dup(fd.Get());
        if (reader < 0)
            kq::dos::ThrowErrno(errno, name, false);
        stream = std::make_unique<kq::input::InputStream>(reader, name);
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
    // Seeking by 0 from the current position moves nothing and only asks whether the descriptor
    // can seek.
    if (rereadable && (::fstat(impl_->fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
                       ::lseek(impl_->fd.Get(), 0, SEEK_CUR) < 0)) {
        impl_->fd = CopyToTemporaryFile(impl_->fd.Get(), impl_->name);
    }
    impl_->OpenReader();
}

FastaInput::~FastaInput() = default;

std::span<const std::uint8_t> FastaInput::Read(std::span<std::uint8_t> buffer) {
    try {
        return buffer.first(impl_->stream->Read(buffer.data(), buffer.size()));
    } catch (const kq::input::InputError& error) {
        // A nonzero errno means the system failed to read; zero means the data itself is bad.
        if (error.Errno() != 0)
            kq::dos::ThrowErrno(error.Errno(), impl_->name, false);
        throw BadInput{shown_, error.Detail().empty() ? "damaged data" : error.Detail()};
    }
}

void FastaInput::Rewind() {
    impl_->stream.reset();
    if (::lseek(impl_->fd.Get(), 0, SEEK_SET) != 0)
        kq::dos::ThrowErrno(errno, impl_->name, false);
    impl_->OpenReader();
}

int FastaInput::Descriptor() const {
    return impl_->fd.Get();
}

}  // namespace kq::tools
