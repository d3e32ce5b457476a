#include "engine/progress_bar.h"

namespace kq::engine {

int ProgressCells(std::uint64_t position, std::uint64_t size) {
    if (size == 0)
        return 0;  // no byte is ever read
    // Files stay far below 2^59 bytes, so neither product overflows.
    const std::uint64_t tenfold = position * 10u;
    int cells = 0;
    while (cells < 9 && tenfold > size * static_cast<std::uint64_t>(cells + 1)) ++cells;
    if (cells == 9 && position == size)
        cells = 10;
    return cells;
}

int ProgressBar::Advance(std::uint64_t position) {
    const int target = ProgressCells(position, size_);
    const int fresh = target > cells_ ? target - cells_ : 0;
    cells_ += fresh;
    return fresh;
}

}  // namespace kq::engine
