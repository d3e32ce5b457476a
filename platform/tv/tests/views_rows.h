#pragma once
// Whole-row comparison of a rendered screen (from app_screen.h); a program
// with its parts on unusual rows and a dialog that ends with its own
// buttons' commands.

#include <cstdint>
#include <memory>

#include "app_screen.h"
#include "tv/views/draw_buffer.h"
#include "tv/views/program.h"

namespace tv::testing {

// A one-row part filled with a letter (stands in for a status line or menu bar).
class Bar : public TView {
  public:
    Bar(TRect r, char32_t ch) : TView(r), ch_(ch) {}
    void Draw() override {
        TDrawBuffer b(size.x);
        b.MoveChar(0, ch_, 0x70, size.x);
        WriteLine(0, 0, size.x, size.y, b);
    }

  private:
    char32_t ch_;
};

// The three commands of ChoiceDialog's own buttons (accept, dismiss, reset),
// from the range the library leaves to programs and above 255, so they are
// never disabled.
enum : std::uint16_t {
    cmChoiceAccept = 310,
    cmChoiceDismiss = 311,
    cmChoiceReset = 312,
};

// A dialog that, after the usual dialog handling, ends its modal run with
// the commands of its own buttons: cmChoiceAccept, cmChoiceDismiss or
// cmChoiceReset.
class ChoiceDialog : public TDialog {
  public:
    using TDialog::TDialog;
    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        if (event.what == evCommand &&
            (event.message.command == cmChoiceAccept || event.message.command == cmChoiceDismiss ||
             event.message.command == cmChoiceReset)) {
            EndModal(event.message.command);
            ClearEvent(event);
        }
    }
};

// Status line on the top row, menu bar on the bottom row.
class UpsideDownApp : public TApplication {
  public:
    using TApplication::TApplication;
    std::unique_ptr<TView> InitStatusLine(TRect r) override {
        r.b.y = r.a.y + 1;
        return std::make_unique<Bar>(r, U'S');
    }
    std::unique_ptr<TView> InitMenuBar(TRect r) override {
        r.a.y = r.b.y - 1;
        return std::make_unique<Bar>(r, U'M');
    }
};

}  // namespace tv::testing
