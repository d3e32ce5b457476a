#pragma once
// TStatusLine: one row of key reminders, anywhere on the screen.
//
// It holds status definitions, each for a range of help contexts; the one
// whose range holds the program's current help context is shown. Each item
// shows its control text ("Help ~F1~": the hot part highlighted) and turns
// its key code into its command: a key with that code becomes evCommand
// with the item's command before any other view sees it (the program hands
// every key to the status line first). A click on an item sends its command
// too. Items with empty text are invisible keys.
//
// Drawing: " Text " from column 1 onwards, normal slot 1, shortcut 3,
// selected (pressed) 4 and 6 (onto the application's 2..7).

#include <cstdint>
#include <string>
#include <vector>

#include "tv/menus/menu_view.h"

namespace tv {

struct TStatusItem {
    std::string text;
    std::uint16_t keyCode = kbNoKey;
    std::uint16_t command = 0;
};

struct TStatusDef {
    std::uint16_t min = 0;
    std::uint16_t max = 0xFFFF;
    std::vector<TStatusItem> items;
};

TStatusItem StatusItem(std::string text, std::uint16_t keyCode, std::uint16_t command);
TStatusDef StatusDef(std::uint16_t min, std::uint16_t max, std::vector<TStatusItem> items);

class TStatusLine : public TView {
  public:
    TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    // The items shown for help context `ctx` (nullptr when no definition
    // covers it).
    const std::vector<TStatusItem>* ItemsFor(std::uint16_t ctx) const;

    std::vector<TStatusDef> defs;
};

}  // namespace tv
