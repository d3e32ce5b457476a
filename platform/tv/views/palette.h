#pragma once
// Palettes: how a view's colour slots become screen attributes.
//
// Every view names its colours by slot (1, 2, ...). Its palette maps each
// slot onto a slot of its owner's palette; the owner maps that onward, up to
// the application, whose palette holds the attribute bytes themselves. A view
// with an empty palette passes its slots through unchanged. A slot beyond a
// palette's length (or slot 0) shows as the error attribute 0xCF (white on
// red, blinking) so that a wrong mapping is seen at once.
//
// The application palette (entries 1..63), in three forms (colour,
// black-and-white, monochrome):
//    1      desktop background
//    2.. 7  menus and status line: normal, disabled, shortcut, selected,
//           selected disabled, selected shortcut
//    8..15  blue window:  frame passive, frame active, frame icons, scroll
//           bar page, scroll bar arrows/indicator, scroller normal text,
//           scroller selected text, reserved
//   16..23  cyan window (same eight slots)
//   24..31  gray window (same eight slots)
//   32..63  gray dialog: the 32 dialog slots listed at kDialogSlots below
// The black-and-white form is for terminals without colours (grey shades,
// or reverse video and bold), the monochrome form for those without reverse
// video either (and is shown the monochrome way on any terminal); in all
// three every hot letter differs from the text it stands in.
// Colour form, the entries the help window is built on: 13 yellow on blue,
// 16 light gray on cyan, 17 white on cyan, 18 light green on cyan, 19 and 20
// cyan on blue, 21 yellow on cyan, 47 black on cyan.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tv/screen/cell_buffer.h"

namespace tv {

class TPalette {
  public:
    TPalette() = default;
    TPalette(std::initializer_list<std::uint8_t> entries) : entries_(entries) {}
    explicit TPalette(std::vector<std::uint8_t> entries) : entries_(std::move(entries)) {}

    int Size() const { return static_cast<int>(entries_.size()); }
    bool Empty() const { return entries_.empty(); }
    // Slot i (1-based); 0 when i is outside 1..Size().
    std::uint8_t operator[](int i) const {
        return i >= 1 && i <= Size() ? entries_[static_cast<std::size_t>(i - 1)] : 0;
    }
    void Set(int i, std::uint8_t value) {
        if (i >= 1 && i <= Size())
            entries_[static_cast<std::size_t>(i - 1)] = value;
    }

  private:
    std::vector<std::uint8_t> entries_;
};

inline constexpr TAttr kErrorAttr = 0xCF;

// Which form of the application palette is in use.
enum : int { apColor = 0, apBlackWhite = 1, apMonochrome = 2 };

const TPalette& AppPaletteColor();
const TPalette& AppPaletteBlackWhite();
const TPalette& AppPaletteMonochrome();

// Standard palettes of the library's views, as slot maps onto their owners.
//   window (8 slots) onto the application: blue 8..15, cyan 16..23, gray 24..31
//   dialog (32 slots) onto the application: 32..63
//   frame: 1 passive frame, 2 passive title, 3 active frame, 4 active title,
//          5 icons (onto window slots 1, 1, 2, 2, 3)
//   scroll bar: 1 page, 2 arrows, 3 indicator (onto window slots 4, 5, 5)
//   scroller: 1 normal text, 2 selected text (onto window slots 6, 7)
//   menu views and status line: 1 normal, 2 disabled, 3 shortcut, 4 selected,
//          5 selected disabled, 6 selected shortcut (onto application 2..7)
//   desktop background: 1 (onto application 1)
const TPalette& BlueWindowPalette();
const TPalette& CyanWindowPalette();
const TPalette& GrayWindowPalette();
const TPalette& GrayDialogPalette();
const TPalette& FramePalette();
const TPalette& ScrollBarPalette();
const TPalette& ScrollerPalette();
const TPalette& MenuPalette();
const TPalette& BackgroundPalette();

// The 32 slots of a dialog's palette (what a control inside a dialog maps its
// own slots onto). Window slots 1..8 keep their window meaning.
enum : std::uint8_t {
    dpFramePassive = 1,
    dpFrameActive = 2,
    dpFrameIcon = 3,
    dpScrollBarPage = 4,
    dpScrollBarControls = 5,
    dpStaticText = 6,
    dpLabelNormal = 7,
    dpLabelSelected = 8,
    dpLabelShortcut = 9,
    dpButtonNormal = 10,
    dpButtonDefault = 11,
    dpButtonSelected = 12,
    dpButtonDisabled = 13,
    dpButtonShortcut = 14,
    dpButtonShadow = 15,
    dpClusterNormal = 16,
    dpClusterSelected = 17,
    dpClusterShortcut = 18,
    dpInputNormal = 19,
    dpInputSelected = 20,
    dpInputArrows = 21,
    dpHistoryArrow = 22,
    dpHistorySides = 23,
    dpHistoryScrollBarPage = 24,
    dpHistoryScrollBarControls = 25,
    dpListNormal = 26,
    dpListFocused = 27,
    dpListSelected = 28,
    dpListDivider = 29,
    dpInfoPane = 30,
    dpClusterDisabled = 31,
    dpReserved = 32,
};

}  // namespace tv
