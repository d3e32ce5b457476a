/*
 * Keeps a history for an input line and offers its entries in a modal list. THistory records the
 * line's text when the line loses the focus, on cmRecordHistory and just before the list opens.
 * Open then runs a THistoryWindow, whose viewer ends the modal state with cmOK or cmCancel, and on
 * cmOK copies the chosen entry into the line. The history id ties the parts together: recording,
 * listing and picking all go to the same stored list.
 */
#include "tv/controls/history.h"

#include <algorithm>

#include "tv/controls/history_list.h"
#include "tv/controls/text_layout.h"
#include "tv/views/group.h"

namespace tv {

// --- THistoryViewer ---

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar,
                               TScrollBar* aVScrollBar, std::uint8_t aHistoryId)
    : TListViewer(bounds, 1, aHScrollBar, aVScrollBar), historyId(aHistoryId) {
    // The count is taken once, here, so text must be recorded before the viewer is built, as Open
    // does.
    SetRange(static_cast<int>(HistoryCount(historyId)));
    if (range > 1)
        FocusItem(1);  // the entry before the one just recorded
}

std::string THistoryViewer::GetText(int item, int maxLen) {
    return CutText(HistoryStr(historyId, static_cast<std::size_t>(item)), maxLen);
}

const TPalette& THistoryViewer::GetPalette() const {
    // Onto the history window: normal text for every state but the focus.
    static const TPalette palette{6, 6, 7, 6, 6};
    return palette;
}

void THistoryViewer::HandleEvent(TEvent& event) {
    // Enter, Esc and double clicks are caught before the base list sees them. The choice itself is
    // not passed on here; GetSelection reads it later from the focused item.
    if ((event.what == evMouseDown && event.mouse.doubleClick) ||
        (event.what == evKeyDown && event.keyDown.keyCode == kbEnter)) {
        EndModal(cmOK);
        ClearEvent(event);
        return;
    }
    if ((event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
        (event.what == evCommand && event.message.command == cmCancel)) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TListViewer::HandleEvent(event);
}

// --- THistoryWindow ---

THistoryWindow::THistoryWindow(const TRect& bounds, std::uint8_t historyId)
    : TWindow(bounds, "", wnNoNumber) {
    // An assignment, not an OR: it drops the other window flags and leaves only the close box.
    flags = wfClose;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    viewer = Make<THistoryViewer>(r, h, v, historyId);
}

std::string THistoryWindow::GetSelection() {
    if (viewer == nullptr || viewer->range == 0)
        return {};
    // Reads the stored entry in full, not the text GetText cuts to the width of the list.
    return HistoryStr(viewer->historyId, static_cast<std::size_t>(viewer->focused));
}

const TPalette& THistoryWindow::GetPalette() const {
    // Onto the dialog: frame and text in the input line's colours, the bars
    // in the history bar colours.
    static const TPalette kPalette{dpInputNormal,
                                   dpInputNormal,
                                   dpInputArrows,
                                   dpHistoryScrollBarPage,
                                   dpHistoryScrollBarControls,
                                   dpInputNormal,
                                   dpInputSelected,
                                   dpInputNormal};
    return kPalette;
}

void THistoryWindow::HandleEvent(TEvent& event) {
    if (event.what == evMouseDown && GetState(sfModal) && !MouseInView(event.mouse.where)) {
        // The press is copied before ClearEvent wipes it, so that Open can send it on after the
        // window has closed.
        outsidePress = event;
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TWindow::HandleEvent(event);
}

// --- THistory ---

THistory::THistory(const TRect& bounds, TInputLine* aLink, std::uint8_t aHistoryId)
    : TView(bounds), link(aLink), historyId(aHistoryId) {
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

const TPalette& THistory::GetPalette() const {
    static const TPalette palette{dpHistoryArrow, dpHistorySides};
    return palette;
}

void THistory::Draw() {
    // At least three cells, as the string below fills three even when the view is narrower.
    TDrawBuffer b(std::max(size.x, 3));
    // Sides in slot 2, the arrow (the hot part of the control string) in 1.
    b.MoveCStr(0, "\u2590~\u2193~\u258C", GetColor(0x0102));
    WriteLine(0, 0, size.x, size.y, b);
}

void THistory::RecordHistory(const std::string& text) {
    HistoryAdd(historyId, text);
}

std::unique_ptr<THistoryWindow> THistory::InitHistoryWindow(const TRect& bounds) {
    auto window = std::make_unique<THistoryWindow>(bounds, historyId);
    window->helpCtx = link != nullptr ? link->helpCtx : std::uint16_t{hcNoContext};
    return window;
}

void THistory::Open() {
    if (link == nullptr || Owner() == nullptr)
        return;
    // An input line that refuses the focus stops everything here, before any text is recorded.
    if (!link->Focus())
        return;
    RecordHistory(link->Text());
    TRect r = link->GetBounds();
    // A line at columns 10 to 30, row 5, gives a window from (9, 4) to (31, 12) if the owner has
    // room, so inside the frame the first entry lies right over the line's own text. The last row
    // is taken off after the clipping, so the window also stays clear of the owner's bottom row.
    r.a.x -= 1;
    r.b.x += 1;
    r.a.y -= 1;
    r.b.y += 7;
    r.Intersect(Owner()->GetExtent());
    r.b.y -= 1;
    if (r.Empty())
        return;
    auto window = InitHistoryWindow(r);
    if (window == nullptr)
        return;
    // Runs until the viewer or the window calls EndModal. The window object outlives the call, so
    // its selection and outsidePress can still be read. A press on this history view itself is not
    // sent on, as it would open the list again at once.
    const std::uint16_t c = Owner()->ExecView(*window);
    if (c == cmOK) {
        link->SetText(window->GetSelection());
        link->SelectAll(true);
        link->DrawView();
    }
    // A press outside the window closed it and goes on to where it landed.
    if (window->outsidePress && !MouseInView(window->outsidePress->mouse.where))
        PutEvent(*window->outsidePress);
}

void THistory::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (link == nullptr)
        return;
    if (event.what == evMouseDown ||
        (event.what == evKeyDown && event.keyDown.keyCode == kbDown && link->GetState(sfFocused))) {
        // Cleared first, because Open does not return until the list is closed.
        ClearEvent(event);
        Open();
        return;
    }
    // These broadcasts are not cleared, so other views can act on them too.
    if (event.what == evBroadcast) {
        if ((event.message.command == cmReleasedFocus && event.message.infoPtr == link) ||
            event.message.command == cmRecordHistory)
            RecordHistory(link->Text());
    }
}

}  // namespace tv
