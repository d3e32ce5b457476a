#pragma once
// TStaticText: a fixed text in a rectangle, wrapped at blanks into the
// rectangle's rows; a line that begins with the centring character (code 3)
// is centred (see text_layout.h). Rows the text does not reach are blank.
// It takes no focus and carries no data. It keeps its bounds when its
// owner shrinks (no growth mode), so a text or label that still fits inside
// a shrunken window stays whole and one that does not is cut at the frame.
//
// Palette: 1 the text (onto the dialog's static-text slot).

#include <string>
#include <string_view>

#include "tv/views/view.h"

namespace tv {

class TStaticText : public TView {
  public:
    TStaticText(const TRect& bounds, std::string_view text);

    void Draw() override;
    const TPalette& GetPalette() const override;

    // The text shown (overridable for texts that change).
    virtual std::string GetText() const { return text_; }

  protected:
    std::string text_;
};

}  // namespace tv
