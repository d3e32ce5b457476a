/*
 * Places, draws and colours a rectangle of cells and passes events between it and its owner. Many
 * queries walk the owner chain: coordinates add up origins, clipping cuts at each owner, and
 * colours pass through each palette. The text and line calls end in the cell version of WriteBuf,
 * which needs a root with a buffer or a RenderView call in progress. MoveTo, GrowTo and DragView
 * place the view through Locate, while CalcBounds answers an owner's resize from remembered
 * bounds. SetState ties selection to focus and tells the owner of both.
 */
#include "tv/views/view.h"

#include <algorithm>
#include <climits>

#include "tv/views/group.h"
#include "tv/views/program.h"

namespace tv {

// Both statics are shared by all views. Enabling or disabling raises the flag even when the set
// ends up as it was, and nothing here lowers it.
TCommandSet TView::curCommandSet = TCommandSet::All();
bool TView::commandSetChanged = false;

namespace {
// The screen a RenderView call draws into, for roots that hold none.
TCellBuffer* g_renderTarget = nullptr;

const TView* RootOf(const TView* v) {
    while (v->Owner() != nullptr) v = v->Owner();
    return v;
}
}  // namespace

TView::TView(const TRect& bounds) {
    SetBounds(bounds);
}

TView::~TView() {
    // Remove hands back an owning pointer; release() drops that ownership, or the view would be
    // deleted a second time while it is being destroyed.
    if (owner_ != nullptr)
        owner_->Remove(this).release();
}

TRect TView::GetBounds() const {
    return TRect(origin, origin + size);
}
TRect TView::GetExtent() const {
    return TRect(0, 0, size.x, size.y);
}

TRect TView::GetClipRect() const {
    // The view's extent in global coordinates, cut by every owner (by the
    // part of it each owner gives the view on the way up).
    TPoint g = MakeGlobal({0, 0});
    TRect clip(g, g + size);
    const TView* v = this;
    // `v` trails one step behind `o`, so each owner is asked about its direct child on the path,
    // not about this view. ChildClip answers in the owner's coordinates, hence the move by `og`
    // before cutting.
    for (const TGroup* o = owner_; o != nullptr; v = o, o = o->Owner()) {
        TPoint og = o->MakeGlobal({0, 0});
        TRect part = o->ChildClip(*v);
        part.Move(og.x, og.y);
        clip.Intersect(part);
    }
    // Back to the view's own coordinates. A 10x3 view at (75, 2) in an 80x25 root at (0, 0) that
    // clips only to its extent gives (75, 2)-(80, 5) globally, returned as (0, 0)-(5, 3).
    clip.Move(-g.x, -g.y);
    return clip;
}

void TView::KeptBounds(TRect& bounds, TPoint& ownerSize) const {
    // Bounds that still equal CalcBounds' last result mean nobody has moved the view since, so the
    // remembered pair holds. Any other bounds count as a new placement.
    if (haveGrown_ && GetBounds() == grownBounds_) {
        bounds = keptBounds_;
        ownerSize = keptOwner_;
    } else {
        bounds = GetBounds();
        ownerSize = owner_ != nullptr ? owner_->size : TPoint{};
    }
}

void TView::SetBounds(const TRect& bounds) {
    origin = bounds.a;
    size = bounds.b - bounds.a;
}

void TView::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    DrawView();
}

void TView::Locate(TRect bounds) {
    TPoint min, max;
    SizeLimits(min, max);
    // The top-left corner stays and only the far edges move. std::clamp needs its low bound not
    // above its high one, so the inner max lets the minimum win: a minimum of 16 in an owner 10
    // wide gives 16.
    bounds.b.x = bounds.a.x + std::clamp(bounds.Width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.Height(), min.y, std::max(min.y, max.y));
    // Unchanged bounds stop here, so overrides of ChangeBounds run only for a real change.
    if (bounds != GetBounds())
        ChangeBounds(bounds);
}

