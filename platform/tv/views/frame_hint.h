#pragma once
// TFrameHint: a short text set into a window's bottom frame row, such as
// the key of a window's own command (" ~C~ Circular [ ] "), drawn in the
// frame's colours: the active frame's while its window is active, the
// passive one's otherwise, the part between '~' marks in the icons' colour.
//
// Built at (x, y) of its window's extent as one row as wide as the text
// (without the '~' marks); it keeps to the window's bottom row when the
// window is resized (gfGrowLoY | gfGrowHiY) and never takes the focus or
// the mouse. Palette: 1 passive frame, 2 active frame, 3 icons (onto the
// window's slots 1, 2 and 3).

#include <string>

#include "tv/views/view.h"

namespace tv {

class TFrameHint : public TView {
  public:
    TFrameHint(TPoint at, std::string text);

    void Draw() override;
    const TPalette& GetPalette() const override;
    void SetState(std::uint16_t aState, bool enable) override;

    // Changes the text (and the view's width) and redraws.
    void SetText(std::string text);
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

// The width of a text with '~' marks, in cells.
int HintWidth(const std::string& text);

}  // namespace tv
