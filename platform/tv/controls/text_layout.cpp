#include "tv/controls/text_layout.h"

#include <algorithm>

#include "tv/views/draw_buffer.h"

namespace tv {

std::string CutText(std::string_view utf8, int maxLen) {
    std::u32string chars = DecodeUtf8(utf8);
    if (static_cast<int>(chars.size()) > maxLen)
        chars.resize(static_cast<std::size_t>(std::max(maxLen, 0)));
    return EncodeUtf8(chars);
}

std::vector<TTextRow> LayoutText(std::string_view utf8, int width, int maxRows) {
    std::vector<TTextRow> rows;
    if (width <= 0)
        return rows;
    const std::u32string s = DecodeUtf8(utf8);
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
