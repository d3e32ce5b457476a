#pragma once
// Whole-row comparison of a rendered screen, printing both pictures as
// plain text when they differ.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv::testing {

using Rows = std::vector<std::string>;

inline std::string Picture(const Rows& rows) {
    std::string s;
    for (const auto& r : rows) s += "    \"" + r + "\",\n";
    return s;
}

inline ::testing::AssertionResult SameRows(const Rows& actual, const Rows& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "screen:\n"
                                         << Picture(actual) << "expected:\n"
                                         << Picture(expected);
}

}  // namespace tv::testing
