#pragma once
// A program on an in-memory screen for the control tests: dialogs run
// modally on its desktop until the scripted events are used up.

#include <cstdint>
#include <string>
#include <vector>

#include "render_rows.h"
#include "tv/backends/memory_backend.h"
#include "tv/controls/history_list.h"
#include "tv/views/program.h"

namespace tv::testing {

// Commands of the tests' own buttons. They come from the range the library
// leaves to programs (200..799, the range TTestDialog ends on) and lie above
// 255, so no disabled command set can grey their buttons.
enum : std::uint16_t {
    cmTestAccept = 300,
    cmTestDismiss = 301,
    cmTestOther = 302,
};

// A dialog that ends with any command the library leaves to programs
// (200..799).
class TTestDialog : public TDialog {
  public:
    using TDialog::TDialog;
    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        if (event.what == evCommand && event.message.command >= 200 &&
            event.message.command < 800) {
            EndModal(event.message.command);
            ClearEvent(event);
        }
    }
};

class TScreenFixture : public TAppScreen<> {
  public:
    explicit TScreenFixture(int width = 40, int height = 12) : TAppScreen(width, height) {
        ClearHistory();
    }
    // Runs the dialog until the script is used up or it ends. The dialog
    // stays on the desktop afterwards (and leaves it when destroyed), so its
    // focus can be examined between runs.
    std::uint16_t Run(TView& dialog) {
        if (dialog.Owner() == nullptr)
            app.desktop->InsertUnowned(dialog);
        return app.desktop->ExecView(dialog);
    }
    // Rows from..to - 1 of the last flushed screen.
    ::tv::testing::Rows Rows(int from, int to) const {
        const auto all = backend.Rows();
        return {all.begin() + from, all.begin() + to};
    }
};

}  // namespace tv::testing
