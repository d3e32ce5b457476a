/*
 * Feeds a list viewer from a vector of texts it owns: NewList sets the range the viewer works
 * with, and GetText hands out one text at a time, cut to the asked width.
 */
#include "tv/controls/list_box.h"

#include <algorithm>

#include "tv/controls/text_layout.h"

namespace tv {

TListBox::TListBox(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar)
    : TListBox(bounds, aNumCols, nullptr, aVScrollBar) {}

TListBox::TListBox(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar,
                   TScrollBar* aVScrollBar)
    : TListViewer(bounds, aNumCols, aHScrollBar, aVScrollBar) {
    SetRange(0);
}

std::string TListBox::GetText(int item, int maxLen) {
    if (item < 0 || item >= static_cast<int>(items_.size()))
        return {};
    return CutText(items_[static_cast<std::size_t>(item)], maxLen);
}

void TListBox::NewList(std::vector<std::string> items) {
    items_ = std::move(items);
    // Reset before the new range is set, so no position from a longer old list outlives it.
    focused = 0;
    topItem = 0;
    SetRange(static_cast<int>(items_.size()));
    if (range > 0)
        FocusItem(0);
    DrawView();
}

void TListBox::GetData(TDataRecord& record) {
    record.emplace_back(static_cast<std::uint16_t>(std::max(focused, 0)));
}

void TListBox::SetData(TDataReader& reader) {
    // Read even when the list is empty, so the reader moves on to the next value.
    const int item = reader.Next<std::uint16_t>();
    if (range > 0)
        FocusItemNum(item);
    DrawView();
}

}  // namespace tv
