#include "tv/controls/text_layout.h"

namespace tv {

std::u32string ToChars(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t ch = b;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            ch = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            ch = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            ch = b & 0x07;
        }
        bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            ch = (ch << 6) | (c & 0x3F);
        }
        if (ok && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF)) {
            out.push_back(ch);
            i += static_cast<std::size_t>(extra) + 1;
        } else {
            out.push_back(b);
            ++i;
        }
    }
    return out;
}

std::vector<TTextRow> LayoutText(std::string_view utf8, int width, int maxRows) {
    std::vector<TTextRow> rows;
    if (width <= 0)
        return rows;
    const std::u32string s = ToChars(utf8);
    const std::size_t n = s.size();
    const auto w = static_cast<std::size_t>(width);
    auto isBreak = [&](std::size_t k) { return s[k] == U'\n' || s[k] == U'\r'; };
    std::size_t p = 0;
    bool centre = false;
    while (p < n && (maxRows < 0 || static_cast<int>(rows.size()) < maxRows)) {
        if (s[p] == kCentreMark) {
            centre = true;
            ++p;
        }
        const std::size_t start = p;
        // Take words while they fit: `lastFit` is the end of the last word
        // that ended within the width.
        std::size_t lastFit = start;
        std::size_t q = start;
        while (q < n && !isBreak(q)) {
            std::size_t e = q;
            while (e < n && s[e] == U' ') ++e;
            while (e < n && s[e] != U' ' && !isBreak(e)) ++e;
            if (e - start > w)
                break;
            lastFit = e;
            q = e;
        }
        std::size_t end;
        if (q >= n || isBreak(q)) {
            end = q;  // the rest of the line fits
        } else if (lastFit > start) {
            end = lastFit;
        } else {
            end = start + w;  // one word wider than the row: cut it
        }
        TTextRow row;
        row.text = s.substr(start, end - start);
        if (end - start > w)
            row.text.resize(w);
        const int len = static_cast<int>(row.text.size());
        row.indent = centre ? (width - len) / 2 : 0;
        rows.push_back(std::move(row));
        p = end;
        while (p < n && s[p] == U' ') ++p;
        if (p < n && isBreak(p)) {
            centre = false;
            if (s[p] == U'\r' && p + 1 < n && s[p + 1] == U'\n')
                ++p;
            ++p;
            // A break at the very end still ends the text.
        }
    }
    return rows;
}

}  // namespace tv
