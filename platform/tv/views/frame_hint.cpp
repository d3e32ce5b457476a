/*
 * Draws a short marked text as a one-row view, choosing its normal colour by the sfActive state.
 * SetText keeps the view's width in step with the text, and Draw writes the stored text over that
 * width.
 */
#include "tv/views/frame_hint.h"

#include "tv/views/draw_buffer.h"

namespace tv {

int HintWidth(const std::string& text) {
    int width = 0;
    for (char32_t c : DecodeUtf8(text))
        if (c != U'~')
            ++width;
    return width;
}

// The base class is initialised before text_, so HintWidth reads the text before it is moved away.
TFrameHint::TFrameHint(TPoint at, std::string text)
    : TView(TRect(at.x, at.y, at.x + HintWidth(text), at.y + 1)), text_(std::move(text)) {
    growMode = gfGrowLoY | gfGrowHiY;
    eventMask = 0;
}

const TPalette& TFrameHint::GetPalette() const {
    static const TPalette palette{1, 2, 3};
    return palette;
}

void TFrameHint::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Draw picks its palette slot by sfActive, so a change of that state needs a repaint.
    if ((aState & sfActive) != 0)
        DrawView();
}

void TFrameHint::SetText(std::string text) {
    text_ = std::move(text);
    TRect r = GetBounds();
    // The left edge stays; only the right one moves.
    r.b.x = r.a.x + HintWidth(text_);
    Locate(r);
    DrawView();
}

void TFrameHint::Draw() {
    const TAttr text = MapColor(GetState(sfActive) ? 2 : 1);
    const TAttr hot = MapColor(3);
    TDrawBuffer row(size.x);
    row.MoveCStr(0, text_, MakeAttrPair(text, hot));
    WriteLine(0, 0, size.x, 1, row);
}

}  // namespace tv
