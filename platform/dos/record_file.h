#pragma once
// Files of 1-byte records: the sequence files.
//
// Sequential reads are served from large blocks (ReadBlock gives a whole
// block to kernels that want one); Seek positions to a record number (0 for
// the first byte). Failures throw RuntimeError with the file's name. Every
// block read first looks for an interrupting signal (interruption.h) and
// throws Interrupted when one came, so a long pass stops at a block boundary.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "dos/folders.h"

namespace kq::dos {

class RecordFile {
  public:
    // Block size of sequential reads.
    static constexpr std::size_t kBlockSize = 1 << 20;

    RecordFile();
    ~RecordFile();
    RecordFile(RecordFile&&) noexcept;
    RecordFile& operator=(RecordFile&&) noexcept;

    // Opens an existing file for reading (missing: 2, no permission or
    // anything but a regular file: 5, without waiting; missing folder: 3).
    // A relative name is opened from `at`.
    static RecordFile OpenRead(const Folder& at, std::string_view name);
    static RecordFile OpenRead(std::string_view name) { return OpenRead(Folder(), name); }

    const std::string& Name() const;
    // The number of records (bytes) in the file.
    std::int64_t Size() const;
    // The number of the next record to be read.
    std::int64_t Position() const;
    // A record beyond the end positions there (Eof is true, a read gets
    // nothing); a negative record throws 100.
    void Seek(std::int64_t record);
    bool Eof() const;

    // Reads up to buffer.size() bytes from the current position; returns how
    // many were read (0 at the end). A read error throws 100.
    std::size_t Read(std::span<std::uint8_t> buffer);
    // The next block of at most kBlockSize bytes from an internal buffer that
    // stays valid until the next read; empty at the end of the file.
    std::span<const std::uint8_t> ReadBlock();
    // One record; the end of the file throws 100 (reading past the end).
    // Inline while the current block lasts, so a byte-by-byte loop costs no
    // call per byte.
    std::uint8_t ReadByte() {
        if (cur_ != end_)
            return *cur_++;
        return ReadByteSlow();
    }

    void Close();

  private:
    struct Impl;
    std::uint8_t ReadByteSlow();

    std::unique_ptr<Impl> impl_;
    // The unread part of the current block [cur_, end_); both null when no
    // block is loaded.
    const std::uint8_t* cur_ = nullptr;
    const std::uint8_t* end_ = nullptr;
};

}  // namespace kq::dos
