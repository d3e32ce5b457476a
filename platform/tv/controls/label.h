#pragma once
// TLabel: the caption of a control, with a hot letter ("~1~ Result
// save/print:"). The caption is drawn from the label's second column. A
// click on the label, Alt + its hot letter, or the hot letter alone when the
// focused control has not taken the key (a cluster or a button, not an
// input line), moves the focus to the linked control. The caption is shown
// highlighted while the linked control has the focus.
//
// Palette: 1 normal, 2 highlighted, 3 hot letter (onto the dialog's label
// slots).

#include <string_view>

#include "tv/controls/static_text.h"

namespace tv {

class TLabel : public TStaticText {
  public:
    TLabel(const TRect& bounds, std::string_view text, TView* link);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;

    // Moves the focus to the linked control (when it can take it).
    void FocusLink();
    bool Highlighted() const { return light_; }

    TView* link;

  protected:
    bool light_ = false;
};

}  // namespace tv
