#include "tv/views/window.h"

#include <algorithm>

namespace tv {

TWindow::TWindow(const TRect& bounds, std::string aTitle, short aNumber)
    : TGroup(bounds), title(std::move(aTitle)), number(aNumber) {
    options |= ofSelectable | ofTopSelect;
    state |= sfShadow;
    growMode = 0;
    zoomRect = GetBounds();
    frame = Make<TFrame>(GetExtent());
}

void TWindow::Close() {
    if (Valid(cmClose) && Owner() != nullptr)
        Owner()->Delete(this);
}

void TWindow::Zoom() {
    TPoint min, max;
    SizeLimits(min, max);
    // As large as the owner lets it be (never below the size limits).
    max = {std::clamp(max.x, min.x, std::max(min.x, max.x)),
           std::clamp(max.y, min.y, std::max(min.y, max.y))};
    if (size != max || origin != TPoint{}) {
        // Wanted rather than GetBounds, so a window squeezed by a small owner saves the place it
        // was put at. The owner's size is saved with it because Derive needs both to translate the
        // bounds later.
        const Placement before = Wanted();
        zoomRect = before.bounds;
        zoomOwner_ = before.owner;
        haveZoomOwner_ = true;
        Locate(TRect(0, 0, max.x, max.y));
    } else {
        // Back to where it was before, as far as the owner's size now allows.
        const TPoint owner = Owner() != nullptr ? Owner()->size : size;
        // (A window never zoomed before was put at zoomRect in this owner.)
        const TRect r = Derive({zoomRect, haveZoomOwner_ ? zoomOwner_ : owner, false}, owner);
        // Marks r as coming from Derive, so ChangeBounds keeps the placement on record and later
        // owner resizes start from it.
        placing_ = true;
        Locate(r);
        placing_ = false;
    }
}

TWindow::Placement TWindow::PutAt(const TRect& bounds, TPoint owner) {
    Placement p{bounds, owner, false};
    TPoint min, max;
    SizeLimits(min, max);
    const TPoint full{std::clamp(owner.x, min.x, std::max(min.x, owner.x)),
                      std::clamp(owner.y, min.y, std::max(min.y, owner.y))};
    // (Built the owner's size on a desktop smaller than a window can be,
    // it fills the owner too.)
    p.fillsOwner = bounds == TRect(TPoint{}, full) || bounds == TRect(TPoint{}, owner);
    const bool centring = keepsCentred || (options & ofCentered) != 0;
    p.centredX = centring && (growMode & (gfGrowLoX | gfGrowHiX)) == 0 &&
                 bounds.a.x == (owner.x - bounds.Width()) / 2;
    p.centredY = centring && (growMode & (gfGrowLoY | gfGrowHiY)) == 0 &&
                 bounds.a.y == (owner.y - bounds.Height()) / 2;
    return p;
}

TWindow::Placement TWindow::Wanted() {
    const TPoint owner = Owner() != nullptr ? Owner()->size : size;
    if (haveDerived_ && GetBounds() == derived_)
        return wanted_;
    return PutAt(GetBounds(), owner);
}

TRect TWindow::Derive(const Placement& wanted, TPoint owner) {
    TPoint min, max;
    SizeLimits(min, max);
    auto fit = [](int length, int lo, int hi) { return std::clamp(length, lo, std::max(lo, hi)); };
    TRect r;
    if (wanted.fillsOwner) {
        r = TRect(0, 0, fit(owner.x, min.x, max.x), fit(owner.y, min.y, max.y));
    } else {
        // In the owner it was put in, the bounds stand as they were put,
        // only cut to the owner's size and brought into it where they do not
        // fit (a window opened on a screen smaller than itself).
        const bool sameOwner = owner == wanted.owner;
        r = sameOwner ? wanted.bounds : GrowBounds(wanted.bounds, wanted.owner, owner);
        if (!sameOwner || r.Width() > owner.x)
            r.b.x = r.a.x + fit(r.Width(), min.x, max.x);
        if (!sameOwner || r.Height() > owner.y)
            r.b.y = r.a.y + fit(r.Height(), min.y, max.y);
        if (wanted.centredX)
            r.Move((owner.x - r.Width()) / 2 - r.a.x, 0);
        if (wanted.centredY)
            r.Move(0, (owner.y - r.Height()) / 2 - r.a.y);
        // Into the owner where it no longer fits.
        const int dx = std::max(0, std::min(r.a.x, owner.x - r.Width())) - r.a.x;
        const int dy = std::max(0, std::min(r.a.y, owner.y - r.Height())) - r.a.y;
        if (r.b.x > owner.x || r.a.x < 0)
            r.Move(dx, 0);
        if (r.b.y > owner.y || r.a.y < 0)
            r.Move(0, dy);
    }
    wanted_ = wanted;
    derived_ = r;
    haveDerived_ = true;
    return r;
}

void TWindow::CalcBounds(TRect& bounds, TPoint delta) {
    const TPoint owner = Owner() != nullptr ? Owner()->size : size;
    Placement wanted = Wanted();
    if (!(haveDerived_ && GetBounds() == derived_)) {
        // Put here since the last resize: these are the bounds to keep, in
        // the owner's size before this change.
        wanted = PutAt(GetBounds(), owner - delta);
    }
    bounds = Derive(wanted, owner);
    placing_ = true;
}

void TWindow::Inserted() {
    // Opened in an owner too small for it, the window is cut and brought
    // into it as a resize to that size would, keeping the bounds it was put
    // at for every later size. A window taken out and inserted again keeps
    // the bounds it was put at before.
    const TPoint owner = Owner()->size;
    const Placement wanted =
        haveDerived_ && GetBounds() == derived_ ? wanted_ : PutAt(GetBounds(), owner);
    const TRect r = Derive(wanted, owner);
    if (r != GetBounds()) {
        placing_ = true;
        ChangeBounds(r);
    }
}

void TWindow::ChangeBounds(const TRect& bounds) {
    // Bounds given by anything but the owner's resize are the ones to keep.
    if (!(placing_ && bounds == derived_))
        haveDerived_ = false;
    // Good for one call only: a later move that happens to land on derived_ must count as a new
    // placement.
    placing_ = false;
    TGroup::ChangeBounds(bounds);
}

TRect TWindow::ChildClip(const TView& child) const {
    if (frame == nullptr || &child == frame)
        return GetExtent();
    TRect kept;
    TPoint keptOwner;
    child.KeptBounds(kept, keptOwner);
    // Judged by the child's kept bounds within keptOwner, not its present ones, so a child
    // squeezed onto the border is not mistaken for a view put there.
    TRect inside(1, 1, keptOwner.x - 1, keptOwner.y - 1);
    if (kept.a.x < inside.a.x || kept.a.y < inside.a.y || kept.b.x > inside.b.x ||
        kept.b.y > inside.b.y)
        return GetExtent();
    // The max keeps the corners in order: a window 1 wide gives an empty 1..1 instead of 1..0.
    return TRect(1, 1, std::max(1, size.x - 1), std::max(1, size.y - 1));
}

bool IsZoomed(const TWindow& window) {
    return window.Owner() != nullptr && window.origin == TPoint{} &&
           window.size == window.Owner()->size;
}

std::string TWindow::GetTitle(int maxSize) const {
    return ShortenText(title, maxSize);
}

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what == evCommand) {
        bool forMe = event.message.infoPtr == nullptr || event.message.infoPtr == this;
        switch (event.message.command) {
            case cmResize:
                if ((flags & (wfMove | wfGrow)) != 0 && Owner() != nullptr && forMe) {
                    TPoint min, max;
                    SizeLimits(min, max);
                    std::uint8_t mode = dragMode;
                    if (flags & wfMove)
                        mode |= dmDragMove;
                    if (flags & wfGrow)
                        mode |= dmDragGrow;
                    TEvent keys;
                    DragView(keys, mode, Owner()->GetExtent(), min, max);
                    ClearEvent(event);
                }
                break;
            case cmClose:
                if ((flags & wfClose) != 0 && forMe) {
                    ClearEvent(event);
                    // A modal window is not deleted here: the queued cmCancel comes back to this
                    // method, which then ends the modal run.
                    if (GetState(sfModal))
                        PutEvent(CommandEvent(cmCancel));
                    else
                        Close();
                }
                break;
            case cmCancel:
                // A window run modally ends with cmCancel (Esc in a dialog,
                // its close icon).
                if (GetState(sfModal)) {
                    EndModal(cmCancel);
                    ClearEvent(event);
                }
                break;
            case cmZoom:
                if ((flags & wfZoom) != 0 && forMe) {
                    Zoom();
                    ClearEvent(event);
                }
                break;
            default:
                break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab) {
            FocusNext(true);
            ClearEvent(event);
        } else if (event.keyDown.keyCode == kbShiftTab) {
            FocusNext(false);
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum) {
        if (event.message.infoLong == number && (options & ofSelectable) != 0) {
            Select();
            ClearEvent(event);
        }
    }
}

void TWindow::SetState(std::uint16_t aState, bool enable) {
    TGroup::SetState(aState, enable);
    // The active state follows the selection; the nested call passes through this method again
    // with sfActive.
    if ((aState & sfSelected) != 0)
        SetState(sfActive, enable);
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
    TView::SizeLimits(min, max);
    // Replaces the minimum but leaves max alone, so max can be the smaller of the two and callers
    // must allow for that.
    min = {16, 6};
}

const TPalette& TWindow::GetPalette() const {
    switch (palette) {
        case wpCyanWindow:
            return CyanWindowPalette();
        case wpGrayWindow:
            return GrayWindowPalette();
        default:
            return BlueWindowPalette();
    }
}

}  // namespace tv
