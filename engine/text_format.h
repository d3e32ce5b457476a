#pragma once
// Number and field formatting of the engine's reports.
//
// Numbers are decimal without leading blanks or zeros, a minus sign only
// when negative. Every figure is exact (shared/figures.h): counts and
// positions are 64-bit, masses 128-bit. A field width right-aligns a text; a longer text widens the
// field (it is never cut).

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/figures.h"

namespace kq::engine {

// `text` right-aligned in `width` characters.
std::string RightAligned(std::string_view text, std::size_t width);

// The decimal text of a number.
template <typename Int>
std::string Decimal(Int value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// Appends the decimal text of a number (the hot path of hit lines).
template <typename Int>
void AppendDecimal(std::string& out, Int value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The decimal text of a mass (128-bit).
inline std::string Decimal(kq::Mass value) {
    return kq::MassText(value);
}

// 25 and 5 hyphens: the rules between report blocks.
inline constexpr std::string_view kLongRule = "-------------------------";
inline constexpr std::string_view kShortRule = "-----";

}  // namespace kq::engine
