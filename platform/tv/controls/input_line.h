#pragma once
// TInputLine: a one-row text box with a maximum length (in characters).
//
// Editing (see input_editor.h): Left, Right, Home, End, Ctrl-Left,
// Ctrl-Right move the cursor, with Shift they extend the selection;
// Backspace and Del delete, Ins switches between insert and overwrite,
// Ctrl-Y empties the line; typing replaces the selection. The mouse puts
// the cursor, drags a selection, selects everything with a double click, and
// scrolls the text with a press on an end arrow. The whole text is selected
// when the line takes the focus. Pasted text (evPaste) goes in as typed
// text. A text wider than the line scrolls: "◄" in
// the first cell and "►" in the last show that there is more on that side;
// the character at the cursor (a blank after the text's end) always shows
// between them. A wide character takes two cells and is never shown in half.
//
// Data: one std::string, the text (a longer one is cut at the maximum).
//
// Palette: 1 passive, 2 focused, 3 selection, 4 arrows (onto the dialog's
// input slots).

#include <string>
#include <string_view>

#include "tv/controls/input_editor.h"
#include "tv/views/view.h"

namespace tv {

class TInputLine : public TView {
  public:
    TInputLine(const TRect& bounds, int maxLen);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
    void GetData(TDataRecord& record) override;
    void SetData(TDataReader& reader) override;

    std::string Text() const { return editor_.Text(); }
    // Replaces the text (cut at the maximum) and selects it all when the
    // line has the focus.
    void SetText(std::string_view text);
    void SelectAll(bool enable);
    int MaxLen() const { return editor_.MaxLen(); }
    const TInputEditor& Editor() const { return editor_; }

  protected:
    void Update();  // scrolls to the cursor, places it and redraws
    TInputEditor editor_;
};

}  // namespace tv
