/*
 * Checks the history lists, which are shared state told apart by number, so each test clears them
 * before it starts and again when it ends.
 */
#include <gtest/gtest.h>

#include "tv/controls/history_list.h"

namespace tv {
namespace {

TEST(HistoryList, MostRecentFirstNoDuplicatesNoEmpties) {
    ClearHistory();
    HistoryAdd(0, "lpt2");
    HistoryAdd(0, "");
    HistoryAdd(0, "a.res");
    HistoryAdd(0, "lpt2");
    HistoryAdd(1, "other");
    ASSERT_EQ(HistoryCount(0), 2u);
    EXPECT_EQ(HistoryStr(0, 0), "lpt2");
    EXPECT_EQ(HistoryStr(0, 1), "a.res");
    EXPECT_EQ(HistoryStr(0, 2), "");
    EXPECT_EQ(HistoryCount(1), 1u);
    EXPECT_EQ(HistoryCount(255), 0u);
    ClearHistory();
    EXPECT_EQ(HistoryCount(0), 0u);
}

TEST(HistoryList, OldestDropsOut) {
    ClearHistory();
    // With a limit of N the loop adds "0" to N + 2, three too many, so "0", "1" and "2" drop out
    // and "3" is the oldest left.
    for (std::size_t i = 0; i < kMaxHistoryEntries + 3; ++i) HistoryAdd(9, std::to_string(i));
    EXPECT_EQ(HistoryCount(9), kMaxHistoryEntries);
    EXPECT_EQ(HistoryStr(9, 0), std::to_string(kMaxHistoryEntries + 2));
    EXPECT_EQ(HistoryStr(9, kMaxHistoryEntries - 1), "3");
    ClearHistory();
}

}  // namespace
}  // namespace tv
