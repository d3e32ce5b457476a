/*
 * Keeps a list of child views and passes drawing, events, state changes and dialog data through
 * it. children_ runs from the rearmost view to the frontmost, so drawing walks it forwards and
 * mouse events and broadcasts walk it backwards. owned_ lists separately the children this group
 * must delete, which lets a view be inserted without being handed over. Event delivery walks a
 * copy of the list, because a handler may insert or remove views. Modal runs nest through ExecView
 * and Execute, and views given to Delete wait in a shared queue until FlushDeletedViews destroys
 * them.
 */
#include "tv/views/group.h"

#include <algorithm>

#include "tv/views/program.h"

namespace tv {

namespace {
std::vector<std::unique_ptr<TView>>& DeletedViews() {
    static std::vector<std::unique_ptr<TView>> views;
    return views;
}
// The number of Execute calls now on the stack: 0 outside any modal run, 1 in the outermost.
int g_executeDepth = 0;

bool CanSelect(const TView* v) {
    return (v->options & ofSelectable) != 0 && v->GetState(sfVisible) && !v->GetState(sfDisabled);
}
}  // namespace

void FlushDeletedViews() {
    // Destroying a view may queue more (a window taking its children along).
    while (!DeletedViews().empty()) {
        // The queue is moved out before its views are destroyed, so a destructor that calls Delete
        // adds to the emptied queue and not to the vector being cleared. The loop then takes up
        // what was added.
        auto views = std::move(DeletedViews());
        DeletedViews().clear();
        views.clear();
    }
}

TGroup::TGroup(const TRect& bounds) : TView(bounds) {}

TGroup::~TGroup() {
    current = nullptr;
    // The children lose their owner and both lists are emptied before the first delete, so no
    // child's destructor can reach back into this group through them. Children that are not in
    // owned_ are only detached.
    auto kids = children_;
    for (TView* v : kids) v->owner_ = nullptr;
    children_.clear();
    auto owned = std::move(owned_);
    owned_.clear();
    for (TView* v : owned) delete v;
}

TView* TGroup::Insert(std::unique_ptr<TView> view) {
    if (!view)
        return nullptr;
    TView* raw = view.release();
    // Listed as owned before the insertion, so the group still deletes the view if a later step
    // throws.
    owned_.push_back(raw);
    InsertUnowned(*raw);
    return raw;
}

void TGroup::InsertUnowned(TView& view) {
    // release() keeps the returned pointer from destroying the view as it changes groups. It also
    // drops the old group's ownership, so the view is this group's to delete only if owned_ lists
    // it.
    if (view.owner_ != nullptr)
        view.owner_->Remove(&view).release();
    // An odd cell left over goes to the far side: a view 41 wide in a group of 80 starts at 19.
    if ((view.options & ofCenterX) != 0)
        view.origin.x = (size.x - view.size.x) / 2;
    if ((view.options & ofCenterY) != 0)
        view.origin.y = (size.y - view.size.y) / 2;
    view.owner_ = this;
    children_.push_back(&view);
    view.Inserted();
    // SetState passes sfActive on only at the moment it changes, so a view that joins an active
    // group later must be told here.
    if (GetState(sfActive))
        view.SetState(sfActive, true);
    if (CanSelect(&view))
        view.Select();
    DrawView();
}

void TGroup::Detach(TView* view) {
    auto it = std::find(children_.begin(), children_.end(), view);
    if (it == children_.end())
        return;
    bool wasCurrent = current == view;
    // The view is deselected while it still has its owner, and it leaves the list before
    // ResetCurrent runs, so it cannot be chosen again.
    if (wasCurrent) {
        view->SetState(sfSelected, false);
        current = nullptr;
    }
    children_.erase(it);
    view->owner_ = nullptr;
    if (view->GetState(sfActive))
        view->SetState(sfActive, false);
    if (wasCurrent)
        ResetCurrent();
    DrawView();
}

// Returns null both for a view that is not a child and for one added by InsertUnowned; the latter
// is detached all the same and stays its holder's to delete.
std::unique_ptr<TView> TGroup::Remove(TView* view) {
    if (view == nullptr || view->owner_ != this)
        return nullptr;
    Detach(view);
    auto it = std::find(owned_.begin(), owned_.end(), view);
    if (it == owned_.end())
        return nullptr;
    owned_.erase(it);
    return std::unique_ptr<TView>(view);
}

// The view is queued and not destroyed at once, since one of its own methods may be on the call
// stack. An unowned view is only detached.
void TGroup::Delete(TView* view) {
    auto p = Remove(view);
    if (p)
        DeletedViews().push_back(std::move(p));
}

TView* TGroup::First() const {
    return children_.empty() ? nullptr : children_.back();
}

// Goes from the rearmost view to the frontmost. The owner test skips views that an earlier action
// removed; it reads the view itself, so such a view must still exist.
void TGroup::ForEach(const std::function<void(TView*)>& action) {
    auto kids = children_;
    for (TView* v : kids)
        if (v->owner_ == this)
            action(v);
}

TView* TGroup::FirstThat(const std::function<bool(TView*)>& test) {
    auto kids = children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if ((*it)->owner_ == this && test(*it))
            return *it;
    return nullptr;
}

int TGroup::IndexOf(const TView* view) const {
    auto it = std::find(children_.begin(), children_.end(), view);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void TGroup::SendToBack(TView* view) {
    auto it = std::find(children_.begin(), children_.end(), view);
    if (it == children_.end())
        return;
    children_.erase(it);
    // Unselectable views at the bottom, such as a background, stay behind. With [background, A, B,
    // C], sending C back gives [background, C, A, B]. The view is erased first so that the search
    // cannot find it.
    auto pos = std::find_if(children_.begin(), children_.end(),
                            [](TView* v) { return (v->options & ofSelectable) != 0; });
    children_.insert(pos, view);
}

void TGroup::SetCurrent(TView* view) {
    if (current == view)
        return;
    if (view != nullptr && view->owner_ != this)
        return;
    TView* old = current;
    // While the old view is being deselected there is no current view, so code run by its SetState
    // sees neither the old nor the new one as current.
    current = nullptr;
    if (old != nullptr)
        old->SetState(sfSelected, false);
    current = view;
    if (view != nullptr)
        view->SetState(sfSelected, true);
}

// Leaves a current view alone while it can still be selected; otherwise takes the frontmost one
// that can, or none.
void TGroup::ResetCurrent() {
    TView* next = FirstThat([this](TView* v) { return v != current && CanSelect(v); });
    if (current != nullptr && !CanSelect(current)) {
        SetCurrent(next);
    } else if (current == nullptr) {
        SetCurrent(next);
    }
}

bool TGroup::SelectNext(bool forwards) {
    if (children_.empty())
        return false;
    int n = static_cast<int>(children_.size());
    // With no current view the start is chosen so that the first step lands on an end of the list:
    // index 0 forwards, n - 1 backwards.
    int start = current != nullptr ? IndexOf(current) : (forwards ? n - 1 : 0);
    for (int step = 1; step <= n; ++step) {
        // Adding n * 2 keeps the dividend from going negative. For n = 4, start 0 and step 1
        // backwards, (0 - 1 + 8) % 4 is 3.
        int i = forwards ? (start + step) % n : (start - step + n * 2) % n;
        TView* v = children_[static_cast<std::size_t>(i)];
        // Back at the current view the circle is complete, and no other view could be selected.
        if (v == current)
            break;
        if (CanSelect(v)) {
            if ((v->options & ofTopSelect) != 0) {
                // Windows: cycle without reshuffling the Tab order first.
                v->Select();
            } else {
                SetCurrent(v);
            }
            return true;
        }
    }
    return false;
}

// Unlike SelectNext, this lets the current view refuse to give up the focus.
bool TGroup::FocusNext(bool forwards) {
    if (current != nullptr && !current->Valid(cmReleasedFocus))
        return false;
    return SelectNext(forwards);
}

std::uint16_t TGroup::ExecView(TView& view) {
    std::uint16_t saveOptions = view.options;
    TGroup* saveOwner = view.owner_;
    TView* saveCurrent = current;
    // Commands enabled or disabled during the run are undone at its end.
    TCommandSet saveCommands = curCommandSet;
    bool inserted = false;
    if (saveOwner == nullptr) {
        InsertUnowned(view);
        inserted = true;
    }
    if (view.owner_ != nullptr) {
        // Set for the run only, so that a view that is not normally selectable can become current;
        // the saved options come back below.
        view.options |= ofSelectable;
        view.Select();
    }
    // Must be set before Execute, because EndModal stores the command only in a group that has
    // this flag.
    view.SetState(sfModal, true);
    std::uint16_t result = view.Execute();
    view.SetState(sfModal, false);
    view.options = saveOptions;
    // A view inserted just for the run is taken out again, and release() leaves it with the
    // caller.
    if (inserted)
        Remove(&view).release();
    if (saveCurrent != nullptr && saveCurrent->owner_ == this && CanSelect(saveCurrent))
        SetCurrent(saveCurrent);
    // The change flag is raised only when the restored set really differs.
    if (!(curCommandSet == saveCommands)) {
        curCommandSet = saveCommands;
        commandSetChanged = true;
    }
    return result;
}

namespace {
// Counts nested modal runs, also when an error unwinds through one.
struct DepthGuard {
    DepthGuard() { ++g_executeDepth; }
    ~DepthGuard() { --g_executeDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};
}  // namespace

std::uint16_t TGroup::Execute() {
    bool ended = false;
    {
        // The inner block ends the guard before the last test of the depth, so the outermost run
        // sees 0 there.
        DepthGuard depth;
        do {
            // When Valid refuses the command, the outer loop starts over, and the old command must
            // not end the new round.
            endState = 0;
            do {
                TEvent e;
                GetEvent(e);
                if (e.what == evNothing) {
                    // Input has ended (a finished script): nothing will come.
                    endState = this == TProgram::application ? cmQuit : cmCancel;
                    ended = true;
                    break;
                }
                HandleEvent(e);
                if (e.what != evNothing)
                    EventError(e);
                if (TProgram::application != nullptr)
                    TProgram::application->Idle();
                // Only the outermost loop may destroy queued views. In a nested run, a handler of
                // such a view may still be waiting further up the stack.
                if (g_executeDepth == 1)
                    FlushDeletedViews();
            } while (endState == 0);
        } while (!ended && !Valid(endState));
    }
    // Catches what was queued after the last flush in the loop, for instance by Valid.
    if (g_executeDepth == 0)
        FlushDeletedViews();
    return endState;
}

void TGroup::EndModal(std::uint16_t command) {
    // The loop in Execute runs while endState is 0, so a command of 0 does not end it.
    if (GetState(sfModal))
        endState = command;
    else
        TView::EndModal(command);
}

void TGroup::EventError(TEvent&) {}

void TGroup::Draw() {
    TCellBuffer* screen = ScreenBuffer();
    // Each shadow is laid right after its view, over what is already drawn, so views further
    // forward cover it.
    auto kids = children_;
    for (TView* v : kids) {
        if (!v->GetState(sfVisible))
            continue;
        v->Draw();
        if (v->GetState(sfShadow) && screen != nullptr) {
            // Two columns right and one row below, offset by one: the
            // characters stay, the attribute darkens.
            TRect clip = GetClipRect();
            TPoint g = MakeGlobal({0, 0});
            TRect vb = v->GetBounds();
            // For a view from (10, 5) to (30, 15) the right strip covers columns 30 and 31 in rows
            // 6 to 15, the bottom one columns 12 to 29 in row 15. They do not overlap, and the
            // corner belongs to the right strip.
            TRect parts[2] = {TRect(vb.b.x, vb.a.y + 1, vb.b.x + 2, vb.b.y + 1),
                              TRect(vb.a.x + 2, vb.b.y, vb.b.x, vb.b.y + 1)};
            for (TRect r : parts) {
                r.Intersect(clip);
                for (int y = r.a.y; y < r.b.y; ++y)
                    for (int x = r.a.x; x < r.b.x; ++x) {
                        TCell c = screen->At(g.x + x, g.y + y);
                        c.attr = kShadowAttr;
                        screen->Put(g.x + x, g.y + y, c);
                    }
            }
        }
    }
}

TRect TGroup::ChildClip(const TView&) const {
    return GetExtent();
}

void TGroup::Redraw() {
    DrawView();
}

void TGroup::ChangeBounds(const TRect& bounds) {
    // Taken before SetBounds, while size is still the old one. Growing from 80 x 25 to 100 x 30
    // gives (20, 5); a mere move gives (0, 0) and leaves the children's bounds alone.
    TPoint delta = (bounds.b - bounds.a) - size;
    SetBounds(bounds);
    if (delta.x != 0 || delta.y != 0) {
        ForEach([delta](TView* v) {
            TRect r;
            v->CalcBounds(r, delta);
            v->ChangeBounds(r);
        });
    }
    DrawView();
}

namespace {
void Deliver(TGroup* group, TView* v, TEvent& event) {
    // Checked anew for each view, since an earlier one may have cleared the event or removed this
    // one. A disabled view still receives broadcasts.
    if (v == nullptr || v->Owner() != group || event.what == evNothing)
        return;
    if (v->GetState(sfDisabled) && (event.what & (evMouse | evKeyboard | evCommand)) != 0)
        return;
    v->HandleEvent(event);
}
}  // namespace

void TGroup::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evNothing)
        return;
    auto kids = children_;
    if ((event.what & (evKeyboard | evCommand)) != 0) {
        // Keys and commands pass in three rounds: views with ofPreProcess, the current view, then
        // views with ofPostProcess. The first and last rounds skip the current view, and `phase`
        // tells a view which round it is in.
        phase = phPreProcess;
        for (TView* v : kids)
            if (v != current && (v->options & ofPreProcess) != 0)
                Deliver(this, v, event);
        phase = phFocused;
        Deliver(this, current, event);
        phase = phPostProcess;
        for (TView* v : kids)
            if (v != current && (v->options & ofPostProcess) != 0)
                Deliver(this, v, event);
        phase = phFocused;
    } else if ((event.what & evMouse) != 0) {
        // Only the frontmost visible view under the mouse gets the event. The search ends there
        // even if that view is disabled or ignores it, so nothing reaches the views beneath.
        TPoint p = MakeLocal(event.mouse.where);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            TView* v = *it;
            if (v->owner_ == this && v->GetState(sfVisible) && v->GetBounds().Contains(p)) {
                Deliver(this, v, event);
                break;
            }
        }
    } else if ((event.what & evMessage) != 0) {
        // Broadcasts go from the front view to the back until one clears the event.
        for (auto it = kids.rbegin(); it != kids.rend() && event.what != evNothing; ++it)
            Deliver(this, *it, event);
    }
}

