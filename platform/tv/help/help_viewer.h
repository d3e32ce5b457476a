#pragma once
// THelpViewer: the scrolling view of a help window, showing one topic of a
// help file laid out to its width.
//
// The text starts one cell in from the left edge and is wrapped one cell
// short of the right edge (help_layout.h); the scroll range is the laid-out
// text, so literal lines wider than the view scroll sideways. With no topic
// to show (a file without topics, or no topic for the asked context) the
// view shows "No help available in this context.".
//
// Cross-references are visited in reading order: Tab selects the next one,
// Shift-Tab the previous one (both wrap round), scrolling it into view;
// Enter, or a mouse press on a cross-reference, follows it: the viewer shows
// that topic from its top with its first cross-reference selected. A topic
// opens with its first cross-reference selected. Alt-F1 or Backspace goes
// back to the topic the last cross-reference was followed from, scrolled and
// selected as it was left; the viewer remembers the last kHistorySize such
// steps (older ones are forgotten). Other keys scroll (see scroller.h).
//
// Palette: 1 text, 2 cross-reference, 3 selected cross-reference (onto the
// help window's slots 6, 7, 8).

#include <cstdint>
#include <deque>

#include "tv/help/help_file.h"
#include "tv/help/help_layout.h"
#include "tv/scrolling/scroller.h"

namespace tv {

class THelpViewer : public TScroller {
  public:
    // `file` is not owned: it must outlive the viewer (the help window
    // owns both).
    THelpViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                const THelpFile& file, std::uint16_t context);

    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    // Shows topic `index` from its top (-1: no topic).
    void SwitchToTopic(int index);
    // Follows the selected cross-reference, if any, remembering where the
    // viewer was.
    void FollowSelected();
    // Goes back to where the last cross-reference was followed from; false
    // (nothing changes) when there is nothing to go back to.
    bool GoBack();
    // How many steps GoBack can take.
    int HistoryDepth() const { return static_cast<int>(history_.size()); }

    static constexpr int kHistorySize = 16;
    // Selects the next (forwards) or previous cross-reference.
    void SelectNextRef(bool forwards);

    int Topic() const { return topic_; }
    // Index into Layout().refs of the selected cross-reference, -1: none.
    int SelectedRef() const { return selected_; }
    const THelpLayout& Layout() const { return layout_; }

  private:
    void Relayout();
    void ShowSelected();
    int RefAt(TPoint local) const;

    // A place the viewer was at: its topic, scroll and selection.
    struct TPlace {
        int topic;
        TPoint delta;
        int selected;
    };

    const THelpFile& file_;
    std::deque<TPlace> history_;  // the latest place last
    int topic_ = -1;
    int selected_ = -1;
    THelpLayout layout_;
};

}  // namespace tv
