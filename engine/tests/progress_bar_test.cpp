#include "engine/progress_bar.h"

#include <gtest/gtest.h>

#include <vector>

namespace kq::engine {
namespace {

// Cells shown after each byte, byte by byte.
std::vector<int> CellsAfterEachByte(std::uint64_t size) {
    std::vector<int> cells;
    for (std::uint64_t p = 1; p <= size; ++p) cells.push_back(ProgressCells(p, size));
    return cells;
}

TEST(ProgressBar, CellsAfterEachByteFollowTheStrictTests) {
    // gaattc: 1, 2, 1, 2, 2, 2 cells at a time; a half is not past 0.5.
    EXPECT_EQ(CellsAfterEachByte(6), (std::vector<int>{1, 3, 4, 6, 8, 10}));
    // 3 bytes: 3, 3 and 4 at a time.
    EXPECT_EQ(CellsAfterEachByte(3), (std::vector<int>{3, 6, 10}));
    EXPECT_EQ(CellsAfterEachByte(1), (std::vector<int>{10}));
    // Exact tenths never pass; the tenth cell comes only at the end.
    EXPECT_EQ(CellsAfterEachByte(10), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
    EXPECT_EQ(ProgressCells(0, 0), 0);
}

TEST(ProgressBar, BlockEndsDrawTheSameCellsAsEveryByte) {
    // A 25-byte file read in blocks of 7: 7, 14, 21, 25.
    ProgressBar bar(25);
    std::vector<int> fresh;
    for (std::uint64_t end : {7u, 14u, 21u, 25u}) fresh.push_back(bar.Advance(end));
    EXPECT_EQ(fresh, (std::vector<int>{2, 3, 3, 2}));
    EXPECT_EQ(bar.Cells(), 10);
    // A big file in 1 MiB blocks still ends with exactly ten.
    const std::uint64_t size = (std::uint64_t{3} << 20) + 5;
    ProgressBar big(size);
    int total = 0;
    for (std::uint64_t p = 1 << 20; p < size; p += 1 << 20) total += big.Advance(p);
    total += big.Advance(size);
    EXPECT_EQ(total, 10);
}

}  // namespace
}  // namespace kq::engine
