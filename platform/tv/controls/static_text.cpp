/*
 * Lays the text out afresh on each draw and paints every row of the view, blanks first, so nothing
 * from an earlier text stays behind.
 */
#include "tv/controls/static_text.h"

#include <algorithm>

#include "tv/controls/text_layout.h"

namespace tv {

TStaticText::TStaticText(const TRect& bounds, std::string_view text) : TView(bounds), text_(text) {}

void TStaticText::Draw() {
    const TAttr color = static_cast<TAttr>(GetColor(1) & 0xFF);
    // Taken through the virtual GetText, not text_, so a derived class can change what is shown.
    const auto rows = LayoutText(GetText(), size.x, size.y);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b(std::max(size.x, 1));
        b.MoveChar(0, U' ', color, size.x);
        if (y < static_cast<int>(rows.size())) {
            const auto& row = rows[static_cast<std::size_t>(y)];
            b.MoveStr(row.indent, EncodeUtf8(row.text), 0);
        }
        WriteLine(0, y, size.x, 1, b);
    }
}

const TPalette& TStaticText::GetPalette() const {
    static const TPalette palette{dpStaticText};
    return palette;
}

}  // namespace tv
