#pragma once
// The protein of one reading frame held until its turn to be written.
//
// FASTA writes one frame after another, while a record's blocks give every
// frame at once: each frame but the one written as it comes is held here as
// the chunks the blocks gave. Up to 512 KiB stay in memory; beyond that the
// chunks go to an unnamed temporary file in $TMPDIR (else /tmp), so memory
// stays flat for a record of any size.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kq::cli {

class FrameStore {
  public:
    FrameStore() = default;
    ~FrameStore();
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;

    void Append(std::string_view chunk);
    // Visits every chunk, first to last or last to first; `visit` returns
    // false to stop.
    void Visit(bool lastFirst, const std::function<bool(std::string_view)>& visit);
    // Empties the store (the file is kept for the next record).
    void Clear();

    static constexpr std::size_t kInMemory = 512u << 10;

  private:
    struct Chunk {
        std::uint64_t offset;
        std::size_t size;
    };
    void Spill();

    std::vector<Chunk> chunks_;
    std::string memory_;
    int fd_ = -1;
    bool spilled_ = false;
    std::uint64_t fileSize_ = 0;
    std::string buffer_;
};

}  // namespace kq::cli
