// TChoiceDialog: ends with the command of the button pressed; Enter presses
// no button, whatever has the focus.
#include "shell/app/choice_dialog.h"

#include <gtest/gtest.h>

#include "shell/app/commands.h"
#include "tv/backends/memory_backend.h"
#include "tv/controls/button.h"
#include "tv/controls/input_line.h"
#include "tv/views/program.h"

namespace kq::shell {
namespace {

using tv::TRect;

struct Case {
    const char* name;
    int focusButton;  // -1: the input line keeps the focus
    // Events queued before the dialog runs, in the order it will receive them.
    std::vector<tv::TEvent> script;
    std::uint16_t result;
};

TEST(ChoiceDialog, EndsWithTheButtonPressedAndNeverOnEnter) {
    // A throwaway back end turns a key code into the event a real key press would deliver, so the
    // scripts can be built before the back end of the case exists.
    auto key = [](std::uint16_t code, char32_t ch = 0) {
        tv::TMemoryBackend b;
        b.PushKey(code, ch);
        tv::TEvent e;
        b.GetEvent(e, 0);
        return e;
    };
    const std::uint16_t commands[] = {cmAccept, cmDialogCancel, cmSetDefaults};
    // Both Enter cases expect cmCancel, since a press of the focused "Update" button would give
    // cmAccept instead. The Space cases show that the same focus does press a button, each with
    // its own command.
    const Case cases[] = {
        {"Enter on the input line", -1, {key(tv::kbEnter)}, tv::cmCancel},
        {"Enter on a focused button", 0, {key(tv::kbEnter)}, tv::cmCancel},
        {"Space on the focused button", 0, {key(tv::kbSpace, U' ')}, cmAccept},
        {"Space on the second button", 1, {key(tv::kbSpace, U' ')}, cmDialogCancel},
        {"Space on the third button", 2, {key(tv::kbSpace, U' ')}, cmSetDefaults},
        {"Esc", 0, {key(tv::kbEsc)}, tv::cmCancel},
    };
    for (const Case& c : cases) {
        // Each case gets its own back end, application and dialog, so no queued event or focus
        // carries over from the case before.
        tv::TMemoryBackend backend(60, 15);
        tv::TApplication app(backend);
        app.Init();
        TChoiceDialog dialog(TRect(0, 0, 50, 10), "Choice");
        auto* line = dialog.Insert(std::make_unique<tv::TInputLine>(TRect(2, 2, 20, 3), 10));
        std::vector<tv::TView*> buttons;
        const char* titles[] = {"Update", "Cancel", "Default"};
        // The buttons stand 15 columns apart and are 12 wide: columns 2 to 13, 17 to 28 and 32 to
        // 43, all inside the dialog's 50.
        for (int i = 0; i < 3; ++i)
            buttons.push_back(dialog.Insert(std::make_unique<tv::TButton>(
                TRect(2 + 15 * i, 6, 14 + 15 * i, 8), titles[i], commands[i], tv::bfNormal)));
        // The focus is set after the inserts, so the case decides it and not the order in which
        // the views were added.
        dialog.SetCurrent(c.focusButton < 0 ? static_cast<tv::TView*>(line)
                                            : buttons[static_cast<std::size_t>(c.focusButton)]);
        // The script must be queued first, because ExecuteDialog returns only when the modal run
        // is over.
        for (const tv::TEvent& e : c.script) backend.Push(e);
        EXPECT_EQ(app.ExecuteDialog(dialog, nullptr), c.result) << c.name;
    }
}

TEST(ChoiceDialog, AClickOnAButtonPressesItAndCommandsOutsideTheThreeDoNotEndIt) {
    tv::TMemoryBackend backend(60, 15);
    tv::TApplication app(backend);
    app.Init();
    TChoiceDialog dialog(TRect(0, 0, 50, 10), "Choice");
    // "Default" is placed first here, so the expected cmSetDefaults can come only from the command
    // of the button clicked and not from its position.
    dialog.Insert(
        std::make_unique<tv::TButton>(TRect(2, 6, 14, 8), "Default", cmSetDefaults, tv::bfNormal));
    dialog.Insert(
        std::make_unique<tv::TButton>(TRect(20, 6, 32, 8), "Update", cmAccept, tv::bfNormal));
    backend.PushCommand(cmRunProtein);  // any other command: the dialog stays
    // Column 5, row 6 lies within the first button, which covers columns 2 to 13 and rows 6 and 7;
    // the dialog starts at 0, 0, so its own coordinates are the screen's.
    backend.PushClick(tv::TPoint{5, 6});
    EXPECT_EQ(app.ExecuteDialog(dialog, nullptr), cmSetDefaults);
    // An empty queue shows that the dialog took the foreign command, stayed open, and went on to
    // the click.
    EXPECT_EQ(backend.Pending(), 0U);
}

}  // namespace
}  // namespace kq::shell
