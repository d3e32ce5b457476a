#pragma once
// The positions at which one site was found, in increasing order.
//
// Positions are kept as variable-length deltas (one byte for a gap below
// 128), in a small memory buffer that is moved to a SpillFile whenever it
// fills, so a site found at every position of a huge sequence costs a
// fixed amount of memory.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/spill_file.h"

namespace kq::engine {

class HitList {
  public:
    // Bytes kept in memory before they are spilled.
    static constexpr std::size_t kMemoryBudget = 16 * 1024;

    // `position` must be greater than the one added before (1-based).
    void Add(std::uint64_t position) {
        std::uint64_t delta = position - last_;
        last_ = position;
        ++count_;
        while (delta >= 0x80) {
            buffer_.push_back(static_cast<std::uint8_t>(delta | 0x80));
            delta >>= 7;
        }
        buffer_.push_back(static_cast<std::uint8_t>(delta));
        if (buffer_.size() >= kMemoryBudget)
            Spill();
    }

    std::uint64_t Count() const { return count_; }
    bool Spilled() const { return spill_.IsOpen(); }

    // Calls visit(position) for every position in order.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        std::uint64_t position = 0;
        std::uint64_t delta = 0;
        unsigned shift = 0;
        auto decode = [&](const std::uint8_t* p, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                delta |= static_cast<std::uint64_t>(p[i] & 0x7F) << shift;
                if (p[i] & 0x80) {
                    shift += 7;
                    continue;
                }
                position += delta;
                delta = 0;
                shift = 0;
                visit(position);
            }
        };
        if (spill_.IsOpen()) {
            std::vector<std::uint8_t> chunk(kMemoryBudget * 4);
            std::uint64_t offset = 0;
            for (;;) {
                const std::size_t n = spill_.ReadAt(offset, chunk);
                if (n == 0)
                    break;
                decode(chunk.data(), n);
                offset += n;
            }
        }
        decode(buffer_.data(), buffer_.size());
    }

  private:
    void Spill();

    std::vector<std::uint8_t> buffer_;
    std::uint64_t last_ = 0;
    std::uint64_t count_ = 0;
    SpillFile spill_;
};

}  // namespace kq::engine
