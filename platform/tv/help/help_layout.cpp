#include "tv/help/help_layout.h"

#include <algorithm>
#include <utility>

namespace tv {

namespace {

// One unbreakable piece of a wrapped paragraph: a word, or a whole
// cross-reference, with the blanks that preceded it.
struct Piece {
    std::u32string text;
    int target = -1;
    bool blankBefore = false;
};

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
    std::size_t w = 0;
    for (const auto& r : rows) w = std::max(w, r.size());
    return static_cast<int>(w);
}

THelpLayout LayoutTopic(const THelpTopic& topic, int width) {
    width = std::max(width, 1);
    const auto w = static_cast<std::size_t>(width);
    THelpLayout out;
    for (const auto& para : topic.paragraphs) {
        if (para.literal) {
            std::u32string row;
            for (const auto& span : para.spans) {
                if (span.IsCrossRef())
                    out.refs.push_back({static_cast<int>(out.rows.size()),
                                        static_cast<int>(row.size()),
                                        static_cast<int>(span.text.size()), span.target});
                row += span.text;
            }
            out.rows.push_back(std::move(row));
            continue;
        }
        std::u32string row;
        auto place = [&](const Piece& p) {
            std::u32string text = p.text;
            bool first = true;
            while (first || !text.empty()) {
                first = false;
                std::size_t need = (row.empty() ? 0 : (p.blankBefore ? 1 : 0)) + text.size();
                if (!row.empty() && row.size() + need > w) {
                    out.rows.push_back(std::exchange(row, {}));
                }
                if (!row.empty() && p.blankBefore)
                    row += U' ';
                std::size_t take = std::min(text.size(), w - row.size());
                if (take == 0) {  // a full row: start the next one
                    out.rows.push_back(std::exchange(row, {}));
                    take = std::min(text.size(), w);
                }
                if (p.target >= 0)
                    out.refs.push_back({static_cast<int>(out.rows.size()),
                                        static_cast<int>(row.size()), static_cast<int>(take),
                                        p.target});
                row += text.substr(0, take);
                text.erase(0, take);
                if (!text.empty())
                    out.rows.push_back(std::exchange(row, {}));
            }
        };
        for (const auto& p : Pieces(para)) place(p);
        out.rows.push_back(std::move(row));
    }
    return out;
}

}  // namespace tv
