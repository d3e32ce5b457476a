#pragma once
// The gallery's own commands (the library leaves 1000 and up to programs).

#include <cstdint>

namespace gallery {

enum : std::uint16_t {
    cmControls = 1000,
    cmViewer = 1001,
    cmWarningBox = 1002,
    cmErrorBox = 1003,
    cmInformationBox = 1004,
    cmConfirmationBox = 1005,
    cmOpenFile = 1006,
    cmHelpContents = 1007,
    cmShell = 1008,
    cmColorPalette = 1009,
    cmBlackWhitePalette = 1010,
    cmMonochromePalette = 1011,
};

}  // namespace gallery
