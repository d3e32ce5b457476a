// Text: aligned columns for people.
#include <algorithm>

#include "dos/runtime_error.h"
#include "kq/formats/row_writers.h"
#include "kq/output.h"

namespace kq::cli {

TextWriter::TextWriter(std::vector<Column> columns, Output& output) : columns_(std::move(columns)), output_(output) {
    // Must precede the header's FormatRow, which reads these widths: a column "strand" of width 3
    // is raised to 6.
    for (auto& column : columns_) column.width = std::max<int>(column.width, static_cast<int>(column.name.size()));
    std::string header;
    std::vector<Cell> names;
    for (const auto& column : columns_) names.push_back(Cell::Of(column.name));
    // The names pass through as Text cells, so the header gets the same padding as the rows.
    FormatRow(names, header);
    output_.Write(header);
}

void TextWriter::FormatRow(std::span<const Cell> cells, std::string& out) const {
    std::string cell;
    for (std::size_t i = 0; i < cells.size() && i < columns_.size(); ++i) {
        cell.clear();
        if (cells[i].kind == Cell::Kind::Text) {
            // No byte of a name may drive the terminal.
            cell = kq::dos::EscapedName(cells[i].text);
        } else {
            AppendCell(cells[i], cell);
        }
        if (i > 0)
            out.append("  ");
        const auto width = static_cast<std::size_t>(columns_[i].width);
        // Measured on the escaped text, which may be longer than the name. A cell of 5 in a width
        // of 8 gets 3 blanks; a wider one is kept whole with none, and the test stops the unsigned
        // subtraction from wrapping.
        const std::size_t pad = cell.size() < width ? width - cell.size() : 0;
        // Lets a left-aligned final column end without trailing blanks.
        const bool last = i + 1 == cells.size() || i + 1 == columns_.size();
        if (columns_[i].number) {
            out.append(pad, ' ');
            out.append(cell);
        } else {
            out.append(cell);
            if (!last)
                out.append(pad, ' ');
        }
    }
    out.push_back('\n');
}

void TextWriter::Put(std::string_view formatted) {
    output_.Write(formatted);
}

void TextWriter::Finish() {}

}  // namespace kq::cli
