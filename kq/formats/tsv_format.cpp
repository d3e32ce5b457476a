// TSV: one header line, then one tab-separated line per row. BED is the
// same without the header line.
#include "kq/formats/row_writers.h"
#include "kq/output.h"

namespace kq::cli {

TsvWriter::TsvWriter(std::vector<Column> columns, Output& output, bool headerLine)
    : columns_(std::move(columns)), output_(output) {
    if (!headerLine)
        return;
    std::string header;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i > 0)
            header.push_back('\t');
        header.append(columns_[i].name);
    }
    header.push_back('\n');
    output_.Write(header);
}

void TsvWriter::FormatRow(std::span<const Cell> cells, std::string& out) const {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out.push_back('\t');
        if (cells[i].kind == Cell::Kind::Text) {
            // A tab or a line end inside a field would shift the columns.
            // Fields are appended whole and mended after (kq sites writes
            // half a million rows per 100 MB: a byte at a time cost a fifth
            // of its run).
            const std::size_t from = out.size();
            out.append(cells[i].text);
            for (auto it = out.begin() + static_cast<std::ptrdiff_t>(from); it != out.end(); ++it)
                if (*it == '\t' || *it == '\n' || *it == '\r')
                    *it = ' ';
        } else {
            AppendCell(cells[i], out);
        }
    }
    out.push_back('\n');
}

void TsvWriter::Put(std::string_view formatted) {
    output_.Write(formatted);
}

void TsvWriter::Finish() {}

}  // namespace kq::cli