void TGroup::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // For sfActive | sfFocused, every child gets sfActive but only the current one gets sfFocused.
    // Other bits stay with the group.
    if ((aState & (sfActive | sfDragging)) != 0)
        ForEach([aState, enable](TView* v) {
            v->SetState(static_cast<std::uint16_t>(aState & (sfActive | sfDragging)), enable);
        });
    if ((aState & sfFocused) != 0 && current != nullptr)
        current->SetState(sfFocused, enable);
}

// The first refusal ends the search, so later children are not asked; an empty group accepts every
// command.
bool TGroup::Valid(std::uint16_t command) {
    for (TView* v : children_)
        if (!v->Valid(command))
            return false;
    return true;
}

void TGroup::GetData(TDataRecord& record) {
    for (TView* v : children_) v->GetData(record);
}

// Reads in the order of children_, as GetData writes, so the fields match only while the list
// keeps its order between the two calls.
void TGroup::SetData(TDataReader& reader) {
    auto kids = children_;
    for (TView* v : kids) v->SetData(reader);
}

std::uint16_t TGroup::GetHelpCtx() {
    std::uint16_t h = hcNoContext;
    // The current view's context wins, and the group's own is used only when that one has none.
    if (current != nullptr)
        h = current->GetHelpCtx();
    if (h == hcNoContext)
        h = TView::GetHelpCtx();
    return h;
}

}  // namespace tv
