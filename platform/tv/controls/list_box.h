#pragma once
// TListBox: a list viewer over a list of texts that it holds.
//
// Data: one std::uint16_t, the focused item (SetData focuses it, clamped
// into the list).

#include <cstdint>
#include <string>
#include <vector>

#include "tv/scrolling/list_viewer.h"

namespace tv {

class TListBox : public TListViewer {
  public:
    TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);
    // The same with a horizontal bar too.
    TListBox(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    std::string GetText(int item, int maxLen) override;
    void GetData(TDataRecord& record) override;
    void SetData(TDataReader& reader) override;

    // Replaces the texts; the focus goes to the first one.
    virtual void NewList(std::vector<std::string> items);
    const std::vector<std::string>& List() const { return items_; }

  protected:
    std::vector<std::string> items_;
};

}  // namespace tv
