#include "tv/views/palette.h"

namespace tv {

// Colour screens. Entries 13, 16..21 and 47 are what the help window's
// palette is built on; keep them.
const TPalette& AppPaletteColor() {
    static const TPalette p{0x71,                                            // 1 desktop
                            0x70, 0x78, 0x74, 0x20, 0x28, 0x24,              // 2..7 menus
                            0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x00,  // 8..15 blue window
                            0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x21, 0x00,  // 16..23 cyan window
                            0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x7F, 0x00,  // 24..31 gray window
                            // 32..63 gray dialog
                            0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x70, 0x7F, 0x7E, 0x20, 0x2B, 0x2F,
                            0x78, 0x2E, 0x70, 0x30, 0x3F, 0x3E, 0x1F, 0x2F, 0x1A, 0x20, 0x72, 0x31,
                            0x31, 0x30, 0x2F, 0x3E, 0x31, 0x13, 0x38, 0x00};
    return p;
}

// Black-and-white and monochrome: every hot letter differs from the text
// around it both in grey shades and in reverse/bold/underline terms (menus
// and labels: bold in a reverse bar; a selected item: plain, its hot letter
// bold; buttons and clusters of black-and-white: a reverse bold letter;
// monochrome buttons and clusters: underlined).
const TPalette& AppPaletteBlackWhite() {
    static const TPalette p{0x07,                                            // 1 desktop
                            0x70, 0x78, 0x7F, 0x07, 0x07, 0x0F,              // 2..7 menus
                            0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00,  // 8..15
                            0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00,  // 16..23
                            0x70, 0x7F, 0x7F, 0x70, 0x07, 0x70, 0x07, 0x00,  // 24..31
                            0x70, 0x7F, 0x7F, 0x70, 0x07, 0x70, 0x70, 0x07, 0x7F, 0x07, 0x0F,
                            0x0F, 0x78, 0x7F, 0x78, 0x07, 0x0F, 0x7F, 0x07, 0x70, 0x07, 0x70,
                            0x70, 0x70, 0x07, 0x07, 0x70, 0x0F, 0x07, 0x07, 0x08, 0x00};
    return p;
}

const TPalette& AppPaletteMonochrome() {
    static const TPalette p{0x07,                                            // 1 desktop
                            0x70, 0x70, 0x7F, 0x07, 0x07, 0x0F,              // 2..7 menus
                            0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00,  // 8..15
                            0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00,  // 16..23
                            0x70, 0x70, 0x70, 0x70, 0x07, 0x70, 0x07, 0x00,  // 24..31
                            0x70, 0x70, 0x70, 0x70, 0x07, 0x70, 0x70, 0x07, 0x7F, 0x07, 0x0F,
                            0x0F, 0x07, 0x01, 0x07, 0x07, 0x0F, 0x01, 0x07, 0x70, 0x07, 0x70,
                            0x70, 0x70, 0x07, 0x07, 0x70, 0x0F, 0x07, 0x07, 0x07, 0x00};
    return p;
}

const TPalette& BlueWindowPalette() {
    static const TPalette p{8, 9, 10, 11, 12, 13, 14, 15};
    return p;
}
const TPalette& CyanWindowPalette() {
    static const TPalette p{16, 17, 18, 19, 20, 21, 22, 23};
    return p;
}
const TPalette& GrayWindowPalette() {
    static const TPalette p{24, 25, 26, 27, 28, 29, 30, 31};
    return p;
}
const TPalette& GrayDialogPalette() {
    static const TPalette p{32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                            48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
    return p;
}
const TPalette& FramePalette() {
    static const TPalette p{1, 1, 2, 2, 3};
    return p;
}
const TPalette& ScrollBarPalette() {
    static const TPalette p{4, 5, 5};
    return p;
}
const TPalette& ScrollerPalette() {
    static const TPalette p{6, 7};
    return p;
}
const TPalette& MenuPalette() {
    static const TPalette p{2, 3, 4, 5, 6, 7};
    return p;
}
const TPalette& BackgroundPalette() {
    static const TPalette p{1};
    return p;
}

}  // namespace tv
