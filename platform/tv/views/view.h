#pragma once
// TView: the base of everything on the screen.
//
// A view is a rectangle of cells placed relative to its owner (a TGroup):
// `origin` is its top-left corner in the owner's coordinates and `size` its
// width and height. It draws itself in Draw() through the drawing calls
// below (WriteLine, WriteBuf, WriteChar, WriteStr), which write characters
// and attributes into the screen buffer of the root of its owner chain,
// clipped to the view and to every owner. Drawing is painter's order: the
// owner paints its children back to front, so a view inserted later is drawn
// over an earlier one.
//
// Colours are named by slot: GetColor(slot) maps the slot through the
// view's palette (GetPalette, overridable), then its owner's and so on up to
// the application, whose palette holds the attribute bytes. An empty palette
// passes the slot through unchanged; a slot outside a palette gives
// kErrorAttr.
//
// Events reach a view through HandleEvent. A view that handles an event
// calls ClearEvent(event) so that no one else sees it.

#include <cstdint>
#include <string_view>

#include "tv/screen/cell_buffer.h"
#include "tv/screen/event.h"
#include "tv/views/commands.h"
#include "tv/views/data_record.h"
#include "tv/views/draw_buffer.h"
#include "tv/views/palette.h"

namespace tv {

class TGroup;
class TProgram;

// State flags (TView::state).
enum : std::uint16_t {
    sfVisible = 0x0001,
    sfCursorVis = 0x0002,
    sfCursorIns = 0x0004,
    sfShadow = 0x0008,
    sfActive = 0x0010,    // the view's window is the active one
    sfSelected = 0x0020,  // the view is its owner's current view
    sfFocused = 0x0040,   // selected, and every owner up the chain is too
    sfDragging = 0x0080,
    sfDisabled = 0x0100,
    sfModal = 0x0200,  // the view runs in ExecView
    sfDefault = 0x0400,
    sfExposed = 0x0800,  // the view is inserted into a chain reaching a screen
};

// Option flags (TView::options).
enum : std::uint16_t {
    ofSelectable = 0x0001,  // can become the current view (focus)
    ofTopSelect = 0x0002,   // selecting it brings it to the front
    ofFirstClick = 0x0004,  // the click that selects it is also handled
    ofFramed = 0x0008,
    ofPreProcess = 0x0010,   // sees focused events before the current view
    ofPostProcess = 0x0020,  // sees focused events after the current view
    ofBuffered = 0x0040,
    ofTileable = 0x0080,
    ofCenterX = 0x0100,  // centred across its owner when inserted
    ofCenterY = 0x0200,  // centred down its owner when inserted
    ofCentered = 0x0300,
    ofValidate = 0x0400,
};

// Growth modes (TView::growMode): which edges follow the owner's bottom-right
// corner when the owner changes size.
enum : std::uint8_t {
    gfGrowLoX = 0x01,  // the left edge moves with the owner's right edge
    gfGrowLoY = 0x02,  // the top edge moves with the owner's bottom edge
    gfGrowHiX = 0x04,  // the right edge moves with the owner's right edge
    gfGrowHiY = 0x08,  // the bottom edge moves with the owner's bottom edge
    gfGrowAll = 0x0F,
    gfGrowRel = 0x10,  // edges keep their proportion of the owner's size
};

// Drag modes (TView::dragMode) for DragView.
enum : std::uint8_t {
    dmDragMove = 0x01,
    dmDragGrow = 0x02,
    dmLimitLoX = 0x10,
    dmLimitLoY = 0x20,
    dmLimitHiX = 0x40,
    dmLimitHiY = 0x80,
    dmLimitAll = 0xF0,
};

class TView {
  public:
    explicit TView(const TRect& bounds);
    virtual ~TView();  // leaves its owner first when it is still inserted
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // --- Placement (owner coordinates) ---
    TRect GetBounds() const;    // origin .. origin + size
    TRect GetExtent() const;    // (0, 0, size.x, size.y)
    TRect GetClipRect() const;  // the part not cut off by its owners, own coordinates
    // Moves and sizes the view; ChangeBounds also redraws it and lets a
    // group recompute its children (growth modes).
    void SetBounds(const TRect& bounds);
    virtual void ChangeBounds(const TRect& bounds);
    // ChangeBounds after clamping the size to SizeLimits.
    void Locate(TRect bounds);
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);
    // The smallest and largest size the view may take (defaults: 0x0 and the
    // owner's size, or a huge size with no owner).
    virtual void SizeLimits(TPoint& min, TPoint& max);
    // The new bounds of this view when its owner's size changes by `delta`,
    // by its growth mode. The view keeps the bounds it was last put at (by
    // anything but its owner's resize) with the owner's size of that moment,
    // and takes its bounds from those every time, so that no clamping while
    // the owner is small is ever carried on: an owner back at that size puts
    // the view exactly where it was. The width and height are clamped to the
    // size limits (never below 0) for the owner's size of the moment only.
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    // The bounds the view was last put at and its owner's size then (the
    // bounds of now and the owner's size of now when it was put since).
    void KeptBounds(TRect& bounds, TPoint& ownerSize) const;
    // `bounds` moved by the growth mode for an owner whose size goes from
    // oldOwner to newOwner (no size limits applied).
    TRect GrowBounds(TRect bounds, TPoint oldOwner, TPoint newOwner) const;
    // Called by a group once the view is its child (centred when it asks to
    // be), before it is selected and drawn. Default: nothing; a window
    // brings itself into an owner too small for it here.
    virtual void Inserted();

