#include "tv/screen/cell_buffer.h"

namespace tv {

void TCellBuffer::Resize(int width, int height) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), TCell{});
}

void TCellBuffer::Put(int x, int y, TCell cell) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x)] = cell;
}

TCell TCellBuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return TCell{};
    return cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                  static_cast<std::size_t>(x)];
}

void TCellBuffer::Fill(const TRect& r, TCell cell) {
    for (int y = r.a.y; y < r.b.y; ++y)
        for (int x = r.a.x; x < r.b.x; ++x) Put(x, y, cell);
}

std::string TCellBuffer::RowText(int y) const {
    std::string out;
    for (int x = 0; x < width_; ++x) AppendUtf8(out, At(x, y).ch);
    return out;
}

std::string TCellBuffer::RowAttrs(int y) const {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (int x = 0; x < width_; ++x) {
        TAttr a = At(x, y).attr;
        out += hex[a >> 4];
        out += hex[a & 15];
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t ch) {
    auto c = static_cast<std::uint32_t>(ch);
    // A surrogate or a value past the last code point has no UTF-8 form: it
    // shows as the replacement character.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace tv
