#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render_rows.h"
#include "tv/backends/memory_backend.h"
#include "tv/dialogs/message_box.h"
#include "tv/views/program.h"

namespace tv {
namespace {

using Picture = std::vector<std::string>;

// An 80 x 25 screen whose desktop covers it all.
class MessageBoxTest : public ::testing::Test {
  protected:
    MessageBoxTest() : app(backend) { app.Init(); }

    // The rows of the screen inside r (desktop and screen coordinates agree).
    Picture Box(const TRect& r) const { return testing::RectRows(backend, r); }

    TMemoryBackend backend{80, 25};
    TApplication app;
};

// The standard box stands at (20, 8, 60, 17) on this desktop.
const TRect kStandard(20, 8, 60, 17);

TEST_F(MessageBoxTest, TheStandardBoxIsFortyByNineCentredOnTheDesktop) {
    EXPECT_EQ(StandardMessageBoxRect(TRect(0, 0, 80, 25)), kStandard);
    EXPECT_EQ(StandardMessageBoxRect(TRect(0, 0, 80, 23)), TRect(20, 7, 60, 16));
    // The closing box of the front end: a warning, no button; Enter does
    // nothing, Esc ends it.
    backend.PushKey(kbEnter);
    backend.PushKey(kbEsc);
    backend.PushKey(kbF10);
    EXPECT_EQ(MessageBox("\x03KQ V6.01 program will now stop its execution", mfWarning), cmCancel);
    EXPECT_EQ(backend.Pending(), 1u);
    EXPECT_EQ(Box(kStandard), (Picture{
                                  "╔═[■]══════════ Warning ═══════════════╗",
                                  "║                                      ║",
                                  "║  KQ V6.01 program will now stop its  ║",
                                  "║               execution              ║",
                                  "║                                      ║",
                                  "║                                      ║",
                                  "║                                      ║",
                                  "║                                      ║",
                                  "╚══════════════════════════════════════╝",
                              }));
}

TEST_F(MessageBoxTest, KindsGiveTheTitleAndButtonsStandCentredInOrder) {
    struct Case {
        int options;
        std::string title, buttons;
    } cases[] = {
        {mfWarning, "╔═[■]══════════ Warning ═══════════════╗",
         "║                                      ║"},
        {mfError | mfOKButton, "╔═[■]═══════════ Error ════════════════╗",
         "║                  OK   ▄              ║"},
        {mfInformation | mfOKCancel, "╔═[■]════════ Information ═════════════╗",
         "║            OK   ▄    Cancel ▄        ║"},
        {mfConfirmation | mfYesNoCancel, "╔═[■]══════════ Confirm ═══════════════╗",
         "║     Yes   ▄      No   ▄    Cancel ▄  ║"},
    };
    for (const auto& c : cases) {
        backend.PushKey(kbEsc);
        EXPECT_EQ(MessageBox("x", static_cast<std::uint16_t>(c.options)), cmCancel);
        auto rows = Box(kStandard);
        EXPECT_EQ(rows[0], c.title) << c.options;
        EXPECT_EQ(rows[2], "║  x                                   ║") << c.options;
        EXPECT_EQ(rows[6], c.buttons) << c.options;
    }
}

TEST_F(MessageBoxTest, TheCommandOfTheButtonPressedIsReturned) {
    struct Case {
        int options;
        std::vector<TEvent> script;
        std::uint16_t result;
    } cases[] = {
        {mfInformation | mfOKButton, {KeyEvent(kbEnter)}, cmOK},  // "O~K~" is the default
        {mfConfirmation | mfYesNoCancel, {KeyEvent(kbEnter)}, cmYes},
        {mfConfirmation | mfYesNoCancel, {KeyEvent(kbTab), KeyEvent(kbEnter)}, cmNo},
        {mfConfirmation | mfYesNoCancel, {KeyEvent(kbShiftTab), KeyEvent(kbEnter)}, cmCancel},
        {mfConfirmation | mfYesNoCancel, {CharEvent(U'n')}, cmNo},  // the hot letter
        {mfConfirmation | mfYesNoCancel, {KeyEvent(kbEsc)}, cmCancel},
        {mfOKCancel,
         {MouseEvent(evMouseDown, {30, 14}), MouseEvent(evMouseUp, {30, 14}, 0)},
         cmOK},  // a click on "O~K~"
        {mfWarning,
         {MouseEvent(evMouseDown, {24, 8}), MouseEvent(evMouseUp, {24, 8}, 0)},
         cmCancel},  // the close icon of a box without buttons
    };
    // A key after each script shows that the box ended by itself, not by the
    // end of the input.
    for (const auto& c : cases) {
        for (const auto& e : c.script) backend.Push(e);
        backend.PushKey(kbF10);
        EXPECT_EQ(MessageBox("?", static_cast<std::uint16_t>(c.options)), c.result) << c.options;
        EXPECT_EQ(backend.Pending(), 1u) << c.options;
        backend.ClearScript();
    }
}

TEST(MessageBoxWithoutProgram, ReturnsCancelAtOnce) {
    ASSERT_EQ(TProgram::application, nullptr);
    EXPECT_EQ(MessageBox("x", mfOKButton), cmCancel);
    EXPECT_EQ(MessageBoxRect(TRect(0, 0, 40, 9), "x", mfOKButton), cmCancel);
}

// A box that stood centred when it opened stays centred on every desktop
// it fits in, stays inside the desktop where it does not, and is drawn as
// before once the screen is back at its size; a box moved off the centre
// keeps its own place.
TEST(MessageBoxOnAResizedScreen, ACentredBoxStaysCentred) {
    testing::TAppScreen<> screen(80, 25);
    auto& app = screen.app;
    auto& keys = screen.backend;
    std::unique_ptr<TDialog> box = MakeMessageBox(StandardMessageBoxRect(app.desktop->GetExtent()),
                                                  "Nothing to show", mfError | mfOKButton);
    TDialog& d = *box;
    const auto Run = [&](TDialog& dialog) {
        if (dialog.Owner() == nullptr)
            app.desktop->InsertUnowned(dialog);
        return app.desktop->ExecView(dialog);
    };
    Run(d);
    const testing::Rows before = screen.Screen();
    const TRect opened = d.GetBounds();
    const TPoint sizes[] = {{60, 20}, {41, 12}, {30, 8}, {120, 50}, {0, 0}, {80, 25}};
    for (TPoint s : sizes) {
        keys.PushResize(s.x, s.y);
        Run(d);
        const TPoint ds = app.desktop->size;
        if (ds.x >= d.size.x) {
            EXPECT_EQ(d.origin.x, (ds.x - d.size.x) / 2) << s.x;
        } else {
            EXPECT_EQ(d.origin.x, 0) << s.x;
        }
        if (ds.y >= d.size.y) {
            EXPECT_EQ(d.origin.y, (ds.y - d.size.y) / 2) << s.y;
        } else {
            EXPECT_EQ(d.origin.y, 0) << s.y;
        }
    }
    EXPECT_EQ(d.GetBounds(), opened);
    EXPECT_TRUE(testing::SameRows(screen.Screen(), before));
    // Moved by the user: no longer centred, it keeps its place.
    d.MoveTo(2, 3);
    keys.PushResize(60, 20);
    Run(d);
    EXPECT_EQ(d.GetBounds(), TRect(2, 3, 42, 12));
    keys.PushResize(80, 25);
    Run(d);
    EXPECT_EQ(d.GetBounds(), TRect(2, 3, 42, 12));
}

}  // namespace
}  // namespace tv