void TView::MoveTo(int x, int y) {
    Locate(TRect(x, y, x + size.x, y + size.y));
}
void TView::GrowTo(int x, int y) {
    Locate(TRect(origin.x, origin.y, origin.x + x, origin.y + y));
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    if (owner_ != nullptr)
        max = owner_->size;
    else
        max = {INT_MAX / 2, INT_MAX / 2};
}

void TView::CalcBounds(TRect& bounds, TPoint delta) {
    // The owner must already have its new size when this is called, since the old one is worked
    // out as `s - delta`.
    const TPoint s = owner_ != nullptr ? owner_->size : TPoint{};
    if (!(haveGrown_ && GetBounds() == grownBounds_)) {
        // Put here since the last resize: these are the bounds to keep, in
        // the owner's size before this change.
        keptBounds_ = GetBounds();
        keptOwner_ = s - delta;
    }
    // Growth starts from the kept bounds, not the current ones. With gfGrowHiX, a view spanning 0
    // to 30 in an owner 40 wide gets a right edge of -5 when the owner shrinks to 5, clamped to
    // width 0; back at 40 it spans 0 to 30 again.
    bounds = GrowBounds(keptBounds_, keptOwner_, s);
    TPoint min, max;
    SizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.Width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.Height(), min.y, std::max(min.y, max.y));
    // Remembered so that the next call can tell whether the view still stands where this one put
    // it. The caller has to apply exactly these bounds for that to hold.
    grownBounds_ = bounds;
    haveGrown_ = true;
}

TRect TView::GrowBounds(TRect bounds, TPoint oldOwner, TPoint newOwner) const {
    const TPoint delta = newOwner - oldOwner;
    auto grow = [&](int& v, int oldSize, int newSize, int d) {
        // Scales with rounding to the nearest cell: an edge at 15 in an owner going from 80 to 100
        // becomes (1500 + 40) / 80 = 19. An old size of 0 cannot be divided by, so the edge then
        // shifts by the difference. gfGrowRel moves nothing unless an edge flag is set too.
        if ((growMode & gfGrowRel) && oldSize > 0)
            v = (v * newSize + oldSize / 2) / oldSize;
        else
            v += d;
    };
    if (growMode & gfGrowLoX)
        grow(bounds.a.x, oldOwner.x, newOwner.x, delta.x);
    if (growMode & gfGrowHiX)
        grow(bounds.b.x, oldOwner.x, newOwner.x, delta.x);
    if (growMode & gfGrowLoY)
        grow(bounds.a.y, oldOwner.y, newOwner.y, delta.y);
    if (growMode & gfGrowHiY)
        grow(bounds.b.y, oldOwner.y, newOwner.y, delta.y);
    return bounds;
}

void TView::Inserted() {}

TPoint TView::MakeGlobal(TPoint local) const {
    TPoint p = local + origin;
    for (const TGroup* o = owner_; o != nullptr; o = o->Owner()) p = p + o->origin;
    return p;
}

TPoint TView::MakeLocal(TPoint global) const {
    // Owners only shift coordinates, so subtracting the global position of the view's corner
    // undoes MakeGlobal.
    TPoint zero = MakeGlobal({0, 0});
    return global - zero;
}

bool TView::MouseInView(TPoint global) const {
    return GetClipRect().Contains(MakeLocal(global));
}

bool TView::ContainsMouse(const TEvent& event) const {
    return GetState(sfVisible) && MouseInView(event.mouse.where);
}

void TView::Draw() {
    TDrawBuffer b(size.x);
    b.MoveChar(0, U' ', MapColor(1), size.x);
    WriteLine(0, 0, size.x, size.y, b);
}

void TView::DrawView() {
    // Everything is repainted back to front before the next flush, so a view
    // drawn alone never paints over the views in front of it.
}

bool TView::Exposed() const {
    // One hidden owner hides everything below it, so the whole chain is checked, not just this
    // view.
    for (const TView* v = this; v != nullptr; v = v->Owner())
        if (!v->GetState(sfVisible))
            return false;
    return ScreenBuffer() != nullptr && !GetClipRect().Empty();
}

