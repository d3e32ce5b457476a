#include "dos/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "dos/checked_open.h"
#include "dos/interruption.h"
#include "dos/posix_io.h"
#include "dos/runtime_error.h"

namespace kq::dos {

namespace {

// The block buffer starts on a page boundary: read() into a heap block that
// starts 16 bytes off a cache line was measured 4 to 5 times slower here
// (40-60 ms against 8-10 ms per 100 MB).
constexpr std::align_val_t kBlockAlignment{4096};

struct AlignedFree {
    void operator()(std::uint8_t* p) const { ::operator delete[](p, kBlockAlignment); }
};
using BlockBuffer = std::unique_ptr<std::uint8_t[], AlignedFree>;

BlockBuffer NewBlockBuffer() {
    return BlockBuffer(
        static_cast<std::uint8_t*>(::operator new[](RecordFile::kBlockSize, kBlockAlignment)));
}

}  // namespace

// The block buffer is allocated once per open file and reused for every
// block, so reading a file of gigabytes allocates nothing per block.
struct RecordFile::Impl {
    std::string name;
    posix::UniqueFd fd;
    std::int64_t size = 0;
    // The file offset just past the loaded block (of the next read when no
    // block is loaded).
    std::int64_t blockEnd = 0;
    std::size_t blockLength = 0;
    BlockBuffer buffer;

    // Loads the block that starts at `blockEnd`; returns its length. A block
    // boundary is where an interrupted program stops.
    std::size_t Load() {
        ThrowIfInterrupted();
        if (!buffer)
            buffer = NewBlockBuffer();
        const ssize_t n =
            posix::PreadFull(fd.Get(), buffer.get(), kBlockSize, static_cast<off_t>(blockEnd));
        if (n < 0)
            ThrowErrno(errno, name, false);
        blockLength = static_cast<std::size_t>(n);
        blockEnd += n;
        return blockLength;
    }
};

RecordFile::RecordFile() = default;
RecordFile::~RecordFile() = default;

RecordFile::RecordFile(RecordFile&& other) noexcept
    : impl_(std::move(other.impl_)), cur_(other.cur_), end_(other.end_) {
    other.cur_ = other.end_ = nullptr;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        impl_ = std::move(other.impl_);
        cur_ = other.cur_;
        end_ = other.end_;
        other.cur_ = other.end_ = nullptr;
    }
    return *this;
}

RecordFile RecordFile::OpenRead(const Folder& at, std::string_view name) {
    auto impl = std::make_unique<Impl>();
    impl->name = std::string(name);
    OpenedForReading opened = OpenRegularFileForReading(at, name);
    impl->fd = std::move(opened.fd);
    impl->size =
        S_ISREG(opened.status.st_mode) ? static_cast<std::int64_t>(opened.status.st_size) : 0;
    RecordFile file;
    file.impl_ = std::move(impl);
    return file;
}

const std::string& RecordFile::Name() const {
    static const std::string kNoName;
    return impl_ ? impl_->name : kNoName;
}

std::int64_t RecordFile::Size() const {
    RequireOpen(impl_);
    return impl_->size;
}

std::int64_t RecordFile::Position() const {
    RequireOpen(impl_);
    return impl_->blockEnd - (end_ - cur_);
}

void RecordFile::Seek(std::int64_t record) {
    RequireOpen(impl_);
    if (record < 0)
        Fail(kDiskReadError, impl_->name);
    Impl& f = *impl_;
    const std::int64_t blockStart = f.blockEnd - static_cast<std::int64_t>(f.blockLength);
    if (cur_ != nullptr && record >= blockStart && record <= f.blockEnd) {
        // Inside the loaded block: no read needed.
        cur_ = f.buffer.get() + (record - blockStart);
        return;
    }
    cur_ = end_ = nullptr;
    f.blockLength = 0;
    f.blockEnd = record;
}

bool RecordFile::Eof() const {
    return Position() >= impl_->size;
}

std::size_t RecordFile::Read(std::span<std::uint8_t> buffer) {
    RequireOpen(impl_);
    Impl& f = *impl_;
    std::size_t done = 0;
    while (done < buffer.size()) {
        if (cur_ == end_) {
            const std::size_t want = buffer.size() - done;
            if (want >= kBlockSize) {
                // A large request goes straight into the caller's buffer.
                cur_ = end_ = nullptr;
                f.blockLength = 0;
                ThrowIfInterrupted();
                const ssize_t n = posix::PreadFull(f.fd.Get(), buffer.data() + done, want,
                                                   static_cast<off_t>(f.blockEnd));
                if (n < 0)
                    ThrowErrno(errno, f.name, false);
                f.blockEnd += n;
                done += static_cast<std::size_t>(n);
                break;
            }
            if (f.Load() == 0) {
                cur_ = end_ = nullptr;
                break;
            }
            cur_ = f.buffer.get();
            end_ = cur_ + f.blockLength;
        }
        const std::size_t take =
            std::min(static_cast<std::size_t>(end_ - cur_), buffer.size() - done);
        std::memcpy(buffer.data() + done, cur_, take);
        cur_ += take;
        done += take;
    }
    return done;
}

std::span<const std::uint8_t> RecordFile::ReadBlock() {
    RequireOpen(impl_);
    Impl& f = *impl_;
    if (cur_ == end_) {
        if (f.Load() == 0) {
            cur_ = end_ = nullptr;
            return {};
        }
        cur_ = f.buffer.get();
        end_ = cur_ + f.blockLength;
    }
    const std::span<const std::uint8_t> block(cur_, static_cast<std::size_t>(end_ - cur_));
    cur_ = end_;
    return block;
}

std::uint8_t RecordFile::ReadByteSlow() {
    RequireOpen(impl_);
    Impl& f = *impl_;
    if (f.Load() == 0) {
        cur_ = end_ = nullptr;
        Fail(kDiskReadError, f.name);
    }
    cur_ = f.buffer.get();
    end_ = cur_ + f.blockLength;
    return *cur_++;
}

void RecordFile::Close() {
    if (!impl_)
        return;
    impl_->fd.Close();
    impl_->buffer.reset();
    impl_->blockLength = 0;
    cur_ = end_ = nullptr;
}

}  // namespace kq::dos
