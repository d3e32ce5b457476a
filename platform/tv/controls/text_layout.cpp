#include "tv/controls/text_layout.h"

#include <algorithm>

#include "tv/views/draw_buffer.h"

namespace tv {

std::string CutText(std::string_view utf8, int maxLen) {
    return CutToWidth(utf8, maxLen);
}

std::vector<TTextRow> LayoutText(std::string_view utf8, int width, int maxRows) {
    std::vector<TTextRow> rows;
    if (width <= 0)
        return rows;
    const std::u32string s = DecodeUtf8(utf8);
    const std::size_t n = s.size();
    // cellsTo[k]: the cells the characters before k take (wide ones two).
    std::vector<int> cellsTo(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k) cellsTo[k + 1] = cellsTo[k] + CharWidth(s[k]);
    auto cells = [&](std::size_t a, std::size_t b) { return cellsTo[b] - cellsTo[a]; };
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
            if (cells(start, e) > width)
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
            // One word wider than the row: cut it (at least one character,
            // so that a wide one in a one-cell row still moves on).
            end = start + 1;
            while (end < n && cells(start, end + 1) <= width) ++end;
        }
        TTextRow row;
        row.text = s.substr(start, end - start);
        std::size_t keep = row.text.size();
        while (keep > 0 && cells(start, start + keep) > width) --keep;
        row.text.resize(keep);
        const int len = cells(start, start + keep);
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
