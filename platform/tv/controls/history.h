#pragma once
// THistory: the small icon beside an input line ("▐↓▌", cut to the view's
// width) that opens the line's history: the texts entered earlier in every
// line using the same history list (history_list.h).
//
// A click on the icon, or Down in the linked line while it has the focus,
// gives the line the focus, records its text, and runs a history window over
// the line (from the row above it, one column wider on each side, up to
// eight rows tall, within the owner). Enter or a double click there puts
// the chosen text into the line (cut at its maximum, all selected); Esc, or
// a press of the mouse outside the window, leaves the line as it was. Such
// a press then goes on to where it landed (a control of the dialog, say),
// except on the icon itself, which just closes the window.
//
// The line's text is recorded in the list when the line loses the focus and
// when a button of the dialog is pressed (cmRecordHistory), so a dialog that
// ends with OK leaves its texts in the history.
//
// Palette: 1 arrow, 2 sides (onto the dialog's history slots).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tv/controls/input_line.h"
#include "tv/scrolling/list_viewer.h"
#include "tv/views/window.h"

namespace tv {

// The list inside a history window: the texts of one history list, most
// recent first. Enter or a double click ends the window's modal run with
// cmOK, Esc with cmCancel.
class THistoryViewer : public TListViewer {
  public:
    THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                   std::uint8_t historyId);

    std::string GetText(int item, int maxLen) override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;

    std::uint8_t historyId;
};

class THistoryWindow : public TWindow {
  public:
    THistoryWindow(const TRect& bounds, std::uint8_t historyId);

    // The chosen text ("" when the list is empty).
    virtual std::string GetSelection();
    const TPalette& GetPalette() const override;
    // A press outside the window ends its run with cmCancel and is kept in
    // outsidePress for the one who ran it.
    void HandleEvent(TEvent& event) override;

    THistoryViewer* viewer = nullptr;
    std::optional<TEvent> outsidePress;
};

class THistory : public TView {
  public:
    THistory(const TRect& bounds, TInputLine* link, std::uint8_t historyId);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;

    virtual std::unique_ptr<THistoryWindow> InitHistoryWindow(const TRect& bounds);
    virtual void RecordHistory(const std::string& text);
    // Opens the history window (as a click on the icon does).
    void Open();

    TInputLine* link;
    std::uint8_t historyId;
};

}  // namespace tv
