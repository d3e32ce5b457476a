#pragma once
// THelpWindow: the window that shows a help file, 50 columns by 18 rows,
// centred on its owner (ofCentered), titled "Help", holding a help viewer
// over its interior and both standard scroll bars (which handle the
// keyboard).
//
// The window owns the help file (and so the file's stream): destroying the
// window closes the file. Esc closes it: a modal run ends with cmCancel, as
// does the close icon.
//
// Palette: eight slots onto the application palette:
//   1 frame and title, inactive   5 scroll bar arrows and thumb
//   2 frame and title, active     6 help text
//   3 frame icons                 7 cross-reference
//   4 scroll bar page             8 selected cross-reference
// By default they are the entries 16, 17, 18, 19, 20, 47, 21, 13 (the cyan
// window's frame, the blue window's scroll bar colours on a cyan ground,
// yellow cross-references). A derived window overrides GetPalette to map
// them elsewhere; every view inside follows.

#include <cstdint>
#include <memory>

#include "tv/help/help_file.h"
#include "tv/help/help_viewer.h"
#include "tv/views/window.h"

namespace tv {

class THelpWindow : public TWindow {
  public:
    THelpWindow(std::unique_ptr<THelpFile> file, std::uint16_t context);

    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    const THelpFile& File() const { return *file_; }
    THelpViewer* viewer = nullptr;

    static constexpr int kWidth = 50;
    static constexpr int kHeight = 18;

  private:
    // Declared before the views are built and destroyed after them: the
    // viewer reads the file.
    std::unique_ptr<THelpFile> file_;
};

}  // namespace tv
