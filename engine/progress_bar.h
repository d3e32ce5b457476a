#pragma once
// The ten-cell progress bar of the composition count.
//
// After each byte the fraction position / size is compared with k/10 for
// k = 1 .. 9, strictly (greater than), each step only after the one before
// it; the tenth cell comes when the fraction equals 1. So the cells drawn
// after position P are a function of P alone, and applying the rule at the
// end of a block draws exactly the cells the byte-by-byte rule would have
// drawn up to there. The comparison is done on integers (10 P > k size),
// which is what the floating comparison gives for every size a file can
// have.

#include <cstdint>

namespace kq::engine {

// Cells drawn once `position` of `size` bytes are read (0 .. 10).
int ProgressCells(std::uint64_t position, std::uint64_t size);

class ProgressBar {
  public:
    explicit ProgressBar(std::uint64_t size) : size_(size) {}
    // Cells still to draw now that `position` bytes are read; counts them as
    // drawn.
    int Advance(std::uint64_t position);
    int Cells() const { return cells_; }

  private:
    std::uint64_t size_;
    int cells_ = 0;
};

}  // namespace kq::engine
