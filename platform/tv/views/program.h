#pragma once
// TProgram and TApplication: the root of the view tree and the event loop.
//
// The program covers the whole screen of its back end and draws into its own
// cell buffer; before it waits for an event it repaints every view into that
// buffer and flushes it to the back end (which sends only changed cells).
// Waiting is GetEvent(-1) on the back end: an idle program uses no CPU.
//
// Building is two steps, because the parts are virtual:
//   MyApp app(backend);   // the back end must outlive the program
//   app.Init();           // InitDesktop, InitStatusLine, InitMenuBar, in that
//                         // order, each inserted; the desktop then takes
//                         // the rows the other two leave free
//   app.Run();            // until cmQuit
// Run() calls Init() itself when it has not been called.
//
// The status line and the menu bar may stand on any row: the one on the
// bottom row stays on the bottom row when the screen size changes
// (cmScreenChanged from the back end), any other stays on its row; both
// take the new width and the desktop fills the rows between.
//
// Keys reach the status line first (its key codes become commands) even
// while a dialog runs modally; Alt + digit selects the window of that number
// on the desktop. There is no built-in key for the menu (F10) or for
// leaving (Alt-X).
//
// While the program exists it is the one TProgram::application, and it has
// installed hooks so that kq::dos::RunProgram suspends the back end around a
// child program and afterwards repaints every view from its own data. Its
// destructor gives the terminal back (the back end's Suspend) so that a
// runtime error unwinding through it leaves a normal terminal behind.

#include <deque>
#include <memory>

#include "tv/screen/backend.h"
#include "tv/views/desktop.h"
#include "tv/views/dialog.h"
#include "tv/views/group.h"

namespace tv {

class TProgram : public TGroup {
  public:
    explicit TProgram(TBackend& backend);
    ~TProgram() override;

    static TProgram* application;

    void Init();
    std::uint16_t Run();  // the main loop; returns the command that ended it

    // The parts; `r` is the program's extent. Defaults: a desktop on the
    // whole extent, no status line, no menu bar.
    virtual std::unique_ptr<TDesktop> InitDesktop(TRect r);
    virtual std::unique_ptr<TView> InitStatusLine(TRect r);
    virtual std::unique_ptr<TView> InitMenuBar(TRect r);

    TDesktop* desktop = nullptr;
    TView* statusLine = nullptr;
    TView* menuBar = nullptr;

    // --- Events ---
    // Pending events first (PutEvent), else repaint, flush and wait for the
    // back end. A cmScreenChanged from the back end is handled here. When
    // the back end has nothing more (a finished script), returns evNothing
    // and InputEnded() turns true.
    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    void HandleEvent(TEvent& event) override;  // cmQuit, Alt + digit
    bool InputEnded() const { return inputEnded_; }
    // Called after each event was handled (default: nothing).
    virtual void Idle();
    // When EnableCommands or DisableCommands changed the enabled commands
    // (or a modal run ended and put them back), broadcasts
    // cmCommandSetChanged to every view once. GetEvent does this before it
    // waits for input.
    void BroadcastCommandSetChange();

    // --- Screen ---
    // By appPalette, which starts as what the back end can show (colour;
    // black-and-white without colours; monochrome without reverse video
    // either) and may be changed at any time. While it is apMonochrome the
    // back end is asked to show attributes the monochrome way (no colours).
    const TPalette& GetPalette() const override;
    int appPalette = apColor;
    // Repaints every view into the buffer now (and on the next flush).
    void RepaintAll();
    // Repaints and flushes now.
    void FlushScreen();
    // The same for the program as a whole: every view is drawn again from
    // its own data and the screen is brought up to date at once (outside an
    // event wait too, for example between the steps of a long job).
    void Redraw() { FlushScreen(); }
    const TCellBuffer& Screen() const { return screen_; }
    TBackend& Backend() { return backend_; }
    // Follows the back end's size: resizes the buffer and lays out the parts.
    void ScreenChanged();
    // Suspends the screen (a child program runs) and resumes it (the screen
    // follows the back end's size and every view repaints). The library runs
    // no child programs itself: the caller that runs one suspends the screen
    // around it and resumes it when it wants:
    //   app.Suspend(); RunProgram(...); /* wait for Enter */ app.Resume();
    void Suspend();
    void Resume();
    bool Suspended() const { return suspended_; }

    // --- Helpers ---
    // The view when it is valid (Valid(cmValid)), else nullptr: the view is
    // destroyed.
    template <class T>
    std::unique_ptr<T> ValidView(std::unique_ptr<T> view) {
        if (view && !view->Valid(cmValid))
            view.reset();
        return view;
    }
    // Runs a dialog modally on the desktop (on the program when it has
    // none) with `data` loaded (SetData) before and read back (GetData)
    // after a run that did not end with cmCancel; data may be nullptr. The
    // caller keeps the dialog (one not inserted before is taken out again
    // afterwards). Returns the ending command. A record of the wrong shape
    // throws TDataError.
    std::uint16_t ExecuteDialog(TDialog& dialog, TDataRecord* data);
    // Inserts a window into the desktop (the program without one), which
    // then owns it, and returns it; a window that is not valid
    // (Valid(cmValid)) is destroyed and nullptr returned.
    TWindow* InsertWindow(std::unique_ptr<TWindow> window);

  private:
    // Where a part stands: rows from the top, or from the bottom (decided
    // when the parts are built).
    struct Anchor {
        bool bottom = false;
        int offset = 0;
    };
    Anchor AnchorOf(const TView* part) const;
    void LayoutParts();
    Anchor statusAnchor_;
    Anchor menuAnchor_;
    TBackend& backend_;
    TCellBuffer screen_;
    std::deque<TEvent> pending_;
    bool inited_ = false;
    bool inputEnded_ = false;
    bool suspended_ = false;
};

class TApplication : public TProgram {
  public:
    explicit TApplication(TBackend& backend) : TProgram(backend) {}
};

}  // namespace tv
