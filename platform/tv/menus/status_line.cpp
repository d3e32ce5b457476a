/*
 * Shows the items for the current help context on one row and turns their keys and clicks into
 * commands. Draw and HandleEvent both look the items up afresh through ItemsFor, so neither
 * depends on what was drawn last. A match overwrites the event in place, and later handlers see a
 * command instead of a key or mouse press.
 */
#include "tv/menus/status_line.h"

#include "tv/views/program.h"

namespace tv {

TStatusItem StatusItem(std::string text, std::uint16_t keyCode, std::uint16_t command) {
    return TStatusItem{std::move(text), keyCode, command};
}

TStatusDef StatusDef(std::uint16_t min, std::uint16_t max, std::vector<TStatusItem> items) {
    return TStatusDef{min, max, std::move(items)};
}

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> aDefs)
    : TView(bounds), defs(std::move(aDefs)) {
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowHiX;
}

const TPalette& TStatusLine::GetPalette() const {
    return MenuPalette();
}

// Both ends of a range count and the first match wins, so a narrow range must stand before a wider
// one that covers it. The result points into defs and can dangle once that vector changes.
const std::vector<TStatusItem>* TStatusLine::ItemsFor(std::uint16_t ctx) const {
    for (const auto& d : defs)
        if (ctx >= d.min && ctx <= d.max)
            return &d.items;
    return nullptr;
}

namespace {
std::uint16_t CurrentHelpCtx() {
    return TProgram::application != nullptr ? TProgram::application->GetHelpCtx()
                                            : std::uint16_t{hcNoContext};
}
}  // namespace

void TStatusLine::Draw() {
    TAttrPair normal = GetColor(0x0301);
    TAttrPair disabled = GetColor(0x0202);
    TDrawBuffer b(size.x);
    b.MoveChar(0, U' ', static_cast<TAttr>(normal & 0xFF), size.x);
    int x = 0;
    if (const auto* items = ItemsFor(CurrentHelpCtx())) {
        for (const auto& item : *items) {
            if (item.text.empty())
                continue;
            TAttrPair a = CommandEnabled(item.command) ? normal : disabled;
            // "Help ~F1~" shows 7 cells and takes 9 with a blank on each side; the hit test in
            // HandleEvent must use the same widths.
            x += b.MoveCStr(x + 1, item.text, a) + 2;
        }
    }
    WriteLine(0, 0, size.x, size.y, b);
}

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    const auto* items = ItemsFor(CurrentHelpCtx());
    if (items == nullptr)
        return;
    if (event.what == evKeyDown) {
        for (const auto& item : *items) {
            // A disabled item does not swallow its key: the search goes on, and a later item with
            // the same key may match.
            if (item.keyCode != kbNoKey && item.keyCode == event.keyDown.keyCode &&
                CommandEnabled(item.command)) {
                event = CommandEvent(item.command);
                return;
            }
        }
    } else if (event.what == evMouseDown && MouseInView(event.mouse.where)) {
        int mx = MakeLocal(event.mouse.where).x;
        int x = 0;
        for (const auto& item : *items) {
            if (item.text.empty())
                continue;
            int w = CStrLen(item.text) + 2;
            if (mx >= x && mx < x + w) {
                if (CommandEnabled(item.command))
                    event = CommandEvent(item.command);
                else
                    ClearEvent(event);
                return;
            }
            x += w;
        }
        ClearEvent(event);
    }
}

}  // namespace tv
