#include "tv/controls/label.h"

#include <algorithm>

#include "tv/views/group.h"

namespace tv {

TLabel::TLabel(const TRect& bounds, std::string_view text, TView* aLink)
    : TStaticText(bounds, text), link(aLink) {
    // The label hears keys after the focused control (hot letters) and the
    // focus broadcasts of its owner.
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

void TLabel::Draw() {
    // Normal or highlighted text, hot letter in slot 3.
    const TAttrPair colors = GetColor(light_ ? 0x0302 : 0x0301);
    TDrawBuffer b(std::max(size.x, 1));
    b.MoveChar(0, U' ', static_cast<TAttr>(colors & 0xFF), size.x);
    b.MoveCStr(1, text_, colors);
    WriteLine(0, 0, size.x, 1, b);
    if (size.y > 1) {
        TDrawBuffer blank(std::max(size.x, 1));
        blank.MoveChar(0, U' ', static_cast<TAttr>(colors & 0xFF), size.x);
        WriteLine(0, 1, size.x, size.y - 1, blank);
    }
}

const TPalette& TLabel::GetPalette() const {
    static const TPalette palette{dpLabelNormal, dpLabelSelected, dpLabelShortcut};
    return palette;
}

void TLabel::FocusLink() {
    if (link != nullptr && (link->options & ofSelectable) && !link->GetState(sfDisabled))
        link->Focus();
}

void TLabel::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.what == evMouseDown) {
        FocusLink();
        ClearEvent(event);
    } else if (event.what == evKeyDown) {
        // Only the post-process pass reaches a label: the focused control
        // had the key first, so a plain letter here is one it did not take.
        if (IsHotKey(text_, event, true)) {
            FocusLink();
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast) {
        if (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus) {
            const bool now = link != nullptr && link->GetState(sfFocused);
            if (now != light_) {
                light_ = now;
                DrawView();
            }
        }
    }
}

}  // namespace tv
