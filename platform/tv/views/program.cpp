/*
 * Runs the root of the view tree: builds the parts, lays them out on the screen and feeds the
 * event loop. Run calls Init and then the inherited Execute, which pulls events through GetEvent
 * and passes them to HandleEvent. GetEvent also drives the display, since repainting, flushing and
 * size changes happen there around the wait for input. Layout depends on the shared size and the
 * two anchors, and flushing does nothing while the screen is suspended.
 */
#include "tv/views/program.h"

#include <algorithm>
#include <utility>

namespace tv {

TProgram* TProgram::application = nullptr;

// The base class is built before backend_ is set, so the size is read from the parameter.
TProgram::TProgram(TBackend& backend) : TGroup(TRect(TPoint{}, backend.Size())), backend_(backend) {
    application = this;
    state |= sfSelected | sfFocused | sfActive;
    // The palette the screen can show.
    if (backend.Colors() > 0)
        appPalette = apColor;
    else
        appPalette = backend.ReverseVideo() ? apBlackWhite : apMonochrome;
    screen_.Resize(size.x, size.y);
    SetScreenBuffer(&screen_);
}

TProgram::~TProgram() {
    FlushDeletedViews();
    if (!suspended_) {
        // Give the terminal back, also when a runtime error unwinds through.
        backend_.Suspend();
        suspended_ = true;
    }
    if (application == this)
        application = nullptr;
}

void TProgram::Init() {
    if (inited_)
        return;
    // Set before the parts are built, so that an override calling Init again returns at once.
    inited_ = true;
    TRect r = GetExtent();
    // Insert puts a view in front, so the status line and menu bar end up in front of the desktop.
    // A null result leaves the member null.
    if (auto d = InitDesktop(r))
        desktop = Insert(std::move(d));
    if (auto s = InitStatusLine(r))
        statusLine = Insert(std::move(s));
    if (auto m = InitMenuBar(r))
        menuBar = Insert(std::move(m));
    statusAnchor_ = AnchorOf(statusLine);
    menuAnchor_ = AnchorOf(menuBar);
    LayoutParts();
}

std::unique_ptr<TDesktop> TProgram::InitDesktop(TRect r) {
    return std::make_unique<TDesktop>(r);
}
std::unique_ptr<TView> TProgram::InitStatusLine(TRect) {
    return nullptr;
}
std::unique_ptr<TView> TProgram::InitMenuBar(TRect) {
    return nullptr;
}

// On 25 rows, a one-row part at row 24 gets bottom with offset 0, and one at row 1 gets offset 1
// from the top. A part starting at row 0 counts as a top part even when it fills the screen.
TProgram::Anchor TProgram::AnchorOf(const TView* part) const {
    Anchor a;
    if (part == nullptr)
        return a;
    int rows = part->size.y > 0 ? part->size.y : 1;
    // A part on the bottom row stays on the bottom row; any other keeps its row.
    if (part->origin.y > 0 && part->origin.y + rows >= size.y) {
        a.bottom = true;
        a.offset = std::max(0, size.y - (part->origin.y + rows));
    } else {
        a.offset = part->origin.y;
    }
    return a;
}

void TProgram::LayoutParts() {
    int w = size.x, h = size.y;
    const std::pair<TView*, Anchor> parts[] = {{statusLine, statusAnchor_}, {menuBar, menuAnchor_}};
    for (const auto& [part, anchor] : parts) {
        if (part == nullptr)
            continue;
        int rows = part->size.y > 0 ? part->size.y : 1;
        int row = anchor.bottom ? h - rows - anchor.offset : anchor.offset;
        if (row + rows > h)
            row = h - rows;
        if (row < 0)
            row = 0;
        part->Locate(TRect(0, row, w, row + rows));
    }
    if (desktop == nullptr)
        return;
    int top = 0, bottom = h;
    bool moved = true;
    // Repeated because one part can keep another from the edge: with the menu bar on row 0 and the
    // status line on row 1, the first pass takes row 0 and the second takes row 1, leaving top at
    // 2. A part touching neither edge takes no rows from the desktop.
    while (moved) {
        moved = false;
        for (TView* part : {statusLine, menuBar}) {
            if (part == nullptr)
                continue;
            if (part->origin.y == top && part->size.y > 0 && top < bottom) {
                top += part->size.y;
                moved = true;
            } else if (part->origin.y + part->size.y == bottom && part->origin.y >= top &&
                       bottom > top) {
                bottom = part->origin.y;
                moved = true;
            }
        }
    }
    if (bottom < top)
        bottom = top;
    desktop->Locate(TRect(0, top, w, bottom));
}

std::uint16_t TProgram::Run() {
    Init();
    state |= sfModal;
    std::uint16_t result = Execute();
    state = static_cast<std::uint16_t>(state & ~sfModal);
    return result;
}

void TProgram::GetEvent(TEvent& event) {
    for (;;) {
        // Queued events come out in the order they were put in, with no repaint and no turn for
        // the status line.
        if (!pending_.empty()) {
            event = pending_.front();
            pending_.pop_front();
            return;
        }
        // Before waiting: views hear that the enabled commands changed (a
        // button of a disabled command greys itself), then the screen is
        // brought up to date.
        BroadcastCommandSetChange();
        // Once the input has ended, the picture of that moment stays the
        // last one shown until something comes again.
        bool flushed = !inputEnded_;
        if (flushed)
            FlushScreen();
        TEvent e;
        if (!backend_.GetEvent(e, -1)) {
            inputEnded_ = true;
            event = TEvent{};
            return;
        }
        inputEnded_ = false;
        if (!flushed)
            FlushScreen();
        if (e.what == evCommand && e.message.command == cmScreenChanged) {
            ScreenChanged();
            continue;
        }
        event = e;
        break;
    }
    // Status keys work whatever view runs modally.
    if (statusLine != nullptr && statusLine->GetState(sfVisible)) {
        if (event.what == evKeyDown ||
            (event.what == evMouseDown && statusLine->MouseInView(event.mouse.where)))
            statusLine->HandleEvent(event);
    }
}

void TProgram::PutEvent(const TEvent& event) {
    pending_.push_back(event);
}

void TProgram::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        char c = GetAltChar(event.keyDown.keyCode);
        if (c >= '1' && c <= '9' && desktop != nullptr) {
            TEvent b = BroadcastEvent(cmSelectWindowNum);
            // Alt-3 gives '3' - '0' = 3. A cleared broadcast means the number was taken and uses
            // up the key; otherwise the key goes on to normal routing.
            b.message.infoLong = c - '0';
            desktop->HandleEvent(b);
            if (b.what == evNothing) {
                ClearEvent(event);
                return;
            }
        }
    }
    TGroup::HandleEvent(event);
    // Tested after the group has routed the event, so a view that clears cmQuit keeps the program
    // running.
    if (event.what == evCommand && event.message.command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

void TProgram::Idle() {}

void TProgram::BroadcastCommandSetChange() {
    if (!commandSetChanged)
        return;
    // Cleared before the broadcast, so a command change made by a view during it raises the flag
    // again.
    commandSetChanged = false;
    Message(this, evBroadcast, cmCommandSetChanged, nullptr);
}

const TPalette& TProgram::GetPalette() const {
    switch (appPalette) {
        case apBlackWhite:
            return AppPaletteBlackWhite();
        case apMonochrome:
            return AppPaletteMonochrome();
        default:
            return AppPaletteColor();
    }
}

void TProgram::RepaintAll() {
    if (screen_.Width() != size.x || screen_.Height() != size.y)
        screen_.Resize(size.x, size.y);
    SetScreenBuffer(&screen_);
    Draw();
}

void TProgram::FlushScreen() {
    if (suspended_)
        return;
    RepaintAll();
    // The cursor of the focused view, when it shows one inside its clip.
    TView* v = this;
    // Follows current down to the innermost view. With no current child, v stays the program
    // itself and the cursor is hidden.
    while (auto* g = dynamic_cast<TGroup*>(v)) {
        if (g->current == nullptr)
            break;
        v = g->current;
    }
    bool visible = v != this && v->GetState(sfCursorVis) && v->GetClipRect().Contains(v->cursor);
    backend_.SetMonochrome(appPalette == apMonochrome);
    backend_.Flush(screen_, v->MakeGlobal(v->cursor), visible);
}

void TProgram::ScreenChanged() {
    TPoint old = size;
    TPoint now = backend_.Size();
    if (now == old)
        return;
    // ChangeBounds would move the children by their growth modes, but the three parts are placed
    // by anchor. The new size must stand before LayoutParts reads it: from 25 to 30 rows, a
    // one-row bottom status line goes to row 29.
    SetBounds(TRect(TPoint{}, now));
    screen_.Resize(now.x, now.y);
    LayoutParts();
    // Any other parts follow by their growth modes.
    TPoint delta = now - old;
    ForEach([&](TView* v) {
        if (v == desktop || v == statusLine || v == menuBar)
            return;
        TRect r;
        v->CalcBounds(r, delta);
        v->ChangeBounds(r);
    });
}

void TProgram::Suspend() {
    if (suspended_)
        return;
    backend_.Suspend();
    suspended_ = true;
}

void TProgram::Resume() {
    if (!suspended_)
        return;
    backend_.Resume();
    // Cleared before FlushScreen, which returns early while it is set.
    suspended_ = false;
    ScreenChanged();
    FlushScreen();
}

std::uint16_t TProgram::ExecuteDialog(TDialog& dialog, TDataRecord* data) {
    if (data != nullptr) {
        TDataReader reader(*data);
        dialog.SetData(reader);
    }
    TGroup* host = desktop != nullptr ? static_cast<TGroup*>(desktop) : this;
    std::uint16_t result = host->ExecView(dialog);
    if (data != nullptr && result != cmCancel) {
        // Emptied first so that the record holds just this dialog's data; after cmCancel it is
        // left alone.
        data->clear();
        dialog.GetData(*data);
    }
    return result;
}

TWindow* TProgram::InsertWindow(std::unique_ptr<TWindow> window) {
    // An invalid window is destroyed here, before it joins the view tree.
    window = ValidView(std::move(window));
    if (!window)
        return nullptr;
    TGroup* host = desktop != nullptr ? static_cast<TGroup*>(desktop) : this;
    return host->Insert(std::move(window));
}

}  // namespace tv
