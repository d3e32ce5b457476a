#include "tv/scrolling/scroll_bar.h"

#include <climits>

#include "tv/views/group.h"

namespace tv {

namespace {

// value + step without leaving int (a page step near the ends of a huge
// range must not overflow); the result is clamped into the bar's range
// afterwards by SetValue.
int Stepped(int value, int step) {
    long long v = static_cast<long long>(value) + step;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// Wheel turns move a bar by this many arrow steps.
constexpr int kWheelSteps = 3;

// The keys of a bar of one direction: four that step by the step of a
// part, and the two that go to the minimum and the maximum.
struct TPartKey {
    std::uint16_t key;
    int part;
};
struct TBarKeys {
    TPartKey steps[4];
    std::uint16_t toMin;
    std::uint16_t toMax;
};
constexpr TBarKeys kVerticalKeys{
    {{kbUp, sbUpArrow}, {kbDown, sbDownArrow}, {kbPgUp, sbPageUp}, {kbPgDn, sbPageDown}},
    kbCtrlPgUp,
    kbCtrlPgDn};
constexpr TBarKeys kHorizontalKeys{{{kbLeft, sbLeftArrow},
                                    {kbRight, sbRightArrow},
                                    {kbCtrlLeft, sbPageLeft},
                                    {kbCtrlRight, sbPageRight}},
                                   kbHome,
                                   kbEnd};

}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    pgStep = 1;
    arStep = 1;
    // A bar keeps to the edge it was placed on when its window grows.
    growMode = Vertical() ? static_cast<std::uint8_t>(gfGrowLoX | gfGrowHiX | gfGrowHiY)
                          : static_cast<std::uint8_t>(gfGrowLoY | gfGrowHiX | gfGrowHiY);
    eventMask = evMouseDown | evKeyDown | evMouseWheel | evCommand;
}

const TPalette& TScrollBar::GetPalette() const {
    return ScrollBarPalette();
}

int TScrollBar::ThumbPos() const {
    return scroll::ThumbPos(value, minVal, maxVal, Length());
}

int TScrollBar::PartAt(TPoint local) const {
    if (local.x < 0 || local.y < 0 || local.x >= size.x || local.y >= size.y)
        return -1;
    return scroll::PartAt(Vertical() ? local.y : local.x, ThumbPos(), Length(), Vertical());
}

void TScrollBar::Draw() {
    const int n = Length();
    if (n <= 0 || size.x <= 0 || size.y <= 0)
        return;
    const bool vertical = Vertical();
    const TAttr page = MapColor(1);
    const TAttr arrows = MapColor(2);
    const TAttr thumb = MapColor(3);
    TDrawBuffer b(n);
    b.MoveChar(0, vertical ? glyph::kArrowUp : glyph::kArrowLeft, arrows, 1);
    if (n >= 3) {
        b.MoveChar(1, glyph::kMediumShade, page, n - 2);
        b.MoveChar(ThumbPos(), glyph::kBlock, thumb, 1);
    }
    if (n >= 2)
        b.MoveChar(n - 1, vertical ? glyph::kArrowDown : glyph::kArrowRight, arrows, 1);
    if (vertical) {
        for (int y = 0; y < n; ++y) WriteBuf(0, y, 1, 1, &b[y]);
    } else {
        WriteBuf(0, 0, n, size.y, b);
    }
}

void TScrollBar::ScrollDraw() {
    if (Owner() != nullptr)
        Message(Owner(), evBroadcast, cmScrollBarChanged, this);
}

int TScrollBar::ScrollStep(int part) {
    return scroll::StepForPart(part, pgStep, arStep);
}

void TScrollBar::SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    if (aMax < aMin)
        aMax = aMin;
    aValue = scroll::Clamp(aValue, aMin, aMax);
    const int oldValue = value;
    const bool changed = aValue != value || aMin != minVal || aMax != maxVal;
    value = aValue;
    minVal = aMin;
    maxVal = aMax;
    pgStep = aPgStep;
    arStep = aArStep;
    if (changed)
        DrawView();
    if (oldValue != value)
        ScrollDraw();
}

