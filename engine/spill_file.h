#pragma once
// An anonymous temporary file for data that outgrows its memory budget (the
// hit positions of one site). It lives in $TMPDIR (else /tmp), is unlinked
// at once, and vanishes when closed or when the process ends.
//
// Failures throw kq::dos::RuntimeError: creating or writing 101 (or the
// number the error maps to), reading back 100.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kq::engine {

class SpillFile {
  public:
    SpillFile() = default;
    ~SpillFile();
    SpillFile(SpillFile&& other) noexcept;
    SpillFile& operator=(SpillFile&& other) noexcept;
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Appends bytes; the file is created at the first call.
    void Append(std::span<const std::uint8_t> data);
    // Bytes appended so far.
    std::uint64_t Size() const { return size_; }
    // Reads up to buffer.size() bytes from `offset`; returns how many.
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const;

  private:
    void Create();
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace kq::engine
