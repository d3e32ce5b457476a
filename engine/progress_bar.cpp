#include "engine/progress_bar.h"

namespace kq::engine {

int ProgressCells(std::uint64_t position, std::uint64_t size) {
    if (size == 0)
        return 0;  // no byte is ever read
    // The products are formed in 128 bits, so they are exact for every
    // size and position a file can have.
    __extension__ typedef unsigned __int128 Wide;
    const Wide tenfold = static_cast<Wide>(position) * 10u;
    int cells = 0;
    while (cells < 9 && tenfold > static_cast<Wide>(size) * static_cast<unsigned>(cells + 1))
        ++cells;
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