TCellBuffer* TView::ScreenBuffer() const {
    const TView* root = RootOf(this);
    // A buffer held by the root group wins over the render target, which is set only while
    // RenderView runs.
    if (auto* g = dynamic_cast<const TGroup*>(root); g != nullptr && g->OwnBuffer() != nullptr)
        return g->OwnBuffer();
    return g_renderTarget;
}

void TView::WriteBuf(int x, int y, int w, int h, const TCell* cells) {
    TCellBuffer* screen = ScreenBuffer();
    if (screen == nullptr || w <= 0)
        return;
    TRect clip = GetClipRect();
    TPoint g = MakeGlobal({0, 0});
    for (int row = 0; row < h; ++row) {
        int ly = y + row;
        if (ly < clip.a.y || ly >= clip.b.y)
            continue;
        for (int col = 0; col < w; ++col) {
            int lx = x + col;
            if (lx < clip.a.x || lx >= clip.b.x)
                continue;
            // The index counts skipped cells too, so clipping never shifts the content: with x =
            // -2 and a clip starting at 0, cells[2] lands in local column 0. `cells` must hold w *
            // h entries.
            screen->Put(g.x + lx, g.y + ly,
                        cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                              static_cast<std::size_t>(col)]);
        }
    }
}

void TView::WriteBuf(int x, int y, int w, int h, const TDrawBuffer& b) {
    // A draw buffer holds one row; each of the h rows takes w cells of it.
    for (int row = 0; row < h; ++row) WriteBuf(x, y + row, std::min(w, b.Width()), 1, b.Data());
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& b) {
    WriteBuf(x, y, w, h, b);
}

void TView::WriteChar(int x, int y, char32_t ch, TAttr attr, int count) {
    if (count <= 0)
        return;
    TDrawBuffer b(count);
    b.MoveChar(0, ch, attr, count);
    WriteBuf(x, y, count, 1, b.Data());
}

void TView::WriteStr(int x, int y, std::string_view text, TAttr attr) {
    int w = TextWidth(text);
    if (w <= 0)
        return;
    TDrawBuffer b(w);
    b.MoveStr(0, text, attr);
    WriteBuf(x, y, w, 1, b.Data());
}

const TPalette& TView::GetPalette() const {
    // Static, so the returned reference stays valid after the call.
    static const TPalette empty;
    return empty;
}

TAttr TView::MapColor(std::uint8_t color) const {
    if (color == 0)
        return kErrorAttr;
    int c = color;
    // Each palette's result is the slot looked up in the next one. If this view maps 2 to 6, its
    // owner's palette is empty and the root maps 6 to 0x1E, slot 2 gives 0x1E. A slot out of range
    // or an entry of 0 ends the walk with the error attribute.
    for (const TView* v = this; v != nullptr; v = v->Owner()) {
        const TPalette& p = v->GetPalette();
        if (p.Empty())
            continue;
        if (c < 1 || c > p.Size())
            return kErrorAttr;
        c = p[c];
        if (c == 0)
            return kErrorAttr;
    }
    return static_cast<TAttr>(c);
}

TAttrPair TView::GetColor(std::uint16_t colorSlots) const {
    TAttr lo = MapColor(static_cast<std::uint8_t>(colorSlots & 0xFF));
    // A zero high byte means no second slot was asked for, so the normal attribute is repeated
    // instead of mapping 0 to kErrorAttr. 0x0301 maps slots 1 and 3; 0x0001 uses slot 1 for both.
    TAttr hi = (colorSlots >> 8) != 0 ? MapColor(static_cast<std::uint8_t>(colorSlots >> 8)) : lo;
    return MakeAttrPair(lo, hi);
}

void TView::HandleEvent(TEvent& event) {
    if (event.what == evMouseDown && !GetState(sfSelected) && !GetState(sfDisabled) &&
        (options & ofSelectable) != 0) {
        Select();
        // With ofFirstClick the event stays live, so an override that calls this first can still
        // act on the same press.
        if ((options & ofFirstClick) == 0)
            ClearEvent(event);
    }
}