void TScrollBar::SetRange(int aMin, int aMax) {
    SetParams(value, aMin, aMax, pgStep, arStep);
}

void TScrollBar::SetStep(int aPgStep, int aArStep) {
    SetParams(value, minVal, maxVal, aPgStep, aArStep);
}

void TScrollBar::SetValue(int aValue) {
    SetParams(aValue, minVal, maxVal, pgStep, arStep);
}

bool TScrollBar::HandleKey(std::uint16_t keyCode) {
    const TBarKeys& keys = Vertical() ? kVerticalKeys : kHorizontalKeys;
    for (const TPartKey& step : keys.steps) {
        if (keyCode == step.key) {
            SetValue(Stepped(value, ScrollStep(step.part)));
            return true;
        }
    }
    if (keyCode != keys.toMin && keyCode != keys.toMax)
        return false;
    SetValue(keyCode == keys.toMin ? minVal : maxVal);
    return true;
}

void TScrollBar::TrackMouse(TEvent& event) {
    const int part = PartAt(MakeLocal(event.mouse.where));
    if (part < 0)
        return;
    if (part == sbIndicator) {
        DragThumb(event);
        return;
    }
    SetValue(Stepped(value, ScrollStep(part)));
    // Auto-repeat while the button is held on the same part; in a page zone
    // the part under the mouse turns into the thumb once the thumb gets
    // there, which ends the paging.
    while (MouseEvent(event, evMouseMove | evMouseAuto)) {
        if (event.what == evMouseAuto && PartAt(MakeLocal(event.mouse.where)) == part)
            SetValue(Stepped(value, ScrollStep(part)));
    }
}

void TScrollBar::DragThumb(TEvent& event) {
    // The thumb follows the mouse along the bar once the mouse has left the
    // cell it was pressed on, so a click on the thumb alone changes nothing.
    auto along = [this](const TEvent& e) {
        TPoint p = MakeLocal(e.mouse.where);
        return Vertical() ? p.y : p.x;
    };
    const int start = along(event);
    bool moved = false;
    auto follow = [&](const TEvent& e) {
        const int pos = along(e);
        if (pos != start)
            moved = true;
        if (moved)
            SetValue(scroll::ValueForThumb(pos, minVal, maxVal, Length()));
    };
    while (MouseEvent(event, evMouseMove | evMouseAuto)) follow(event);
    if (event.what == evMouseUp)
        follow(event);
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
        case evMouseDown:
            if (Owner() != nullptr)
                Message(Owner(), evBroadcast, cmScrollBarClicked, this);
            TrackMouse(event);
            ClearEvent(event);
            break;
        case evMouseWheel: {
            // The sideways wheel moves only a horizontal bar.
            if (SidewaysWheel(event.mouse.wheel) && Vertical())
                break;
            const std::uint8_t w = event.mouse.wheel;
            const int steps = w == mwUp || w == mwLeft ? -kWheelSteps : kWheelSteps;
            long long v = static_cast<long long>(value) + static_cast<long long>(steps) * arStep;
            SetValue(static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v));
            ClearEvent(event);
            break;
        }
        case evKeyDown:
            if (GetState(sfVisible) && (options & ofPostProcess) != 0 &&
                HandleKey(event.keyDown.keyCode))
                ClearEvent(event);
            break;
        default:
            break;
    }
}

void DropLostScrollBars(const TGroup* owner, TScrollBar*& h, TScrollBar*& v) {
    if (owner == nullptr)
        return;
    if (h != nullptr && owner->IndexOf(h) < 0)
        h = nullptr;
    if (v != nullptr && owner->IndexOf(v) < 0)
        v = nullptr;
}

void ShowScrollBars(const TGroup* owner, TScrollBar*& h, TScrollBar*& v, bool show) {
    if (owner == nullptr)
        return;
    DropLostScrollBars(owner, h, v);
    for (TScrollBar* bar : {h, v}) {
        if (bar == nullptr)
            continue;
        if (show)
            bar->Show();
        else
            bar->Hide();
    }
}

}  // namespace tv
