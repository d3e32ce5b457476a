#include "dos/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "dos/checked_open.h"
#include "dos/posix_io.h"
#include "dos/runtime_error.h"

namespace kq::dos {

namespace {

// Reads come in blocks of this size; writes are handed to the system when
// the buffer reaches it.
constexpr std::size_t kReadBlock = 64 * 1024;
constexpr std::size_t kWriteBlock = 64 * 1024;

// The end-of-file mark of DOS text files.
constexpr char kEofMark = 26;
// Append looks for the mark in this many bytes at the end of the file.
constexpr off_t kEofMarkWindow = 128;

// The longest text the number rule takes as one number.
constexpr std::size_t kMaxNumberText = 32;

// The first byte of [p, end) that ends a line (CR, LF or the end-of-file
// mark), or end. Sixteen bytes are tested at a time: skipping the rest of a
// 1 GB line took 0.44 to 0.70 s byte by byte, the read() calls alone 0.1 s.
const char* FindLineStop(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i mark = _mm_set1_epi8(kEofMark);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i stop = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, mark));
        const int mask = _mm_movemask_epi8(stop);
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n' && *p != kEofMark) ++p;
    return p;
}

}  // namespace

struct TextFile::Impl {
    enum class Mode { kRead, kWrite };

    std::string name;
    posix::UniqueFd fd;
    Mode mode = Mode::kRead;

    // Reading: rbuf[rpos, rlen) is not yet consumed; `atEnd` once the file is
    // exhausted or the end-of-file mark was met (the mark is never consumed).
    std::unique_ptr<char[]> rbuf;
    std::size_t rpos = 0;
    std::size_t rlen = 0;
    bool atEnd = false;

    // Writing.
    std::string wbuf;
    bool pendingLineEnd = false;  // CR LF owed before the first write

    void Fill() {
        rpos = 0;
        rlen = 0;
        const ssize_t n = posix::ReadSome(fd.Get(), rbuf.get(), kReadBlock);
        if (n < 0)
            ThrowErrno(errno, name, false);
        if (n == 0) {
            atEnd = true;
            return;
        }
        rlen = static_cast<std::size_t>(n);
    }

    // The next character (0..255) without consuming it, -1 at the end of the
    // file or at the end-of-file mark.
    int Peek() {
        if (rpos == rlen) {
            if (atEnd)
                return -1;
            Fill();
            if (rlen == 0)
                return -1;
        }
        const char c = rbuf[rpos];
        if (c == kEofMark) {
            atEnd = true;
            rlen = rpos;
            return -1;
        }
        return static_cast<unsigned char>(c);
    }

    // Reads up to the line end, keeping at most `maxLength` characters in
    // `line` (when not null), and consumes the line end (CR LF, LF or CR).
    void ReadRestOfLine(std::string* line, std::size_t maxLength) {
        for (;;) {
            if (rpos == rlen) {
                if (atEnd)
                    return;
                Fill();
                if (rlen == 0)
                    return;
            }
            const std::size_t start = rpos;
            rpos = static_cast<std::size_t>(FindLineStop(rbuf.get() + rpos, rbuf.get() + rlen) -
                                            rbuf.get());
            if (line != nullptr && line->size() < maxLength) {
                const std::size_t take = std::min(rpos - start, maxLength - line->size());
                line->append(rbuf.get() + start, take);
            }
            if (rpos < rlen) {
                const char c = rbuf[rpos];
                if (c == kEofMark) {
                    atEnd = true;
                    rlen = rpos;
                    return;
                }
                ++rpos;
                if (c == '\r' && Peek() == '\n')
                    ++rpos;
                return;
            }
        }
    }

    // Hands the buffered text to the system; returns 0 or an errno.
    int WriteBuffer() {
        if (wbuf.empty())
            return 0;
        const int err = posix::WriteAll(fd.Get(), wbuf.data(), wbuf.size());
        wbuf.clear();
        return err;
    }
};

TextFile::TextFile() = default;

TextFile::~TextFile() {
    // A destructor cannot report: callers that care about write errors Close.
    if (impl_ && impl_->fd.Valid() && impl_->mode == Impl::Mode::kWrite)
        impl_->WriteBuffer();
}

TextFile::TextFile(TextFile&&) noexcept = default;
TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        if (impl_ && impl_->fd.Valid() && impl_->mode == Impl::Mode::kWrite) {
            impl_->WriteBuffer();
        }
        impl_ = std::move(other.impl_);
    }
    return *this;
}

TextFile TextFile::OpenRead(const Folder& at, std::string_view name) {
    auto impl = std::make_unique<Impl>();
    impl->name = std::string(name);
    impl->fd = OpenRegularFileForReading(at, name).fd;
    impl->mode = Impl::Mode::kRead;
    impl->rbuf = std::unique_ptr<char[]>(new char[kReadBlock]);
    TextFile file;
    file.impl_ = std::move(impl);
    return file;
}

TextFile TextFile::Create(const Folder& at, std::string_view name) {
    auto impl = std::make_unique<Impl>();
    impl->name = std::string(name);
    impl->fd = posix::UniqueFd(posix::OpenAt(at.Fd(), impl->name, O_WRONLY | O_CREAT | O_TRUNC));
    if (!impl->fd.Valid())
        ThrowErrnoAt(at.Fd(), errno, name, true);
    impl->mode = Impl::Mode::kWrite;
    TextFile file;
    file.impl_ = std::move(impl);
    return file;
}