void TView::ClearEvent(TEvent& event) {
    event.what = evNothing;
    // Message returns this pointer to its caller as the sign of who took the event.
    event.message.infoPtr = this;
}

void TView::GetEvent(TEvent& event) {
    if (owner_ != nullptr)
        owner_->GetEvent(event);
    else
        event.what = evNothing;
}

void TView::PutEvent(const TEvent& event) {
    if (owner_ != nullptr)
        owner_->PutEvent(event);
}

bool TView::MouseEvent(TEvent& event, std::uint16_t mask) {
    do {
        GetEvent(event);
    } while (event.what != evNothing && (event.what & (mask | evMouseUp)) == 0);
    return event.what != evNothing && event.what != evMouseUp;
}

bool TView::EventAvail() {
    TEvent e;
    // The only way to look is to take the event, so it is put back at once.
    GetEvent(e);
    if (e.what == evNothing)
        return false;
    PutEvent(e);
    return true;
}

std::uint16_t TView::Execute() {
    return cmCancel;
}

void TView::EndModal(std::uint16_t command) {
    TView* top = TopView();
    // Passes the request up to the modal view. The test against `this` keeps a modal view that
    // uses this version from calling itself without end.
    if (top != nullptr && top != this)
        top->EndModal(command);
}

bool TView::Valid(std::uint16_t) {
    return true;
}

TView* TView::TopView() {
    for (TView* v = this; v != nullptr; v = v->Owner())
        if (v->GetState(sfModal))
            return v;
    // With no modal view in the chain, the application takes that role.
    return TProgram::application;
}