    // Screen (global) <-> view (local) coordinates, for mouse positions.
    TPoint MakeGlobal(TPoint local) const;
    TPoint MakeLocal(TPoint global) const;
    // True when the global point lies in the visible part of the view.
    bool MouseInView(TPoint global) const;
    bool ContainsMouse(const TEvent& event) const;

    // --- Drawing ---
    virtual void Draw();  // default: fills the view with blanks in slot 1
    // Redraws the view if it is exposed (the screen is repainted before the
    // next flush; the view's own Draw writes into the buffer).
    void DrawView();
    bool Exposed() const;
    // Writes a block w cells wide and h rows high at (x, y): from `cells`
    // row after row (w * h cells), or from a draw buffer, whose one row
    // (at most its width) is written on each of the h rows. Everything is
    // clipped to the view and its owners; no screen: nothing is written.
    void WriteBuf(int x, int y, int w, int h, const TCell* cells);
    void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& b);
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& b);  // same as WriteBuf
    void WriteChar(int x, int y, char32_t ch, TAttr attr, int count);
    void WriteStr(int x, int y, std::string_view text, TAttr attr);
    // The screen the view draws into (the root's buffer), nullptr when the
    // chain reaches none.
    TCellBuffer* ScreenBuffer() const;

    // --- Colours ---
    // The view's palette: slot map onto its owner's. Default: empty (slots
    // pass through).
    virtual const TPalette& GetPalette() const;
    // Maps slot `color` through this view's palette and every owner's.
    TAttr MapColor(std::uint8_t color) const;
    // Low byte: slot for the normal attribute, high byte: slot for the second
    // one; returns the two attributes in the same layout (for MoveCStr).
    TAttrPair GetColor(std::uint16_t colorSlots) const;

    // --- Events ---
    // Default: a mouse press on a selectable, not selected, enabled view
    // selects it (and the press is consumed unless ofFirstClick).
    virtual void HandleEvent(TEvent& event);
    // Marks the event handled: what = evNothing, infoPtr = this view.
    void ClearEvent(TEvent& event);
    // Takes the next event for this view (asks the owner chain up to the
    // program), and puts one back in front of the queue.
    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(const TEvent& event);
    // Reads events until one of the kinds in `mask` arrives (mouse tracking
    // loops); returns false when the mouse button was released (evMouseUp)
    // or input has ended.
    bool MouseEvent(TEvent& event, std::uint16_t mask);
    bool EventAvail();
    // The event kinds the view is interested in (kept for views that
    // check it; routing does not filter on it).
    std::uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

    // --- Modal runs ---
    // The loop of a modal run; TGroup overrides it. A plain view returns
    // cmCancel at once.
    virtual std::uint16_t Execute();
    // Ends the modal run of the innermost modal view with `command`.
    virtual void EndModal(std::uint16_t command);
    // May the view be closed or used with `command`? (cmValid: was it built
    // right?) Default true.
    virtual bool Valid(std::uint16_t command);
    // The innermost modal view above this one (this one when modal).
    TView* TopView();

    // --- State ---
    bool GetState(std::uint16_t aState) const { return (state & aState) == aState; }
    virtual void SetState(std::uint16_t aState, bool enable);
    void Show();
    void Hide();
    // Makes the view its owner's current view (only a selectable view);
    // brings it to the front first when ofTopSelect.
    void Select();
    // Brings the view to the front of its owner's Z-order.
    void MakeFirst();
    // True when the view lies in its owner's focused chain and no view
    // refused to give up the focus (Valid(cmReleasedFocus)).
    bool Focus();
    void BlockCursor();
    void NormalCursor();
    void ShowCursor();
    void HideCursor();
    void SetCursor(int x, int y);
    void EnableCommands(const TCommandSet& commands);
    void DisableCommands(const TCommandSet& commands);
    static bool CommandEnabled(std::uint16_t command);

    // --- Data record ---
    // Views that carry data write their value(s) to the record (GetData) or
    // read them from it (SetData); the default carries none. A group does
    // this for its children in insertion order.
    virtual void GetData(TDataRecord& record);
    virtual void SetData(TDataReader& reader);

    // --- Help ---
    virtual std::uint16_t GetHelpCtx();
    std::uint16_t helpCtx = hcNoContext;

    // --- Keyboard-move and mouse-drag support ---
    // Moves (dmDragMove) or resizes (dmDragGrow) the view: with the mouse
    // (event is an evMouseDown), following the mouse until the button is
    // released; or by keys (event is anything else): arrows move, Shift +
    // arrows resize, Enter keeps, Esc restores. Stays within `limits` (owner
    // coordinates) and the size limits.
    void DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

    // The owner and where the view lives in it.
    TGroup* Owner() const { return owner_; }
    // The next and previous view in the owner's insertion (Tab) order, with
    // wrap-around; nullptr when there is no owner.
    TView* NextView() const;
    TView* PrevView() const;

    TPoint origin;
    TPoint size;
    TPoint cursor;
    std::uint16_t state = sfVisible;
    std::uint16_t options = 0;
    std::uint8_t growMode = 0;
    std::uint8_t dragMode = dmLimitLoY;

    // The set of enabled commands, shared by all views (commands 256 and
    // above are always enabled).
    static TCommandSet curCommandSet;
    static bool commandSetChanged;

  protected:
    friend class TGroup;
    TGroup* owner_ = nullptr;

  private:
    // The bounds the view was put at, in an owner of keptOwner_'s size, and
    // the bounds CalcBounds last gave from them.
    TRect keptBounds_;
    TPoint keptOwner_;
    TRect grownBounds_;
    bool haveGrown_ = false;
};

// Sends an event to `receiver` at once (HandleEvent). When some view
// handled it (ClearEvent sets what = evNothing and infoPtr = that view),
// returns that infoPtr; otherwise nullptr. nullptr receiver: nullptr.
void* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr);

// Draws `root` (a view with no owner) into `screen` at the root's origin:
// for tests and for the program's own repaint.
void RenderView(TView& root, TCellBuffer& screen);

}  // namespace tv
