#pragma once
// TWindow: a framed, movable, resizable, zoomable group with a title and a
// number (1..9 shows on the frame; Alt + that digit selects it on the
// desktop).
//
// Built with bounds, title and number: flags wfMove | wfGrow | wfClose |
// wfZoom, options ofSelectable | ofTopSelect, state sfShadow, growMode 0,
// the blue window palette, and a TFrame over its whole extent inserted
// first.
//
// When its owner (the desktop) changes size, a window keeps the bounds it
// was last put at (by the program, a move, a resize or a zoom) and takes
// them again from those every time: moved by its growth mode from the
// owner's size of that moment, then clamped into the owner where it no
// longer fits (never smaller than its size limits, never left outside).
// So a desktop shrunk to nothing and grown back shows every window where it
// was. A window that filled its owner (zoomed, or built the desktop's size)
// keeps filling it. A window inserted into an owner too small for it is
// cut and brought into it the same way at once, so a window that has not
// been moved stands, after any run of resizes, where it would stand had it
// been opened at the final size. Zooming back after a resize gives the bounds from
// before the zoom, clamped the same way. A window that keeps its centre
// (keepsCentred: every dialog, and windows centred when inserted) and stood
// centred in its owner when it was put there stays centred on every size
// (clamped into the owner where it no longer fits).
//
// Commands it handles (evCommand with infoPtr nullptr or this window):
//   cmClose   closes it (Close), or, while it runs modally, puts cmCancel;
//   cmCancel  ends its modal run with cmCancel;
//   cmZoom    zooms it to its owner's size, or back to where it was;
//   cmResize  moves (arrows) and resizes (Shift + arrows) it by keyboard;
//             Enter keeps the new place, Esc restores the old one.
// Keys: Tab and Shift-Tab move the focus among its controls.
// Broadcast cmSelectWindowNum (infoLong == number) selects it.

#include <cstdint>
#include <string>

#include "tv/views/frame.h"
#include "tv/views/group.h"

namespace tv {

class TScrollBar;

// Window flags (TWindow::flags).
enum : std::uint8_t {
    wfMove = 0x01,
    wfGrow = 0x02,
    wfClose = 0x04,
    wfZoom = 0x08,
};

// Window palettes (TWindow::palette).
enum : int { wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2 };

// Window numbers.
inline constexpr short wnNoNumber = 0;

// Scroll bar options for StandardScrollBar.
enum : std::uint16_t {
    sbHorizontal = 0x0000,
    sbVertical = 0x0001,
    sbHandleKeyboard = 0x0002,
};

class TWindow : public TGroup {
  public:
    TWindow(const TRect& bounds, std::string title, short number);

    // Closes the window when Valid(cmClose): it leaves its owner and is
    // destroyed after the current event.
    virtual void Close();
    virtual void Zoom();
    // The title, fitted into maxSize cells: cut with "…" as its last cell
    // when it is longer (nothing for no room).
    virtual std::string GetTitle(int maxSize) const;

    // A scroll bar along the right edge (sbVertical: column width - 1, rows
    // 1..height - 2) or the bottom edge (sbHorizontal: row height - 1,
    // columns 2..width - 3), inserted into the window and returned.
    // sbHandleKeyboard makes it react to keys (ofPostProcess). Implemented
    // with the scroll bar (tv/scrolling), which owns TScrollBar.
    TScrollBar* StandardScrollBar(std::uint16_t options);

    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;  // min 16 x 6
    void CalcBounds(TRect& bounds, TPoint delta) override;
    void ChangeBounds(const TRect& bounds) override;
    void Inserted() override;
    // A child put inside the frame is drawn inside the frame, also while the
    // window is too small for it; the frame and views put on it (scroll
    // bars) get the whole window.
    TRect ChildClip(const TView& child) const override;
    const TPalette& GetPalette() const override;

    TFrame* frame = nullptr;
    std::string title;
    short number;
    std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect zoomRect;  // where it was before zooming
    int palette = wpBlueWindow;
    // Centred once, centred on every size of the owner (see above).
    bool keepsCentred = false;

  private:
    // The bounds the window was put at, within an owner of wantedOwner_'s
    // size (or the whole owner), and the bounds last taken from them.
    struct Placement {
        TRect bounds;
        TPoint owner;
        bool fillsOwner = false;
        bool centredX = false;  // stood centred across the owner
        bool centredY = false;  // stood centred down the owner
    };
    // The placement of `bounds` put in an owner of `owner`'s size.
    Placement PutAt(const TRect& bounds, TPoint owner);
    Placement Wanted();
    TRect Derive(const Placement& wanted, TPoint owner);
    Placement wanted_;
    TRect derived_;
    bool haveDerived_ = false;
    bool placing_ = false;
    TPoint zoomOwner_;
    bool haveZoomOwner_ = false;
};

// True when the window is zoomed (fills its owner).
bool IsZoomed(const TWindow& window);

}  // namespace tv
