/*
 * Draws the part of a line list that the scroll offset selects, one screen row at a time, after
 * the constructor has set the scroll range from the list.
 */
#include "shell/viewer/text_viewer.h"

#include "tv/views/draw_buffer.h"

namespace kq::shell {

// A null list is replaced by an empty one, so Draw and Lines can dereference list_ unchecked. The
// range is set once, here.
TTextViewer::TTextViewer(const tv::TRect& bounds, tv::TScrollBar* aHScrollBar,
                         tv::TScrollBar* aVScrollBar, std::unique_ptr<LineList> list)
    : TScroller(bounds, aHScrollBar, aVScrollBar),
      list_(list ? std::move(list) : std::make_unique<LineList>()) {
    growMode = tv::gfGrowHiX | tv::gfGrowHiY;
    SetLimit(kColumns, static_cast<int>(list_->Count()));
}

void TTextViewer::Draw() {
    const tv::TAttr color = static_cast<tv::TAttr>(GetColor(1) & 0xFF);
    for (int y = 0; y < size.y; ++y) {
        tv::TDrawBuffer row(size.x);
        // Blanking the full width first clears old text beside short lines and below the last one.
        row.MoveChar(0, U' ', color, size.x);
        const long i = static_cast<long>(delta.y) + y;
        if (i >= 0 && static_cast<std::size_t>(i) < list_->Count()) {
            const std::string_view line = list_->At(static_cast<std::size_t>(i));
            if (!line.empty()) {
                // Decoding comes before the offset is applied, so delta.x counts characters and
                // cannot split a multi-byte one.
                const std::u32string text = tv::DecodeUtf8(line);
                const std::size_t from = static_cast<std::size_t>(delta.x < 0 ? 0 : delta.x);
                for (std::size_t c = from;
                     c < text.size() && c - from < static_cast<std::size_t>(size.x); ++c)
                    row.PutChar(static_cast<int>(c - from), text[c]);
            }
        }
        WriteLine(0, y, size.x, 1, row);
    }
}

}  // namespace kq::shell
