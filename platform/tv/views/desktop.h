#pragma once
// TDesktop: the area between the status line and the menu bar, holding the
// background and the program's windows.
//
// Fills itself with the background character ░ (slot 1 of the background
// palette); growMode gfGrowHiX | gfGrowHiY. Commands: cmNext and cmPrev
// cycle the windows, Alt + digit (broadcast cmSelectWindowNum) selects a
// numbered one.

#include "tv/views/group.h"

namespace tv {

class TBackground : public TView {
  public:
    TBackground(const TRect& bounds, char32_t pattern);
    void Draw() override;
    const TPalette& GetPalette() const override;
    char32_t pattern;
};

class TDesktop : public TGroup {
  public:
    explicit TDesktop(const TRect& bounds);
    void HandleEvent(TEvent& event) override;
    TBackground* background = nullptr;
};

}  // namespace tv
