/*
 * Shows one help topic wrapped to the view and lets the user walk its cross-references. A topic
 * change goes through SwitchToTopic, which stores topic_, has Relayout rebuild layout_ and the
 * scroll limits, then resets selection and scroll. FollowSelected records the current place in
 * history_ before switching, while GoBack switches first and then puts the recorded place back.
 * Drawing, hit testing and scrolling into view share one mapping: layout column plus margin, less
 * delta.x, gives the view column.
 */
#include "tv/help/help_viewer.h"

#include <algorithm>

namespace tv {

namespace {

// The text stands one cell in from each side of the view.
constexpr int kMargin = 1;

const TPalette& HelpViewerPalette() {
    static const TPalette palette{6, 7, 8};
    return palette;
}

}  // namespace

THelpViewer::THelpViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                         const THelpFile& file, std::uint16_t context)
    : TScroller(bounds, aHScrollBar, aVScrollBar), file_(file) {
    options |= ofFirstClick;
    SwitchToTopic(file_.TopicForContext(context));
}

const TPalette& THelpViewer::GetPalette() const {
    return HelpViewerPalette();
}

void THelpViewer::Relayout() {
    // The margin comes off both sides, so a view 48 cells wide wraps at 46; a view too narrow for
    // that still gets a width of 1.
    const int width = std::max(1, size.x - 2 * kMargin);
    if (topic_ >= 0 && topic_ < static_cast<int>(file_.Topics().size())) {
        layout_ = LayoutTopic(file_.Topics()[static_cast<std::size_t>(topic_)], width);
    } else {
        layout_ = THelpLayout{};
        layout_.rows.push_back(DecodeUtf8(kNoHelpText));
    }
    // An index past the new layout's references falls back to the first one, or to -1 without any;
    // one still in range is kept, and -1 stays -1.
    if (selected_ >= static_cast<int>(layout_.refs.size()))
        selected_ = layout_.refs.empty() ? -1 : 0;
    SetLimit(layout_.Width() + 2 * kMargin, static_cast<int>(layout_.rows.size()));
}

void THelpViewer::SwitchToTopic(int index) {
    topic_ = index;
    // The old index belongs to the previous topic's references, so it is dropped before Relayout
    // could carry it over.
    selected_ = -1;
    Relayout();
    selected_ = layout_.refs.empty() ? -1 : 0;
    ScrollTo(0, 0);
    DrawView();
}

void THelpViewer::ChangeBounds(const TRect& bounds) {
    // The base class goes first because Relayout wraps to the new size. Rewrapping can move the
    // references, so the selected one is then scrolled back into view.
    TScroller::ChangeBounds(bounds);
    Relayout();
    ShowSelected();
    DrawView();
}

void THelpViewer::ShowSelected() {
    if (selected_ < 0)
        return;
    const THelpRefPlace& ref = layout_.refs[static_cast<std::size_t>(selected_)];
    TPoint d = delta;
    if (ref.row < d.y)
        d.y = ref.row;
    if (ref.row >= d.y + size.y)
        d.y = ref.row - size.y + 1;
    const int first = ref.column + kMargin;
    const int end = first + ref.length;
    if (first < d.x)
        d.x = std::max(0, first - kMargin);
    // With size.x 48 and d.x 0, a reference at column 50 of length 10 ends at 61, so d.x becomes
    // 61 - 48 + 1 = 14 and one cell stays free after it.
    if (end > d.x + size.x)
        d.x = end - size.x + kMargin;
    if (d != delta)
        ScrollTo(d.x, d.y);
}

void THelpViewer::SelectNextRef(bool forwards) {
    const int n = static_cast<int>(layout_.refs.size());
    if (n == 0)
        return;
    // Adding n - 1 modulo n steps back without going negative: with 3 references, 0 becomes (0 +
    // 2) % 3 = 2.
    if (selected_ < 0)
        selected_ = forwards ? 0 : n - 1;
    else
        selected_ = (selected_ + (forwards ? 1 : n - 1)) % n;
    ShowSelected();
    DrawView();
}

void THelpViewer::FollowSelected() {
    if (selected_ < 0)
        return;
    // Saved before the switch, which overwrites all three values.
    history_.push_back({topic_, delta, selected_});
    if (static_cast<int>(history_.size()) > kHistorySize)
        history_.pop_front();
    SwitchToTopic(layout_.refs[static_cast<std::size_t>(selected_)].target);
}

bool THelpViewer::GoBack() {
    if (history_.empty())
        return false;
    const TPlace place = history_.back();
    history_.pop_back();
    // This selects the first reference and scrolls to the top, so the saved selection and scroll
    // must be restored after it. A saved index outside the new layout leaves the first reference
    // selected.
    SwitchToTopic(place.topic);
    if (place.selected >= 0 && place.selected < static_cast<int>(layout_.refs.size()))
        selected_ = place.selected;
    ScrollTo(place.delta.x, place.delta.y);
    DrawView();
    return true;
}

int THelpViewer::RefAt(TPoint local) const {
    const int row = local.y + delta.y;
    const int column = local.x + delta.x - kMargin;
    for (std::size_t i = 0; i < layout_.refs.size(); ++i) {
        const THelpRefPlace& ref = layout_.refs[i];
        if (ref.row == row && column >= ref.column && column < ref.column + ref.length)
            return static_cast<int>(i);
    }
    return -1;
}

void THelpViewer::Draw() {
    const TAttr normal = MapColor(1);
    const TAttr refColor = MapColor(2);
    const TAttr selectedColor = MapColor(3);
    const int width = std::max(1, size.x);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b(width);
        b.MoveChar(0, U' ', normal, width);
        const int row = y + delta.y;
        if (row >= 0 && row < static_cast<int>(layout_.rows.size())) {
            // The row from the cell scrolled to; cells before the view's
            // left edge are left out.
            b.MoveStr(kMargin - delta.x, EncodeUtf8(layout_.rows[static_cast<std::size_t>(row)]),
                      normal);
            for (std::size_t k = 0; k < layout_.refs.size(); ++k) {
                const THelpRefPlace& ref = layout_.refs[k];
                if (ref.row != row)
                    continue;
                const TAttr color = static_cast<int>(k) == selected_ ? selectedColor : refColor;
                for (int i = ref.column; i < ref.column + ref.length; ++i) {
                    const int x = i + kMargin - delta.x;
                    if (x >= 0 && x < size.x)
                        b.PutAttribute(x, color);
                }
            }
        }
        WriteLine(0, y, size.x, 1, b);
    }
}

void THelpViewer::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        switch (event.keyDown.keyCode) {
            case kbTab:
                SelectNextRef(true);
                ClearEvent(event);
                return;
            case kbShiftTab:
                SelectNextRef(false);
                ClearEvent(event);
                return;
            case kbEnter:
                FollowSelected();
                ClearEvent(event);
                return;
            case kbAltF1:
            case kbBack:
                GoBack();
                ClearEvent(event);
                return;
            default:
                break;
        }
    } else if (event.what == evMouseDown && MouseInView(event.mouse.where)) {
        const int ref = RefAt(MakeLocal(event.mouse.where));
        if (ref >= 0) {
            if (!GetState(sfSelected))
                Select();
            // Selecting the pressed reference before following it makes history_ record it, so
            // GoBack returns to this one.
            selected_ = ref;
            FollowSelected();
            ClearEvent(event);
            return;
        }
    }
    TScroller::HandleEvent(event);
}

}  // namespace tv
