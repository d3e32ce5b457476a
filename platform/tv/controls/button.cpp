#include "tv/controls/button.h"

#include <algorithm>

#include "tv/views/group.h"

namespace tv {

namespace {

constexpr char32_t kShadowTop = U'\u2584';     // ▄ beside the first face row
constexpr char32_t kShadowSide = U'\u2588';    // █ beside the other face rows
constexpr char32_t kShadowBottom = U'\u2580';  // ▀ under the face

}  // namespace

// The broadcast mask lets in cmDefault, the default-role messages and cmCommandSetChanged. The
// disabled bit is set here from the command's present state; later changes arrive through
// cmCommandSetChanged.
TButton::TButton(const TRect& bounds, std::string_view aTitle, std::uint16_t aCommand,
                 std::uint8_t aFlags)
    : TView(bounds),
      title(aTitle),
      command(aCommand),
      flags(aFlags),
      amDefault_((aFlags & bfDefault) != 0) {
    options |= ofSelectable | ofFirstClick | ofPostProcess;
    eventMask |= evBroadcast;
    if (!CommandEnabled(aCommand))
        state |= sfDisabled;
}

const TPalette& TButton::GetPalette() const {
    static const TPalette palette{dpButtonNormal,   dpButtonDefault,  dpButtonSelected,
                                  dpButtonDisabled, dpButtonShortcut, dpButtonShortcut,
                                  dpButtonShortcut, dpButtonShadow};
    return palette;
}

void TButton::Draw() {
    DrawState(false);
}

void TButton::DrawState(bool down) {
    TAttrPair colors;
    if (GetState(sfDisabled))
        colors = GetColor(0x0404);
    else if (GetState(sfSelected) && GetState(sfActive))
        colors = GetColor(0x0703);
    else if (amDefault_)
        colors = GetColor(0x0602);
    else
        colors = GetColor(0x0501);
    const TAttr face = static_cast<TAttr>(colors & 0xFF);
    const TAttr shadow = static_cast<TAttr>(GetColor(8) & 0xFF);
    const int width = std::max(size.x, 1);
    const int s = size.x - 1;
    const int titleRow = size.y / 2 - 1;
    char32_t under = U' ';
    for (int y = 0; y <= size.y - 2; ++y) {
        TDrawBuffer b(width);
        b.MoveChar(0, U' ', face, size.x);
        b.PutAttribute(0, shadow);
        int indent;
        if (down) {
            b.PutAttribute(1, shadow);
            indent = 2;
        } else {
            b.PutAttribute(s, shadow);
            b.PutChar(s, y == 0 ? kShadowTop : kShadowSide);
            under = kShadowBottom;
            indent = 1;
        }
        if (y == titleRow && !title.empty()) {
            // The face is the cells between the margin column and the
            // shadow column (one further right while pressed). The title
            // is centred there, a spare odd cell on its right; a title as
            // wide as the face or one short of it starts at the face's
            // first cell, so it never runs into the shadow.
            const int faceWidth = size.x - 2;
            int l = 1;
            if ((flags & bfLeftJust) == 0)
                l = std::max((faceWidth - CStrLen(title)) / 2, 0);
            b.MoveCStr(indent + l, title, colors);
            if (!down && s >= 0) {  // a title wider than the face leaves the shadow whole
                b.PutChar(s, y == 0 ? kShadowTop : kShadowSide);
                b.PutAttribute(s, shadow);
            }
        }
        WriteLine(0, y, size.x, 1, b);
    }
    if (size.y >= 1) {
        TDrawBuffer b(width);
        b.MoveChar(0, U' ', shadow, 2);
        b.MoveChar(2, under, shadow, s - 1);
        WriteLine(0, size.y - 1, size.x, 1, b);
    }
}

// Does not test sfDisabled itself; HandleEvent does so on each path that leads here.
void TButton::Press() {
    Message(Owner(), evBroadcast, cmRecordHistory, nullptr);
    if (flags & bfBroadcast) {
        Message(Owner(), evBroadcast, command, this);
    } else {
        PutEvent(CommandEvent(command, this));
    }
}

void TButton::MakeDefault(bool enable) {
    if ((flags & bfDefault) != 0)
        return;
    // The bfDefault button in the same owner answers this in HandleEvent by taking the opposite
    // role.
    Message(Owner(), evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault_ = enable;
    DrawView();
}

void TButton::SetState(std::uint16_t aState, bool enable) {
    // The base class goes first so that the redraws below see the new state bits.
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfActive))
        DrawView();
    if (aState & sfFocused)
        MakeDefault(enable);
}

void TButton::HandleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        if (GetState(sfDisabled)) {
            ClearEvent(event);
            return;
        }
        // The face, less the shadow column, takes the click.
        TRect face = GetExtent();
        face.b.x -= 1;
        // Keeps at least one clickable row, even when the button is a single row high.
        face.b.y = std::max(face.b.y - 1, face.a.y + 1);
        TView::HandleEvent(event);
        if (event.what == evNothing)
            return;
        bool down = false;
        TEvent e = event;
        do {
            const bool inside = face.Contains(MakeLocal(e.mouse.where));
            // Redraws only when the mouse crosses the edge of the face, not on each move.
            if (inside != down) {
                down = inside;
                DrawState(down);
            }
        } while (MouseEvent(e, evMouseMove | evMouseAuto));
        // A press counts only when the button is released on the face.
        down = e.what == evMouseUp && face.Contains(MakeLocal(e.mouse.where));
        if (down) {
            // The button is drawn raised before the command goes out, so it does not stay pressed
            // while the command is handled.
            DrawState(false);
            Press();
        } else {
            DrawView();
        }
        ClearEvent(event);
        return;
    }
    TView::HandleEvent(event);
    switch (event.what) {
        case evKeyDown:
            if (GetState(sfDisabled))
                return;
            // Plain hot letters come here in two ways: focused, or in the
            // post-process pass after the focused control left the key.
            if (IsHotKey(title, event, true) ||
                (GetState(sfFocused) && event.keyDown.charCode == U' ')) {
                Press();
                ClearEvent(event);
            }
            break;
        case evBroadcast:
            switch (event.message.command) {
                case cmDefault:
                    if (amDefault_ && !GetState(sfDisabled)) {
                        Press();
                        ClearEvent(event);
                    }
                    break;
                case cmGrabDefault:
                case cmReleaseDefault:
                    if ((flags & bfDefault) != 0 && event.message.infoPtr != this) {
                        amDefault_ = event.message.command == cmReleaseDefault;
                        DrawView();
                    }
                    break;
                case cmCommandSetChanged: {
                    const bool disabled = !CommandEnabled(command);
                    if (disabled != GetState(sfDisabled)) {
                        SetState(sfDisabled, disabled);
                        DrawView();
                    }
                    break;
                }
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace tv
