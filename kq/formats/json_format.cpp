// JSON: one array per run, one object per row.
#include "kq/formats/row_writers.h"
#include "kq/output.h"

namespace kq::cli {

namespace {

// Appends the text as a quoted JSON string in pure ASCII. A multi-byte UTF-8 character comes out
// as one escape per byte, not as one character.
void AppendString(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '"' || b == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (b < 0x20 || b >= 0x7f) {
            // Bytes are written as the characters of their codes, so any
            // name gives valid JSON.
            out.append("\\u00");
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 15]);
        } else {
            out.push_back(ch);
        }
    }
    out.push_back('"');
}

}  // namespace

JsonWriter::JsonWriter(std::vector<Column> columns, Output& output) : columns_(std::move(columns)), output_(output) {
    output_.Write("[");
}

// Each row begins with ",\n"; the first row of the document loses the comma.
void JsonWriter::FormatRow(std::span<const Cell> cells, std::string& out) const {
    out.append(",\n{");
    for (std::size_t i = 0; i < cells.size() && i < columns_.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        AppendString(columns_[i].name, out);
        out.push_back(':');
        // The cell's kind decides the quoting here; the column's number flag is not consulted.
        if (cells[i].kind == Cell::Kind::Text) {
            AppendString(cells[i].text, out);
        } else {
            AppendCell(cells[i], out);
        }
    }
    out.push_back('}');
}

void JsonWriter::Put(std::string_view formatted) {
    // Without this, an empty batch would make remove_prefix overrun and would mark a row as
    // written.
    if (formatted.empty())
        return;
    // Only the very first comma goes: ",\n{A},\n{B}" is written as "\n{A},\n{B}", and later
    // batches keep theirs to join on.
    if (!any_) {
        formatted.remove_prefix(1);
        any_ = true;
    }
    output_.Write(formatted);
}

void JsonWriter::Finish() {
    // After "[" this gives "[]" when no row was put.
    output_.Write(any_ ? "\n]\n" : "]\n");
}

// Columns are moved in the one branch taken; BED shares the TSV writer with its header line off.
std::unique_ptr<RowWriter> MakeRowWriter(Format format, std::vector<Column> columns, Output& output) {
    switch (format) {
        case Format::Text: return std::make_unique<TextWriter>(std::move(columns), output);
        case Format::Tsv: return std::make_unique<TsvWriter>(std::move(columns), output, true);
        case Format::Bed: return std::make_unique<TsvWriter>(std::move(columns), output, false);
        case Format::Json: return std::make_unique<JsonWriter>(std::move(columns), output);
    }
    return nullptr;
}

}  // namespace kq::cli
