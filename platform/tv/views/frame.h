#pragma once
// TFrame: the border of a window, with its title, number and icons.
//
// Drawn with double lines while the window is active and single lines
// otherwise. Top row: the close icon "[■]" at columns 2..4 (when the window
// has wfClose and is active), the title " Title " centred, the window number
// (1..9) at width - 3 (width - 7 when there is a zoom icon), and the zoom
// icon "[↑]" (zoomed: "[↕]") at width - 5..width - 3 (wfZoom, active). The
// title stands between the close icon's place and the number (or the zoom
// icon's place, or the corner): a title too long for that room is cut with
// "…" (TWindow::GetTitle), and one off-centre is moved in as far as it must. The bottom-right
// corner is the resize handle (wfGrow).
//
// Mouse: a click on the close icon sends cmClose, on the zoom icon (or a
// double click on the top row) cmZoom; dragging the top row moves the
// window (wfMove), dragging the bottom-right corner resizes it (wfGrow).
// Palette slots: 1 passive frame, 2 passive title, 3 active frame, 4 active
// title, 5 icons (onto the window's slots 1, 1, 2, 2, 3).

#include "tv/views/view.h"

namespace tv {

class TFrame : public TView {
  public:
    explicit TFrame(const TRect& bounds);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
};

}  // namespace tv