void TView::SetState(std::uint16_t aState, bool enable) {
    // The old bits are kept so that the steps below can tell a real change from a repeated call.
    std::uint16_t before = state;
    if (enable)
        state |= aState;
    else
        state = static_cast<std::uint16_t>(state & ~aState);
    if (owner_ == nullptr)
        return;
    if ((aState & sfVisible) != 0 && (before & sfVisible) != (state & sfVisible)) {
        // A hidden view may not stay current. The visible bit is already off here, so the owner
        // chooses with this view hidden.
        if (!enable && owner_->current == this)
            owner_->ResetCurrent();
    }
    // Selection becomes focus only inside a focused owner. Selecting there makes a second SetState
    // call for sfFocused, which then broadcasts cmReceivedFocus; deselecting gives cmReleasedFocus
    // the same way.
    if ((aState & sfSelected) != 0 && owner_->GetState(sfFocused))
        SetState(sfFocused, enable);
    if ((aState & sfFocused) != 0 && (before & sfFocused) != (state & sfFocused))
        Message(owner_, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
}

void TView::Show() {
    if (!GetState(sfVisible))
        SetState(sfVisible, true);
}

void TView::Hide() {
    if (GetState(sfVisible))
        SetState(sfVisible, false);
}

void TView::Select() {
    if ((options & ofSelectable) == 0 || owner_ == nullptr)
        return;
    if ((options & ofTopSelect) != 0)
        MakeFirst();
    owner_->SetCurrent(this);
}

void TView::MakeFirst() {
    if (owner_ == nullptr)
        return;
    auto& kids = owner_->children_;
    auto it = std::find(kids.begin(), kids.end(), this);
    if (it == kids.end())
        return;
    // The list runs back to front, so the last entry is the front view. Its entries are plain
    // pointers, so erasing one frees nothing.
    kids.erase(it);
    kids.push_back(this);
}

bool TView::Focus() {
    if (owner_ == nullptr)
        return true;
    // Owners are focused first, from the root down, since a view cannot be focused inside an owner
    // that is not. A refusal anywhere above stops the attempt before this view's siblings are
    // touched.
    if (!owner_->Focus())
        return false;
    if (owner_->current != this) {
        if (owner_->current != nullptr && !owner_->current->Valid(cmReleasedFocus))
            return false;
        Select();
    }
    // Select does nothing for a view that is not selectable, so the result is read from the owner
    // instead of assumed.
    return owner_->current == this;
}

void TView::BlockCursor() {
    SetState(sfCursorIns, true);
}
void TView::NormalCursor() {
    SetState(sfCursorIns, false);
}
void TView::ShowCursor() {
    SetState(sfCursorVis, true);
}
void TView::HideCursor() {
    SetState(sfCursorVis, false);
}
void TView::SetCursor(int x, int y) {
    cursor = {x, y};
}

void TView::EnableCommands(const TCommandSet& commands) {
    curCommandSet.Enable(commands);
    commandSetChanged = true;
}

void TView::DisableCommands(const TCommandSet& commands) {
    curCommandSet.Disable(commands);
    commandSetChanged = true;
}

bool TView::CommandEnabled(std::uint16_t command) {
    return curCommandSet.Has(command);
}

void TView::GetData(TDataRecord&) {}
void TView::SetData(TDataReader&) {}

std::uint16_t TView::GetHelpCtx() {
    if (GetState(sfDragging))
        return hcDragging;
    return helpCtx;
}

namespace {
// One step of a keyboard move or resize.
void StepRect(TRect& r, std::uint16_t key, bool grow) {
    int dx = 0, dy = 0;
    switch (key) {
        case kbLeft:
            dx = -1;
            break;
        case kbRight:
            dx = 1;
            break;
        case kbUp:
            dy = -1;
            break;
        case kbDown:
            dy = 1;
            break;
        default:
            return;
    }
    if (grow) {
        r.b.x += dx;
        r.b.y += dy;
    } else {
        r.Move(dx, dy);
    }
}
}  // namespace

// Clamps a move or resize to the limits and the size limits.
static TRect LimitRect(TRect r, std::uint8_t mode, const TRect& limits, TPoint minSize,
                       TPoint maxSize, bool grow) {
    if (grow) {
        int w = std::clamp(r.Width(), minSize.x, std::max(minSize.x, maxSize.x));
        int h = std::clamp(r.Height(), minSize.y, std::max(minSize.y, maxSize.y));
        // The limits cut the size, but the minimum is applied last and wins: from column 70 with a
        // limit of 80 and a minimum of 16, the width is 16 and the view reaches past the limit.
        w = std::max(minSize.x, std::min(w, limits.b.x - r.a.x));
        h = std::max(minSize.y, std::min(h, limits.b.y - r.a.y));
        r.b = {r.a.x + w, r.a.y + h};
        return r;
    }
    int w = r.Width(), h = r.Height();
    // At least one cell of the view stays inside the limits.
    int x = std::clamp(r.a.x, limits.a.x - w + 1, limits.b.x - 1);
    // For a view 20 wide in limits 0 to 80, the same rule lets x run from -19 to 79; dmLimitLoX
    // then raises the low end to 0 and dmLimitHiX lowers the high end to 60.
    int y = std::clamp(r.a.y, limits.a.y - h + 1, limits.b.y - 1);
    if (mode & dmLimitLoX)
        x = std::max(x, limits.a.x);
    if (mode & dmLimitLoY)
        y = std::max(y, limits.a.y);
    // The high limits come after the low ones and win when the view is larger than the limits: 90
    // wide in 0 to 80, x ends at -10.
    if (mode & dmLimitHiX)
        x = std::min(x, limits.b.x - w);
    if (mode & dmLimitHiY)
        y = std::min(y, limits.b.y - h);
    return TRect(x, y, x + w, y + h);
}

void TView::DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize,
                     TPoint maxSize) {
    SetState(sfDragging, true);
    // A mouse press on a view with no owner falls to the key loop, as tracking needs the owner's
    // coordinates.
    if (event.what == evMouseDown && owner_ != nullptr) {
        // Measured in the owner's coordinates because the view's own shift as it is dragged.
        TPoint start = owner_->MakeLocal(event.mouse.where);
        TRect base = GetBounds();
        bool grow = (mode & dmDragGrow) != 0;
        while (MouseEvent(event, evMouseMove | evMouseAuto)) {
            TPoint p = owner_->MakeLocal(event.mouse.where);
            TPoint d = p - start;
            // Each step starts from the bounds at the press, so clamping loses nothing. Pressed at
            // 12 with the view at 10 and a low limit of 0, the mouse at -5 leaves the view at 0,
            // and back at 5 it stands at 3.
            TRect r = base;
            if (grow) {
                r.b = r.b + d;
            } else {
                r.Move(d.x, d.y);
            }
            Locate(LimitRect(r, mode, limits, minSize, maxSize, grow));
        }
        // The release ends the loop above before its position is used, so the last stretch of
        // movement is applied here. When input ended instead, there is no position to apply.
        if (event.what == evMouseUp) {
            TPoint p = owner_->MakeLocal(event.mouse.where);
            TPoint d = p - start;
            TRect r = base;
            if (grow)
                r.b = r.b + d;
            else
                r.Move(d.x, d.y);
            Locate(LimitRect(r, mode, limits, minSize, maxSize, grow));
        }
    } else {
        TRect saved = GetBounds();
        for (;;) {
            GetEvent(event);
            if (event.what == evNothing)
                break;  // input ended: keep where it is
            if (event.what != evKeyDown)
                continue;
            std::uint16_t key = event.keyDown.keyCode;
            if (key == kbEnter)
                break;
            if (key == kbEsc) {
                Locate(saved);
                break;
            }
            bool shift = (event.keyDown.controlKeyState & kbShift) != 0;
            // Without dmDragGrow, Shift is ignored and the arrows move the view as usual.
            bool grow = shift && (mode & dmDragGrow) != 0;
            if (!grow && (mode & dmDragMove) == 0)
                continue;
            // A key is a step from where the view stands now, unlike the mouse, which gives a
            // distance from the press.
            TRect r = GetBounds();
            StepRect(r, key, grow);
            Locate(LimitRect(r, mode, limits, minSize, maxSize, grow));
        }
    }
    ClearEvent(event);
    SetState(sfDragging, false);
}

