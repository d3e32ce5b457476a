/*
 * Chunks are gathered in one string until the next would take it past kInMemory; the string then
 * goes to a temporary file and later chunks are written there by offset. The chunk list holds only
 * offsets and sizes, and `spilled_` decides whether Visit takes them from the string or the file.
 * Failing system calls end in a thrown Failure.
 */
#include "kq/translation/frame_store.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dos/posix_io.h"
#include "kq/errors.h"

namespace kq::cli {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw Failure("temporary file: " + what + ": " + std::strerror(errno));
}

}  // namespace

FrameStore::~FrameStore() {
    if (fd_ >= 0)
        ::close(fd_);
}

void FrameStore::Spill() {
    if (fd_ < 0) {
        const char* folder = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkstemp writes the chosen name over the six X's, so the
        // path must be a writable string.
        std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/kq-XXXXXX";
        fd_ = ::mkstemp(path.data());
        if (fd_ < 0)
            Fail("cannot make one");
        ::unlink(path.c_str());
    }
    if (kq::dos::posix::WriteAll(fd_, memory_.data(), memory_.size()) != 0)
        Fail("write failed");
    fileSize_ = memory_.size();
    memory_.clear();
    memory_.shrink_to_fit();
    spilled_ = true;
}

void FrameStore::Append(std::string_view chunk) {
    if (chunk.empty())
        return;
    // Exactly kInMemory bytes still fit: with 524,000 held, a chunk of 288 stays in memory and one
    // of 289 spills.
    if (!spilled_ && memory_.size() + chunk.size() > kInMemory)
        Spill();
    if (spilled_) {
        if (::pwrite(fd_, chunk.data(), chunk.size(), static_cast<off_t>(fileSize_)) !=
            static_cast<ssize_t>(chunk.size()))
            Fail("write failed");
        chunks_.push_back({fileSize_, chunk.size()});
        fileSize_ += chunk.size();
        return;
    }
    chunks_.push_back({memory_.size(), chunk.size()});
    memory_.append(chunk);
}

// The view passed to `visit` holds only during that call: once spilled, the next chunk overwrites
// `buffer_`.
void FrameStore::Visit(bool lastFirst, const std::function<bool(std::string_view)>& visit) {
    for (std::size_t k = 0; k < chunks_.size(); ++k) {
        // Of three chunks, lastFirst gives 2, 1, 0; the bytes inside a chunk keep their order.
        const Chunk& chunk = chunks_[lastFirst ? chunks_.size() - 1 - k : k];
        std::string_view text;
        if (spilled_) {
            buffer_.resize(chunk.size);
            if (kq::dos::posix::PreadFull(fd_, buffer_.data(), chunk.size, static_cast<off_t>(chunk.offset)) !=
                static_cast<ssize_t>(chunk.size))
                Fail("read failed");
            text = buffer_;
        } else {
            text = std::string_view(memory_).substr(chunk.offset, chunk.size);
        }
        if (!visit(text))
            return;
    }
}

void FrameStore::Clear() {
    chunks_.clear();
    memory_.clear();
    spilled_ = false;
    fileSize_ = 0;
    if (fd_ >= 0 && ::ftruncate(fd_, 0) != 0)
        Fail("truncate failed");
}

}  // namespace kq::cli
