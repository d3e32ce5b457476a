#pragma once
// The rows of a subcommand and the four ways of writing them.
//
// A subcommand names its columns once and builds each row as cells; the
// writer of the chosen format turns rows into bytes:
//   text  aligned columns for people: a header line of the column names,
//         numbers right-aligned, words left-aligned, two blanks between;
//   tsv   one header line of the lower-case column names, then one line
//         per row, tab-separated;
//   bed   tab-separated, no header line (the columns are the subcommand's
//         BED columns: record, start, end, name, score, strand);
//   json  one document per run: an array with one object per row, the
//         column names as keys, numbers as numbers.
// FormatRow only reads the writer, so workers can format rows in parallel;
// Put then writes formatted rows in order. Every figure is a 64-bit
// integer, or one scaled by a power of ten (Decimal), so nothing is
// rounded through floating point.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kq::cli {

class Output;

enum class Format { Text, Tsv, Json, Bed };

// "text", "tsv", "json", "bed".
std::string_view FormatName(Format format);

struct Column {
    std::string_view name;  // lower case, as TSV and JSON name it
    bool number = false;    // right-aligned in text, unquoted in JSON
    int width = 0;          // the text width to pad to (at least the name's)
};

struct Cell {
    enum class Kind { Text, Integer, Decimal };
    Kind kind = Kind::Text;
    std::string_view text;
    std::int64_t value = 0;
    int decimals = 0;  // Decimal: value / 10^decimals

    static Cell Of(std::string_view text) { return {Kind::Text, text, 0, 0}; }
    static Cell Of(std::int64_t value) { return {Kind::Integer, {}, value, 0}; }
    static Cell Of(std::uint64_t value) { return {Kind::Integer, {}, static_cast<std::int64_t>(value), 0}; }
    static Cell Fixed(std::int64_t scaled, int decimals) { return {Kind::Decimal, {}, scaled, decimals}; }
};

class RowWriter {
  public:
    virtual ~RowWriter() = default;

    // Appends one row, as this format writes it, to `out`. Thread-safe.
    virtual void FormatRow(std::span<const Cell> cells, std::string& out) const = 0;
    // Writes rows formatted by FormatRow (any number, in order).
    virtual void Put(std::string_view formatted) = 0;
    // Formats and writes one row.
    void Row(std::span<const Cell> cells);
    void Row(std::initializer_list<Cell> cells) { Row(std::span<const Cell>(cells.begin(), cells.size())); }
    // The end of the document (JSON's closing bracket; an empty JSON
    // document is "[]").
    virtual void Finish() = 0;
};

// The writer of `format` for these columns, writing to `output`; it writes
// the header line (text, tsv) or the document's opening at once.
std::unique_ptr<RowWriter> MakeRowWriter(Format format, std::vector<Column> columns, Output& output);

// The text form of a cell: integers in decimal, a Decimal with its point
// ("40.27", "-0.50").
void AppendCell(const Cell& cell, std::string& out);

}  // namespace kq::cli
