#pragma once
// TButton: a push button with a title ("~O~pen"), a shadow and a command.
//
// The button's first column is a margin in the shadow's colour, its last
// column and last row hold the shadow, and the face fills the rest (pressed,
// it moves one column right, into the shadow). The title is centred in the
// face on its middle row, a spare odd cell on its right (bfLeftJust: one
// cell in from the face's left); a title wider than the face is cut at the
// shadow. Pressing sends the command (evCommand, infoPtr: the
// button; bfBroadcast: a broadcast to the owner instead), after telling the
// owner's input lines to record their history (cmRecordHistory).
//
// A button is pressed by a click released on it (the face moves into the
// shadow while the mouse is held on it), by Space while it has the focus,
// by Alt + its hot letter or the hot letter alone when the focused control
// has not taken the key, and by Enter when it is the dialog's default
// button (the cmDefault broadcast). Which button is the default follows the
// protocol in tv/views/dialog.h: a focused button is the default while it
// keeps the focus; a bfDefault button is the default while no other button
// has the focus. A button whose command is disabled is drawn disabled and
// cannot be pressed.
//
// Palette: 1 normal, 2 default, 3 focused, 4 disabled, 5..7 hot letter,
// 8 shadow (onto the dialog's button slots).

#include <cstdint>
#include <string>
#include <string_view>

#include "tv/views/view.h"

namespace tv {

// Button flags.
enum : std::uint8_t {
    bfNormal = 0x00,
    bfDefault = 0x01,
    bfLeftJust = 0x02,
    bfBroadcast = 0x04,
};

class TButton : public TView {
  public:
    TButton(const TRect& bounds, std::string_view title, std::uint16_t command, std::uint8_t flags);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;

    // Sends the command (see above).
    virtual void Press();
    // Draws the button pressed (`down`) or raised.
    void DrawState(bool down);
    // Takes (enable) or gives back the default role (for bfNormal buttons).
    void MakeDefault(bool enable);
    bool IsDefault() const { return amDefault_; }

    std::string title;
    std::uint16_t command;
    std::uint8_t flags;

  protected:
    bool amDefault_;
};

}  // namespace tv
