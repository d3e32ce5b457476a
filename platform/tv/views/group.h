#pragma once
// TGroup: a view that owns other views.
//
// Children are kept in Z-order, back to front; Insert puts a view in front
// and, when it is selectable, makes it the current view (so the view
// inserted last that can take the focus has it). Tab order is insertion
// order: SelectNext(forwards) goes to the next selectable child after the
// current one, wrapping round. Bringing a child to the front (ofTopSelect,
// MakeFirst) changes its place in both orders, as on a desktop.
//
// Event routing in HandleEvent:
//   focused events (keys, commands): first every child with ofPreProcess,
//     then the current child, then every child with ofPostProcess, stopping
//     as soon as one handles it;
//   positional events (mouse): the front-most visible child under the mouse
//     (a press on an unselected child selects it first);
//   broadcasts: every child, front to back, until one handles it.
// Disabled children get no focused or positional events.
//
// ExecView runs a view modally: it is inserted if it has no owner (and taken
// out again afterwards), selected, marked sfModal and its Execute loop runs
// until EndModal(command); ExecView returns that command. A group's Execute
// reads events (GetEvent) and handles them until EndModal and Valid(command)
// agree. When the program's input has ended (a finished script), a modal
// run ends with cmCancel.

#include <functional>
#include <memory>
#include <vector>

#include "tv/views/view.h"

namespace tv {

class TGroup : public TView {
  public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;  // destroys the children it owns

    // --- Children ---
    // Takes ownership and puts the view in front; returns it. ofCentered
    // options centre it in the group first.
    TView* Insert(std::unique_ptr<TView> view);
    template <class T>
    T* Insert(std::unique_ptr<T> view) {
        T* raw = view.get();
        Insert(std::unique_ptr<TView>(std::move(view)));
        return raw;
    }
    // Builds a T from args and inserts it.
    template <class T, class... Args>
    T* Make(Args&&... args) {
        return Insert(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Inserts a view the group does not own (the caller keeps it alive until
    // it is removed or destroyed, which takes it out).
    void InsertUnowned(TView& view);
    // Takes a child out. Returns it when the group owned it, else nullptr.
    std::unique_ptr<TView> Remove(TView* view);
    // Takes a child out and destroys it once the current event is done
    // (safe from within the child's own HandleEvent).
    void Delete(TView* view);

    // Children back (first) to front (last) = insertion/Tab order.
    const std::vector<TView*>& Children() const { return children_; }
    TView* First() const;  // the front-most child, nullptr when none
    void ForEach(const std::function<void(TView*)>& action);
    // The first child, front to back, for which `test` holds.
    TView* FirstThat(const std::function<bool(TView*)>& test);
    // Moves a child behind every selectable child (a window to the back of
    // the desktop, still in front of the background).
    void SendToBack(TView* view);
    // Index in Tab order, -1 when not a child.
    int IndexOf(const TView* view) const;

    // The part of the group a child is drawn in and takes the mouse in
    // (group coordinates). Default: the whole extent.
    virtual TRect ChildClip(const TView& child) const;

    // --- Focus ---
    TView* current = nullptr;  // the selected child
    void SetCurrent(TView* view);
    // Selects the next (or previous) selectable, visible, enabled child in
    // insertion order; false when there is none other.
    bool SelectNext(bool forwards);
    // SelectNext, once the current child agrees to give up the focus
    // (Valid(cmReleasedFocus)); false when it refuses.
    bool FocusNext(bool forwards);
    // Makes the front-most selectable, visible, enabled child current (none:
    // no current view).
    void ResetCurrent();

    // --- Modal runs ---
    std::uint16_t ExecView(TView& view);
    std::uint16_t Execute() override;
    void EndModal(std::uint16_t command) override;
    // Called with an event nobody handled during Execute; default: nothing.
    virtual void EventError(TEvent& event);
    std::uint16_t endState = 0;

    // --- Overrides ---
    void Draw() override;  // every visible child, back to front, with shadows
    void ChangeBounds(const TRect& bounds) override;  // children follow (growth modes)
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    bool Valid(std::uint16_t command) override;  // every child agrees
    void GetData(TDataRecord& record) override;  // children, in insertion order
    void SetData(TDataReader& reader) override;
    std::uint16_t GetHelpCtx() override;  // the current child's, else own

    // Screen buffer of a root group (a group with no owner); the program
    // sets its own.
    void SetScreenBuffer(TCellBuffer* buffer) { buffer_ = buffer; }
    TCellBuffer* OwnBuffer() const { return buffer_; }

    // Which phase of focused routing is running.
    enum Phase { phFocused, phPreProcess, phPostProcess };
    Phase phase = phFocused;

  private:
    friend class TView;
    void Detach(TView* view);
    std::vector<TView*> children_;
    std::vector<TView*> owned_;
    TCellBuffer* buffer_ = nullptr;
};

// Destroys views handed to TGroup::Delete; the program calls it after each
// event (tests may call it too).
void FlushDeletedViews();

}  // namespace tv
