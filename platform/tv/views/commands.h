#pragma once
// Command numbers, help contexts and the set of enabled commands.
//
// Commands 0..255 belong to the library; programs number their own from 200
// upwards where they do not collide (the library leaves 200..799 free) and
// 1000 upwards. Only commands below 256 can be disabled; every higher one is
// always enabled.

#include <bitset>
#include <cstdint>
#include <initializer_list>

#include "tv/screen/backend.h"  // cmScreenChanged

namespace tv {

// Commands that end modal runs and drive windows.
enum : std::uint16_t {
    cmValid = 0,  // asked of Valid() when a view is about to be used
    cmQuit = 1,   // ends the application's event loop
    cmError = 2,
    cmMenu = 3,    // opens the menu bar
    cmClose = 4,   // closes the selected window (modal: ends it with cmCancel)
    cmZoom = 5,    // zooms or unzooms the selected window
    cmResize = 6,  // moves and resizes the selected window by keyboard
    cmNext = 7,    // selects the next window on the desktop
    cmPrev = 8,    // selects the previous window on the desktop
    cmHelp = 9,
    cmOK = 10,
    cmCancel = 11,
    cmYes = 12,
    cmNo = 13,
    cmDefault = 14,  // Enter in a dialog: the default button presses itself
    cmFileOpen = 800,
};

// Broadcasts (evBroadcast), sent by views to their owners or to everyone.
enum : std::uint16_t {
    cmReceivedFocus = 50,      // infoPtr: the view that took the focus
    cmReleasedFocus = 51,      // infoPtr: the view that gave it up
    cmCommandSetChanged = 52,  // the enabled commands changed
    cmScrollBarChanged = 53,   // infoPtr: the TScrollBar whose value changed
    cmScrollBarClicked = 54,   // infoPtr: the TScrollBar clicked
    cmSelectWindowNum = 55,    // infoLong: the number of the window to select
    cmListItemSelected = 56,   // infoPtr: the list view whose item was chosen
    cmRecordHistory = 60,      // input lines record their text in their history
    // cmScreenChanged = 61 lives in tv/screen/backend.h (sent as evCommand).
    // The default-button protocol (see tv/views/dialog.h): Enter in a dialog
    // broadcasts cmDefault (evBroadcast) and the button that is the default
    // presses itself; a button taking the focus broadcasts cmGrabDefault and
    // is the default while it keeps it, and broadcasts cmReleaseDefault when
    // it loses it, so the bfDefault button (if any) steps back and returns.
    cmGrabDefault = 62,     // infoPtr: a button taking the default role
    cmReleaseDefault = 63,  // infoPtr: a button giving it back
};

// Help contexts.
enum : std::uint16_t {
    hcNoContext = 0,
    hcDragging = 1,
};

// A set of command numbers below 256.
class TCommandSet {
  public:
    TCommandSet() = default;
    TCommandSet(std::initializer_list<std::uint16_t> commands) {
        for (auto c : commands) Enable(c);
    }
    // Commands of 256 and above always read as present.
    bool Has(std::uint16_t command) const { return command >= 256 || bits_.test(command); }
    void Enable(std::uint16_t command) {
        if (command < 256)
            bits_.set(command);
    }
    void Disable(std::uint16_t command) {
        if (command < 256)
            bits_.reset(command);
    }
    void Enable(const TCommandSet& s) { bits_ |= s.bits_; }
    void Disable(const TCommandSet& s) { bits_ &= ~s.bits_; }
    static TCommandSet All() {
        TCommandSet s;
        s.bits_.set();
        return s;
    }
    friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

  private:
    std::bitset<256> bits_;
};

}  // namespace tv
