/*
 * Renders cells as text in integer arithmetic, and joins FormatRow and Put into the one-row path
 * that the writers inherit. A Decimal gets its point by cutting its string of digits.
 */
#include <charconv>

#include "kq/formats/table.h"

namespace kq::cli {

std::string_view FormatName(Format format) {
    switch (format) {
        case Format::Text: return "text";
        case Format::Tsv: return "tsv";
        case Format::Json: return "json";
        case Format::Bed: return "bed";
    }
    return "";
}

void AppendCell(const Cell& cell, std::string& out) {
    if (cell.kind == Cell::Kind::Text) {
        out.append(cell.text);
        return;
    }
    // The largest 64-bit magnitude has 20 digits, so to_chars always has room and its error code
    // can be ignored.
    char digits[32];
    const bool negative = cell.value < 0;
    // The magnitude as unsigned, so that the smallest value has one too.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(cell.value)
                                             : static_cast<std::uint64_t>(cell.value);
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
    (void)ec;
    std::string_view text(digits, static_cast<std::size_t>(end - digits));
    if (negative)
        out.push_back('-');
    if (cell.kind == Cell::Kind::Integer || cell.decimals <= 0) {
        out.append(text);
        return;
    }
    const auto decimals = static_cast<std::size_t>(cell.decimals);
    // Too few digits for a whole part: 5 with 2 decimals gives "0." + "0" + "5", and 50 gives
    // "0.50".
    if (text.size() <= decimals) {
        out.append("0.");
        out.append(decimals - text.size(), '0');
        out.append(text);
        return;
    }
    // 4027 with 2 decimals splits into "40" and "27".
    out.append(text.substr(0, text.size() - decimals));
    out.push_back('.');
    out.append(text.substr(text.size() - decimals));
}

void RowWriter::Row(std::span<const Cell> cells) {
    std::string text;
    FormatRow(cells, text);
    Put(text);
}

}  // namespace kq::cli