namespace {
// The view `step` places after `view` among its owner's children, counted
// round the end (step = count - 1 is the one before); nullptr outside a group.
TView* Sibling(const TView& view, std::size_t step) {
    const TGroup* owner = view.Owner();
    if (owner == nullptr)
        return nullptr;
    const auto& kids = owner->Children();
    int i = owner->IndexOf(&view);
    if (i < 0)
        return nullptr;
    // The remainder wraps the index: among 3 children, step 2 from index 0 gives index 2, the one
    // before it. Adding count - 1 avoids subtracting from an unsigned zero.
    return kids[(static_cast<std::size_t>(i) + step) % kids.size()];
}
}  // namespace

TView* TView::NextView() const {
    return Sibling(*this, 1);
}

TView* TView::PrevView() const {
    // The owner is tested here as well because its child count is needed before Sibling can check.
    return owner_ == nullptr ? nullptr : Sibling(*this, owner_->Children().size() - 1);
}

void* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr) {
    if (receiver == nullptr)
        return nullptr;
    TEvent e;
    e.what = what;
    e.message.command = command;
    e.message.infoPtr = infoPtr;
    receiver->HandleEvent(e);
    // The event is a local copy, so the handler's answer must be read back from it here. A cleared
    // event returns whatever infoPtr then holds.
    return e.what == evNothing ? e.message.infoPtr : nullptr;
}

void RenderView(TView& root, TCellBuffer& screen) {
    TCellBuffer* saved = g_renderTarget;
    g_renderTarget = &screen;
    auto* g = dynamic_cast<TGroup*>(&root);
    // The group's own buffer is noted before it is replaced, so that it can be put back after
    // drawing.
    TCellBuffer* own = g != nullptr ? g->OwnBuffer() : nullptr;
    if (g != nullptr)
        g->SetScreenBuffer(&screen);
    if (root.GetState(sfVisible))
        root.Draw();
    if (g != nullptr)
        g->SetScreenBuffer(own);
    // Restoring the earlier target, not nullptr, lets one RenderView call run inside another.
    g_renderTarget = saved;
}

}  // namespace tv