TextFile TextFile::Append(const Folder& at, std::string_view name) {
    auto impl = std::make_unique<Impl>();
    impl->name = std::string(name);
    impl->fd = posix::UniqueFd(posix::OpenAt(at.Fd(), impl->name, O_RDWR));
    if (!impl->fd.Valid())
        ThrowErrnoAt(at.Fd(), errno, name, true);
    const int fd = impl->fd.Get();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        ThrowErrno(errno, name, false);
    if (S_ISDIR(st.st_mode))
        Fail(kAccessDenied, name);
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        off_t size = st.st_size;
        // Cut at the first end-of-file mark among the last 128 bytes, so the
        // new lines replace it instead of hiding behind it.
        const off_t window = std::min(size, kEofMarkWindow);
        char tail[kEofMarkWindow];
        const ssize_t got =
            posix::PreadFull(fd, tail, static_cast<std::size_t>(window), size - window);
        if (got < 0)
            ThrowErrno(errno, name, false);
        const void* mark = std::memchr(tail, kEofMark, static_cast<std::size_t>(got));
        if (mark != nullptr) {
            size = size - window + (static_cast<const char*>(mark) - tail);
            if (::ftruncate(fd, size) != 0)
                ThrowErrno(errno, name, true);
        }
        // A last line without its line end gets one before anything new.
        if (size > 0) {
            char last = 0;
            const ssize_t n = posix::PreadFull(fd, &last, 1, size - 1);
            if (n < 0)
                ThrowErrno(errno, name, false);
            if (n == 1 && last != '\n' && last != '\r')
                impl->pendingLineEnd = true;
        }
    }
    if (::lseek(fd, 0, SEEK_END) < 0 && S_ISREG(st.st_mode))
        ThrowErrno(errno, name, false);
    impl->mode = Impl::Mode::kWrite;
    TextFile file;
    file.impl_ = std::move(impl);
    return file;
}

TextFile TextFile::OpenOrCreateForAppend(const Folder& at, std::string_view name) {
    const std::string path(name);
    // Without waiting, so a named pipe there does not block the test.
    const int fd = posix::OpenAt(at.Fd(), path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Only a file that is not there is created: one that exists but
        // cannot be read is never truncated (Append reports what is wrong).
        if (errno == ENOENT || errno == ENOTDIR)
            return Create(at, name);
        return Append(at, name);
    }
    ::close(fd);
    return Append(at, name);
}

bool TextFile::IsOpen() const {
    return impl_ && impl_->fd.Valid();
}

const std::string& TextFile::Name() const {
    static const std::string kNoName;
    return impl_ ? impl_->name : kNoName;
}

bool TextFile::Eof() {
    RequireOpen(impl_);
    if (impl_->mode != Impl::Mode::kRead)
        Fail(kFileNotOpenForInput, impl_->name);
    return impl_->Peek() < 0;
}

std::string TextFile::ReadLine(std::size_t maxLength) {
    RequireOpen(impl_);
    if (impl_->mode != Impl::Mode::kRead)
        Fail(kFileNotOpenForInput, impl_->name);
    std::string line;
    impl_->ReadRestOfLine(&line, maxLength);
    return line;
}

std::int16_t TextFile::ReadInteger() {
    RequireOpen(impl_);
    Impl& f = *impl_;
    if (f.mode != Impl::Mode::kRead)
        Fail(kFileNotOpenForInput, f.name);

    int c = f.Peek();
    while (c >= 0 && c <= ' ') {
        ++f.rpos;
        c = f.Peek();
    }
    if (c < 0)
        return 0;  // nothing left: the number reads as 0

    std::string text;
    while (c > ' ' && text.size() < kMaxNumberText) {
        text.push_back(static_cast<char>(c));
        ++f.rpos;
        c = f.Peek();
    }
    f.ReadRestOfLine(nullptr, 0);

    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size())
        Fail(kInvalidNumericFormat, f.name);
    // Accumulated saturating at the first value past 16 bits, so a number of
    // any length stays defined and never turns into a small one.
    constexpr std::int32_t kPast16Bits = 32768;
    std::int32_t value = 0;
    for (; i < text.size(); ++i) {
        const char d = text[i];
        if (d < '0' || d > '9')
            Fail(kInvalidNumericFormat, f.name);
        if (value < kPast16Bits)
            value = value * 10 + (d - '0');
    }
    if (negative)
        value = -value;
    return static_cast<std::int16_t>(std::clamp(value, std::int32_t{-32768}, std::int32_t{32767}));
}

void TextFile::Write(std::string_view text) {
    RequireOpen(impl_);
    Impl& f = *impl_;
    if (f.mode != Impl::Mode::kWrite)
        Fail(kFileNotOpenForOutput, f.name);
    if (f.pendingLineEnd) {
        f.wbuf += "\r\n";
        f.pendingLineEnd = false;
    }
    f.wbuf.append(text);
    if (f.wbuf.size() >= kWriteBlock && f.WriteBuffer() != 0)
        Fail(kDiskWriteError, f.name);
}

void TextFile::WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
}

void TextFile::Flush() {
    RequireOpen(impl_);
    if (impl_->mode != Impl::Mode::kWrite)
        return;
    if (impl_->WriteBuffer() != 0)
        Fail(kDiskWriteError, impl_->name);
}

void TextFile::Close() {
    if (!impl_ || !impl_->fd.Valid())
        return;
    Impl& f = *impl_;
    int err = 0;
    if (f.mode == Impl::Mode::kWrite)
        err = f.WriteBuffer();
    const int closeErr = f.fd.Close();
    f.rbuf.reset();
    if (f.mode == Impl::Mode::kWrite && (err != 0 || closeErr != 0)) {
        Fail(kDiskWriteError, f.name);
    }
}

void EraseFile(const Folder& at, std::string_view name) {
    const std::string path(name);
    if (path.find('\0') != std::string::npos)
        Fail(kFileNotFound, name);
    if (::unlinkat(at.Fd(), path.c_str(), 0) != 0)
        ThrowErrnoAt(at.Fd(), errno, name, true);
}

}  // namespace kq::dos
