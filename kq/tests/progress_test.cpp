// The progress line's text, and that it stays off standard error when that
// is not a terminal (every run in the other tests has standard error on a
// file and expects it empty).
#include <gtest/gtest.h>

#include "kq/progress.h"

namespace kq::cli {
namespace {

TEST(ProgressTest, LineShowsBytesOfTotalRateAndRecord) {
    EXPECT_EQ(Progress::Line(250'000'000, 1'000'000'000, 2.0, "big.fa", "chr1", 120),
              "kq: big.fa: 250.0 MB of 1000.0 MB (25%), 125.0 MB/s, chr1");
    // A pipe has no total; a record id cannot drive the terminal.
    EXPECT_EQ(Progress::Line(1'500'000, 0, 0.5, "standard input", "a\033[2Jb", 120),
              "kq: standard input: 1.5 MB, 3.0 MB/s, a\\033[2Jb");
    // The line is cut to the terminal's width, less one column.
    EXPECT_EQ(Progress::Line(1'500'000, 0, 0.5, "standard input", "x", 20), "kq: standard input:");
}

}  // namespace
}  // namespace kq::cli
