// The application as the front end and the installer use it: a dialog
// subclass that ends with its own commands and hands its record back, a
// program without menu bar and status line that runs its dialogs before any
// event loop, a button-less box after the loop has ended, the validity check
// of new views, the help context of the focused view and the broadcast of a
// changed command set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tv/backends/memory_backend.h"
#include "tv/views/program.h"
#include "views_rows.h"

namespace tv {
namespace {

using testing::ChoiceDialog;
using testing::cmChoiceAccept;
using testing::cmChoiceDismiss;
using testing::cmChoiceReset;
using testing::Rows;
using testing::SameRows;
using testing::UpsideDownApp;

// A selectable view carrying one text of the data record; a typed letter
// is appended to it.
class TextField : public TView {
  public:
    // Without ofSelectable the field could not take the focus, and neither typed letters nor Tab
    // would reach it.
    explicit TextField(TRect r) : TView(r) { options |= ofSelectable; }
    // The base class sees the event first. A letter from a to z is then appended and the event
    // cleared, so nothing later acts on it; other keys, such as Enter, Tab and Esc, pass through
    // untouched for the dialog to handle. The range check also makes the cast to char lossless.
    void HandleEvent(TEvent& event) override {
        TView::HandleEvent(event);
        if (event.what == evKeyDown && event.keyDown.charCode >= U'a' &&
            event.keyDown.charCode <= U'z') {
            text += static_cast<char>(event.keyDown.charCode);
            ClearEvent(event);
        }
    }
    // The record has no field names, so order is all that ties a text to its view: GetData appends
    // one string and SetData takes the next one. Both have to handle exactly one string each, or
    // every later field would read its neighbour's value.
    void GetData(TDataRecord& record) override { record.emplace_back(text); }
    void SetData(TDataReader& reader) override { text = reader.Next<std::string>(); }
    std::string text;
};

// One scripted run: the events to feed in, the command the dialog must end with, and the record
// the caller must hold afterwards.
struct ChoiceCase {
    const char* name;
    std::vector<TEvent> script;
    std::uint16_t result;
    TDataRecord record;  // after the run
};

TEST(Application, WithoutMenuBarOrStatusLineDialogsRunOverTheWholeScreenBeforeAnyLoop) {
    TMemoryBackend backend(26, 7);
    TApplication app(backend);
    app.Init();
    EXPECT_EQ(app.statusLine, nullptr);
    EXPECT_EQ(app.menuBar, nullptr);
    EXPECT_EQ(app.desktop->GetBounds(), TRect(0, 0, 26, 7));

    const TDataRecord start{std::string("a"), std::string("b")};
    // The last field inserted has the focus at the start, so 'x' turns "b" into "bx"; Tab wraps
    // round to the first field, so 'y' gives "ay". Dismiss copies the fields back just as accept
    // does, and cmCancel alone leaves the caller's record as it was. The mouse case clicks column
    // 4 of row 1, the left bracket of the close icon on a dialog whose corner is at (2, 1), and
    // needs both the press and the release.
    const ChoiceCase cases[] = {
        {"accept takes the record back",
         {CharEvent(U'x'), CommandEvent(cmChoiceAccept)},
         cmChoiceAccept,
         {std::string("a"), std::string("bx")}},
        {"dismiss",
         {CharEvent(U'x'), CommandEvent(cmChoiceDismiss)},
         cmChoiceDismiss,
         {std::string("a"), std::string("bx")}},
        {"reset", {CommandEvent(cmChoiceReset)}, cmChoiceReset, start},
        {"Enter ends nothing",
         {KeyEvent(kbEnter), CommandEvent(cmChoiceAccept)},
         cmChoiceAccept,
         start},
        {"Tab moves on in insertion order",
         {KeyEvent(kbTab), CharEvent(U'y'), CommandEvent(cmChoiceAccept)},
         cmChoiceAccept,
         {std::string("ay"), std::string("b")}},
        {"Esc gives cmCancel, the record stays",
         {CharEvent(U'x'), KeyEvent(kbEsc)},
         cmCancel,
         start},
        {"close icon",
         {MouseEvent(evMouseDown, {4, 1}), MouseEvent(evMouseUp, {4, 1}, 0)},
         cmCancel,
         start},
    };
    // Each case starts from its own copy of the start record and a new dialog. The whole script is
    // queued before ExecuteDialog, which reads events itself, since Run is not called in this
    // test.
    for (const auto& c : cases) {
        ChoiceDialog d(TRect(2, 1, 22, 6), "Install");
        d.Make<TextField>(TRect(2, 1, 10, 2));
        d.Make<TextField>(TRect(2, 2, 10, 3));
        TDataRecord record = start;
        for (const auto& e : c.script) backend.Push(e);
        EXPECT_EQ(app.ExecuteDialog(d, &record), c.result) << c.name;
        EXPECT_EQ(record, c.record) << c.name;
        // The dialog lives on the stack, so the desktop must have let go of it before it goes out
        // of scope. An empty queue then shows that the dialog ended on the last event of its
        // script and not before.
        EXPECT_EQ(d.Owner(), nullptr) << c.name;
        EXPECT_EQ(backend.Pending(), 0u) << c.name;
    }
    // While it ran, the dialog stood on the desktop, which has every row.
    EXPECT_TRUE(SameRows(backend.Rows(), Rows{
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░╔═[■] Install ═════╗░░░░",
                                             "░░║                  ║░░░░",
                                             "░░║                  ║░░░░",
                                             "░░║                  ║░░░░",
                                             "░░╚══════════════════╝░░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                         }));
}

// cmQuit ends Run before the Enter behind it is read, which leaves one event pending. The box must
// then work in a program whose main loop has already finished.
TEST(Application, AfterTheLoopEndsAButtonlessBoxRunsUntilEscAndEnterDoesNothing) {
    TMemoryBackend backend(24, 7);
    UpsideDownApp app(backend);
    backend.PushCommand(cmQuit);
    backend.PushKey(kbEnter);  // left for the box
    EXPECT_EQ(app.Run(), cmQuit);
    EXPECT_EQ(backend.Pending(), 1u);

    // Centring replaces the origin given here: on the 24 x 5 desktop an 18 x 3 box gets column (24
    // - 18) / 2 = 3 and desktop row (5 - 3) / 2 = 1, which is screen row 2 below the status line.
    TDialog box(TRect(0, 0, 18, 3), "Note");
    box.options |= ofCentered;
    backend.PushKey(kbEnter);
    backend.PushKey(kbEsc);
    backend.PushCommand(cmOK);  // never reached
    // The box reads the Enter left over from Run, the second Enter and then Esc. Had either Enter
    // closed it, more than the single cmOK would still be pending.
    EXPECT_EQ(app.desktop->ExecView(box), cmCancel);
    EXPECT_EQ(backend.Pending(), 1u);
    // Centred on the desktop (rows 1..5), drawn there while it ran.
    EXPECT_TRUE(SameRows(backend.Rows(), Rows{
                                             "SSSSSSSSSSSSSSSSSSSSSSSS",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "░░░╔═[■]═ Note ═════╗░░░",
                                             "░░░║                ║░░░",
                                             "░░░╚════════════════╝░░░",
                                             "░░░░░░░░░░░░░░░░░░░░░░░░",
                                             "MMMMMMMMMMMMMMMMMMMMMMMM",
                                         }));
}

// A window that can be refused, and says when it is destroyed.
class CheckedWindow : public TWindow {
  public:
    // The flag belongs to the caller, so a test can see the destruction even after it has handed
    // the window over and holds no pointer to it. It is set but not cleared here, so the test
    // resets it before each step.
    CheckedWindow(TRect r, bool valid, bool& destroyed)
        : TWindow(r, "W", wnNoNumber), valid_(valid), destroyed_(destroyed) {}
    ~CheckedWindow() override { destroyed_ = true; }
    // Only the cmValid question asked of a new view gets the canned answer; every other command
    // keeps the normal window behaviour.
    bool Valid(std::uint16_t command) override {
        return command == cmValid ? valid_ : TWindow::Valid(command);
    }

  private:
    bool valid_;
    bool& destroyed_;
};

TEST(Application, RedrawShowsNewViewsAtOnceOutsideAnyEventWait) {
    TMemoryBackend backend(12, 4);
    TApplication app(backend);
    app.Init();
    app.desktop->Insert(std::make_unique<TWindow>(TRect(1, 0, 11, 3), "", wnNoNumber));
    // Neither Run nor FlushScreen is called, so Redraw alone has to bring the new window to the
    // backend.
    app.Redraw();
    EXPECT_TRUE(SameRows(backend.Rows(), Rows{
                                             "░╔═[■]════╗░",
                                             "░║        ║░",
                                             "░╚════════╝░",
                                             "░░░░░░░░░░░░",
                                         }));
}

TEST(Application, ValidViewDestroysARefusedViewAndKeepsAGoodOne) {
    TMemoryBackend backend(30, 8);
    TApplication app(backend);
    app.Init();
    bool destroyed = false;
    // ValidView takes ownership, so for a refused view the null result and the destruction belong
    // together: the caller has nothing left to free.
    EXPECT_EQ(app.ValidView(std::make_unique<CheckedWindow>(TRect(0, 0, 20, 6), false, destroyed)),
              nullptr);
    EXPECT_TRUE(destroyed);
    destroyed = false;
    EXPECT_EQ(
        app.InsertWindow(std::make_unique<CheckedWindow>(TRect(0, 0, 20, 6), false, destroyed)),
        nullptr);
    EXPECT_TRUE(destroyed);
    destroyed = false;
    // An accepted window comes back as a plain pointer while the desktop owns it. It must be both
    // the current view and the first one, so it has the focus and stands in front.
    TWindow* w =
        app.InsertWindow(std::make_unique<CheckedWindow>(TRect(0, 0, 20, 6), true, destroyed));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(app.desktop->current, w);
    EXPECT_EQ(app.desktop->First(), w);
}

TEST(Application, HelpContextIsTheFocusedViewsElseTheNearestOwnersElseTheApplications) {
    TMemoryBackend backend(30, 8);
    TApplication app(backend);
    app.Init();
    EXPECT_EQ(app.GetHelpCtx(), hcNoContext);
    app.helpCtx = 7;
    EXPECT_EQ(app.GetHelpCtx(), 7);
    // Inserting the window and its field moves the focus to the field, but neither has a context
    // yet, so the search climbs to the application's 7. Setting 20 on the window and then 21 on
    // the field stops it earlier each time, with no refresh call between.
    auto* w = app.desktop->Insert(std::make_unique<TWindow>(TRect(0, 0, 20, 6), "W", 1));
    auto* field = w->Make<TextField>(TRect(1, 1, 10, 2));
    EXPECT_EQ(app.GetHelpCtx(), 7);
    w->helpCtx = 20;
    EXPECT_EQ(app.GetHelpCtx(), 20);
    field->helpCtx = 21;
    EXPECT_EQ(app.GetHelpCtx(), 21);
}

// Counts the broadcasts of a changed command set.
class CommandWatcher : public TView {
  public:
    explicit CommandWatcher(TRect r) : TView(r) {}
    // The event kind is tested before the command, so message is read for broadcasts only. The
    // event is not cleared, which leaves it for other views.
    void HandleEvent(TEvent& event) override {
        TView::HandleEvent(event);
        if (event.what == evBroadcast && event.message.command == cmCommandSetChanged)
            ++heard;
    }
    int heard = 0;
};

TEST(Application, AChangedCommandSetIsBroadcastOnceBeforeTheProgramWaits) {
    TMemoryBackend backend(30, 8);
    TApplication app(backend);
    app.Init();
    auto* watcher = app.desktop->Make<CommandWatcher>(TRect(0, 0, 1, 1));
    // Two separate changes before the program first waits must be merged into one broadcast. The
    // two Enter keys make Run wait more than once, so a count of 1 also shows that the broadcast
    // is not repeated.
    watcher->DisableCommands({100, 101});
    watcher->DisableCommands({102});
    EXPECT_FALSE(TView::CommandEnabled(100));
    EXPECT_TRUE(TView::CommandEnabled(300));  // above 255: always enabled
    backend.PushKey(kbEnter);
    backend.PushKey(kbEnter);
    app.Run();
    EXPECT_EQ(watcher->heard, 1);

    // A modal run that changes the set puts it back when it ends; both
    // changes are heard.
    class Disabler : public TDialog {
      public:
        using TDialog::TDialog;
        // F2 enables command 100 while the dialog is modal. The key is cleared before the base
        // class runs, so the dialog does not handle it as well.
        void HandleEvent(TEvent& event) override {
            if (event.what == evKeyDown && event.keyDown.keyCode == kbF2) {
                EnableCommands({100});
                ClearEvent(event);
            }
            TDialog::HandleEvent(event);
        }
    } d(TRect(2, 1, 22, 6), "D");
    backend.PushKey(kbF2);
    backend.PushKey(kbEsc);
    EXPECT_EQ(app.desktop->ExecView(d), cmCancel);
    EXPECT_FALSE(TView::CommandEnabled(100));
    // ExecView has already disabled command 100 again, and this further Run gives the program a
    // wait in which to announce it. The count goes from 1 to 3: one for F2, one for the set being
    // put back.
    backend.PushKey(kbEnter);
    app.Run();
    EXPECT_EQ(watcher->heard, 3);
    // The command set and its changed flag are static and outlive this program, so both are reset
    // for the tests that follow. The flag comes last because enabling the commands can raise it
    // again.
    watcher->EnableCommands(TCommandSet::All());
    TView::commandSetChanged = false;
}

}  // namespace
}  // namespace tv
