// Palettes on the terminal: the palette follows what the terminal can show,
// and in every palette each hot letter looks different from the text around
// it on the terminals that palette is meant for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tv/backends/memory_backend.h"
#include "tv/backends/terminal_cells.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/menus/menu_view.h"
#include "tv/menus/status_line.h"
#include "tv/views/program.h"

namespace tv {
namespace {

TEST(TerminalPalette, ThePaletteFollowsWhatTheScreenCanShow) {
    struct Case {
        int colors;
        bool reverse;
        int palette;
    };
    const Case cases[] = {
        {16, true, apColor}, {8, true, apColor}, {0, true, apBlackWhite}, {0, false, apMonochrome}};
    for (const Case& c : cases) {
        TMemoryBackend backend(10, 3);
        backend.SetDisplay(c.colors, c.reverse);
        TApplication app(backend);
        app.Init();
        EXPECT_EQ(app.appPalette, c.palette) << c.colors << " " << c.reverse;
        app.FlushScreen();
        EXPECT_EQ(backend.Monochrome(), c.palette == apMonochrome);
    }
    // Chosen by hand, monochrome is shown the monochrome way on a colour
    // screen too (no blue hot letters), and colour again after.
    TMemoryBackend backend(10, 3);
    TApplication app(backend);
    app.Init();
    app.appPalette = apMonochrome;
    app.FlushScreen();
    EXPECT_TRUE(backend.Monochrome());
    app.appPalette = apColor;
    app.FlushScreen();
    EXPECT_FALSE(backend.Monochrome());
}

// The attribute pairs (text, hot letter) the bar, menu boxes, status line,
// labels, clusters and buttons draw with, in every state.
std::vector<std::pair<std::string, TAttrPair>> HotLetterPairs(int palette) {
    TMemoryBackend backend(40, 12);
    TApplication app(backend);
    app.Init();
    app.appPalette = palette;
    auto* bar = app.Insert(std::make_unique<TMenuBar>(
        TRect(0, 0, 40, 1), TMenu{SubMenu("~F~ile", {MenuItem("~Q~uit", cmQuit)})}));
    auto* status = app.Insert(std::make_unique<TStatusLine>(
        TRect(0, 11, 40, 12),
        std::vector<TStatusDef>{StatusDef(0, 0xFFFF, {StatusItem("~F1~ Help", kbF1, 100)})}));
    auto* dialog = app.desktop->Insert(std::make_unique<TDialog>(TRect(0, 0, 30, 8), "D"));
    auto* line = dialog->Insert(std::make_unique<TInputLine>(TRect(8, 1, 20, 2), 10));
    auto* label = dialog->Insert(std::make_unique<TLabel>(TRect(1, 1, 7, 2), "~N~ame", line));
    auto* cluster = dialog->Insert(
        std::make_unique<TCheckBoxes>(TRect(1, 3, 20, 4), std::vector<std::string>{"~S~ave"}));
    auto* button = dialog->Insert(std::make_unique<TButton>(TRect(1, 5, 10, 7), "~O~K", 10, 0));
    return {
        {"bar / box item", bar->GetColor(0x0301)},
        {"selected bar / box item", bar->GetColor(0x0604)},
        {"status item", status->GetColor(0x0301)},
        {"label", label->GetColor(0x0301)},
        {"label of the focused control", label->GetColor(0x0302)},
        {"cluster item", cluster->GetColor(0x0301)},
        {"focused cluster item", cluster->GetColor(0x0402)},
        {"button", button->GetColor(0x0501)},
        {"default button", button->GetColor(0x0602)},
        {"focused button", button->GetColor(0x0703)},
    };
}

TEST(TerminalPalette, HotLettersAreVisibleInEveryPalette) {
    struct Case {
        int palette;
        std::vector<int> shownWith;  // the colours of the terminals it is for
    };
    const Case cases[] = {
        {apColor, {16, 8}},
        {apBlackWhite, {16, 8, 0}},
        {apMonochrome, {0}},  // always shown the monochrome way
    };
    for (const Case& c : cases) {
        for (const auto& [what, pair] : HotLetterPairs(c.palette)) {
            const auto text = static_cast<TAttr>(pair & 0xFF);
            const auto hot = static_cast<TAttr>(pair >> 8);
            for (int colors : c.shownWith)
                EXPECT_NE(MapAttribute(text, colors), MapAttribute(hot, colors))
                    << what << ", palette " << c.palette << ", " << colors << " colours: text "
                    << std::hex << int(text) << " hot " << int(hot);
        }
    }
}

}  // namespace
}  // namespace tv
