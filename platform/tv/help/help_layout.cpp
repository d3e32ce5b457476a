#include "tv/help/help_layout.h"

#include <algorithm>
#include <utility>

#include "tv/views/draw_buffer.h"

namespace tv {

namespace {

// One unbreakable piece of a wrapped paragraph: a word, or a whole
// cross-reference, with the blanks that preceded it.
struct Piece {
    std::u32string text;
    int target = -1;
    bool blankBefore = false;
};

// The blank flag carries over from one span to the next: "see {Keys}, then" gives "see", "Keys"
// with a blank before it, "," without one, and "then" with one. Runs of blanks count as one, and
// blanks at the end vanish.
std::vector<Piece> Pieces(const THelpParagraph& para) {
    std::vector<Piece> pieces;
    bool blank = false;
    for (const auto& span : para.spans) {
        if (span.IsCrossRef()) {
            pieces.push_back({span.text, span.target, blank});
            blank = false;
            continue;
        }
        bool inWord = false;
        for (char32_t c : span.text) {
            if (c == U' ' || c == U'\t') {
                blank = true;
                inWord = false;
                continue;
            }
            if (!inWord) {
                pieces.push_back({std::u32string(), -1, blank});
                blank = false;
                inWord = true;
            }
            pieces.back().text += c;
        }
    }
    return pieces;
}

}  // namespace

int THelpLayout::Width() const {
    int w = 0;
    for (const auto& r : rows) w = std::max(w, TextWidth(r));
    return w;
}

namespace {

// How many characters from the start of `text` fit into `cells` cells.
std::size_t Fitting(std::u32string_view text, int cells) {
    std::size_t n = 0;
    int used = 0;
    while (n < text.size() && used + CharWidth(text[n]) <= cells) used += CharWidth(text[n++]);
    return n;
}

}  // namespace

THelpLayout LayoutTopic(const THelpTopic& topic, int width) {
    width = std::max(width, 1);
    THelpLayout out;
    for (const auto& para : topic.paragraphs) {
        if (para.literal) {
            std::u32string row;
            for (const auto& span : para.spans) {
                if (span.IsCrossRef())
                    out.refs.push_back({static_cast<int>(out.rows.size()), TextWidth(row),
                                        TextWidth(span.text), span.target});
                row += span.text;
            }
            out.rows.push_back(std::move(row));
            continue;
        }
        std::u32string row;
        int rowCells = 0;
        auto endRow = [&] {
            out.rows.push_back(std::exchange(row, {}));
            rowCells = 0;
        };
        // A piece is placed from its front: `rest` is what is left of it and
        // `restCells` its width, so breaking a long word costs time in line
        // with its length (erasing the placed part each row was quadratic).
        auto place = [&](const Piece& p) {
            std::u32string_view rest = p.text;
            int restCells = TextWidth(rest);
            bool first = true;
            while (first || !rest.empty()) {
                first = false;
                const int need = (row.empty() ? 0 : (p.blankBefore ? 1 : 0)) + restCells;
                if (!row.empty() && rowCells + need > width)
                    endRow();
                if (!row.empty() && p.blankBefore) {
                    row += U' ';
                    ++rowCells;
                }
                std::size_t take = Fitting(rest, width - rowCells);
                if (take == 0 && !row.empty()) {  // a full row: start the next one
                    endRow();
                    take = Fitting(rest, width);
                }
                if (take == 0)
                    take = 1;  // a wide character in a one-cell row
                const std::u32string_view part = rest.substr(0, take);
                const int partCells = TextWidth(part);
                if (p.target >= 0)
                    out.refs.push_back(
                        {static_cast<int>(out.rows.size()), rowCells, partCells, p.target});
                row += part;
                rowCells += partCells;
                restCells -= partCells;
                rest.remove_prefix(take);
                if (!rest.empty())
                    endRow();
            }
        };
        for (const auto& p : Pieces(para)) place(p);
        out.rows.push_back(std::move(row));
    }
    return out;
}

}  // namespace tv
