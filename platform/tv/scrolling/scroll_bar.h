#pragma once
// TScrollBar: a vertical or horizontal bar that shows and changes a value
// within a range.
//
// A bar one column wide is vertical (▲ ▒▒■▒▒ ▼), any other is horizontal
// (◄ ▒▒■▒▒ ►); the thumb ■ stands where the value lies in the range (see
// scroll_math.h). Whenever the value changes the bar redraws itself and
// broadcasts cmScrollBarChanged (infoPtr: the bar) to its owner, which is how
// scrollers and list viewers follow it.
//
// Mouse: a press first broadcasts cmScrollBarClicked to the owner. On an
// arrow the value moves by the arrow step, in a page zone by the page step,
// and again for every auto-repeat event (evMouseAuto) while the button is
// held and the mouse stays on that part (a page zone stops once the thumb
// has reached the mouse). Pressing the thumb drags it: the value follows the
// mouse along the bar until the button is released. The wheel moves a bar by
// three arrow steps (up and left back, down and right on); the sideways
// wheel moves only a horizontal bar.
//
// Keys, only for a bar that handles the keyboard (ofPostProcess, as
// TWindow::StandardScrollBar with sbHandleKeyboard makes it):
//   vertical:   Up, Down (arrow step), PgUp, PgDn (page step), Ctrl-PgUp
//               (the minimum), Ctrl-PgDn (the maximum);
//   horizontal: Left, Right (arrow step), Ctrl-Left, Ctrl-Right (page
//               step), Home (the minimum), End (the maximum).
//
// Palette: 1 page, 2 arrows, 3 thumb (onto the window's slots 4, 5, 5).

#include "tv/scrolling/scroll_math.h"
#include "tv/views/view.h"

namespace tv {

class TScrollBar : public TView {
  public:
    explicit TScrollBar(const TRect& bounds);

    void Draw() override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    // Tells the owner the value changed (cmScrollBarChanged).
    virtual void ScrollDraw();
    // The change of value a click on `part` asks for (sb* parts).
    virtual int ScrollStep(int part);

    // Sets everything at once: the range is made non-empty (max >= min) and
    // the value clamped into it. Redraws when anything changed; calls
    // ScrollDraw when the value changed.
    void SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void SetRange(int aMin, int aMax);
    void SetStep(int aPgStep, int aArStep);
    void SetValue(int aValue);

    // Handles one key as the keyboard rules above say, whether or not the
    // bar itself takes keys (a scroller hands its keys to its bars this
    // way). Returns true when the key is one of the bar's.
    bool HandleKey(std::uint16_t keyCode);

    bool Vertical() const { return size.x == 1; }
    // Length along the bar, and the thumb's cell (-1: no track).
    int Length() const { return Vertical() ? size.y : size.x; }
    int ThumbPos() const;
    // The part under a point in the bar's own coordinates (-1: outside).
    int PartAt(TPoint local) const;

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pgStep = 1;
    int arStep = 1;

  private:
    void TrackMouse(TEvent& event);
    void DragThumb(TEvent& event);
};

// The bars a scrolling view is tied to are views of its owner (a window's
// standard bars), which may take one out and destroy it first.
// DropLostScrollBars forgets each bar `owner` no longer holds (pointers are
// only compared, never followed); ShowScrollBars then shows or hides the bars
// left. Neither does anything without an owner.
void DropLostScrollBars(const TGroup* owner, TScrollBar*& h, TScrollBar*& v);
void ShowScrollBars(const TGroup* owner, TScrollBar*& h, TScrollBar*& v, bool show);

}  // namespace tv
