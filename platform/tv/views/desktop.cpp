/*
 * Paints the patterned backdrop and cycles the windows lying on it. The desktop creates its
 * background as a child covering its whole extent, and both stretch with the owner's right and
 * bottom edges. Cycling considers just the children that are selectable, visible and not disabled.
 */
#include "tv/views/desktop.h"

namespace tv {

TBackground::TBackground(const TRect& bounds, char32_t aPattern)
    : TView(bounds), pattern(aPattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
    TDrawBuffer b(size.x);
    b.MoveChar(0, pattern, MapColor(1), size.x);
    WriteLine(0, 0, size.x, size.y, b);
}

const TPalette& TBackground::GetPalette() const {
    return BackgroundPalette();
}

TDesktop::TDesktop(const TRect& bounds) : TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    options |= ofSelectable;
    background = Make<TBackground>(GetExtent(), glyph::kLightShade);
}

void TDesktop::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    // The group's handling runs first, so only an event that is still a command afterwards is
    // acted on here.
    if (event.what != evCommand)
        return;
    switch (event.message.command) {
        case cmNext:
            // The front window goes to the back; the one behind it comes up.
            if (current != nullptr) {
                TView* old = current;
                SendToBack(old);
                TView* front = FirstThat([](TView* v) {
                    return (v->options & ofSelectable) != 0 && v->GetState(sfVisible) &&
                           !v->GetState(sfDisabled);
                });
                // With a single eligible window the search finds the same one again, and there is
                // nothing to select.
                if (front != nullptr && front != old)
                    SetCurrent(front);
            }
            ClearEvent(event);
            break;
        case cmPrev: {
            // The window at the back comes to the front.
            TView* back = nullptr;
            // The walk starts at the back, so the first eligible view is the hindmost one.
            for (TView* v : Children())
                if ((v->options & ofSelectable) != 0 && v->GetState(sfVisible) &&
                    !v->GetState(sfDisabled)) {
                    back = v;
                    break;
                }
            if (back != nullptr)
                back->Select();
            ClearEvent(event);
            break;
        }
        default:
            break;
    }
}

}  // namespace tv
