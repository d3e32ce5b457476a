#pragma once
// TCluster: a group of items, each with a box and a text, laid out in
// columns as tall as the cluster (item i in column i / height, row i %
// height; a column is as wide as its longest text plus six cells). The
// cluster's value is one 16-bit word: TCheckBoxes keeps one bit per item,
// TRadioButtons the index of the marked item (a value that is no item's
// index marks none).
//
// Keys while it has the focus: Up and Down move to the item above and below
// (wrapping round), Left and Right to the item in the column beside; Space
// presses the item under the cursor (check boxes toggle it, radio buttons
// mark it; radio buttons also mark the item the cursor moves to). An item's
// hot letter presses it (Alt + letter, or the letter alone when the focused
// control has not taken the key) and gives the cluster the focus. A click on
// an item presses it when the button is released on the same item.
//
// Data: one std::uint16_t, the value.
//
// Palette: 1 normal, 2 the focused item, 3 hot letter, 4 hot letter of the
// focused item, 5 disabled (onto the dialog's cluster slots).

#include <cstdint>
#include <string>
#include <vector>

#include "tv/views/view.h"

namespace tv {

class TCluster : public TView {
  public:
    TCluster(const TRect& bounds, std::vector<std::string> items);

    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
    void GetData(TDataRecord& record) override;
    void SetData(TDataReader& reader) override;

    virtual bool Mark(int item) const = 0;
    virtual void Press(int item) = 0;
    // The cursor moved to `item` (radio buttons mark it).
    virtual void MovedTo(int item) { (void)item; }

    int Count() const { return static_cast<int>(strings.size()); }
    // Column (cell) and row of an item; the item under a local point, or -1.
    int Column(int item) const;
    int Row(int item) const;
    int FindSel(TPoint p) const;

    std::uint16_t value = 0;
    int sel = 0;  // the item under the cursor
    std::vector<std::string> strings;

  protected:
    // Draws every item with `icon` (five cells, the mark in the third).
    void DrawBox(const char32_t* icon, char32_t marker);
    void MoveSel(int item);
};

class TCheckBoxes : public TCluster {
  public:
    using TCluster::TCluster;
    void Draw() override;
    bool Mark(int item) const override;
    void Press(int item) override;
};

class TRadioButtons : public TCluster {
  public:
    using TCluster::TCluster;
    void Draw() override;
    bool Mark(int item) const override;
    void Press(int item) override;
    void MovedTo(int item) override;
    void SetData(TDataReader& reader) override;
};

}  // namespace tv
