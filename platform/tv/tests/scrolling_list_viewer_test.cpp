/*
 * Runs list viewers inside a dialog on a small in-memory screen, feeding them keys, mouse events
 * and wheel turns. Each test puts a list and a scroll bar into a TListDialog, inserts that into
 * the desktop, sends input, then checks the focused item, the top item or indent, the bar and the
 * drawn rows. The focus and the bar's value move together, and choosing an item travels as a
 * broadcast that the dialog records. Raw pointers to the views stay usable because the desktop
 * owns the dialog for the rest of the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_rows.h"
#include "tv/backends/memory_backend.h"
#include "tv/scrolling/list_viewer.h"
#include "tv/views/program.h"

namespace tv {
namespace {

class TNames : public TListViewer {
  public:
    TNames(const TRect& r, int cols, TScrollBar* hBar, TScrollBar* vBar, int count)
        : TListViewer(r, cols, hBar, vBar) {
        // The names are in place before SetRange announces the count, so a text asked for from
        // then on can be found.
        for (int i = 0; i < count; ++i) names_.push_back("item" + std::to_string(i));
        SetRange(count);
    }
    std::string GetText(int item, int maxLen) override {
        return names_[static_cast<std::size_t>(item)].substr(0, static_cast<std::size_t>(maxLen));
    }

  private:
    std::vector<std::string> names_;
};

// A dialog that notes which list told it an item was chosen.
class TListDialog : public TDialog {
  public:
    using TDialog::TDialog;
    void HandleEvent(TEvent& event) override {
        if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
            // The broadcast carries its sender in infoPtr. The cast is unchecked, so it relies on
            // cmListItemSelected coming from a TListViewer; the item recorded is the one focused
            // at that moment.
            chosen.push_back(static_cast<TListViewer*>(event.message.infoPtr)->focused);
            ClearEvent(event);
            return;
        }
        TDialog::HandleEvent(event);
    }
    std::vector<int> chosen;
};

using Picture = std::vector<std::string>;

// A 26 x 6 dialog on a 26 x 6 screen; the list is 22 x 4 at (1, 1), with a
// vertical bar beside it at column 23.
class ListViewerTest : public ::testing::Test, public testing::TAppScreen<> {
  protected:
    ListViewerTest() : TAppScreen(26, 6) {}

    TNames* Build(int cols, int count) {
        auto d = std::make_unique<TListDialog>(TRect(0, 0, 26, 6), "L");
        // The pointer is taken before ownership moves to the desktop below, which leaves `d`
        // empty.
        dialog = d.get();
        // The bar has to exist before the list, whose constructor takes a pointer to it.
        bar = dialog->Insert(std::make_unique<TScrollBar>(TRect(23, 1, 24, 5)));
        list =
            dialog->Insert(std::make_unique<TNames>(TRect(1, 1, 23, 5), cols, nullptr, bar, count));
        app.desktop->Insert(std::move(d));
        return list;
    }
    // The attribute of one screen cell.
    TAttr AttrAt(int x, int y) {
        // The backend holds only what was last flushed, so the screen is brought up to date before
        // a cell is read.
        app.FlushScreen();
        return backend.CellAt(x, y).attr;
    }

    TListDialog* dialog = nullptr;
    TScrollBar* bar = nullptr;
    TNames* list = nullptr;
};

TEST_F(ListViewerTest, ColumnsKeysAndTheFocusKeptInView) {
    Build(2, 11);
    EXPECT_EQ(Screen(), (Picture{
                            "╔═[■]══════ L ═══════════╗",
                            "║ item0    │ item4     ▲ ║",
                            "║ item1    │ item5     ■ ║",
                            "║ item2    │ item6     ▒ ║",
                            "║ item3    │ item7     ▼ ║",
                            "╚════════════════════════╝",
                        }));
    // Entries 3 and 1 of the list's palette serve the focused and the normal item. They are
    // asserted to differ first, or the two cell checks after that would prove nothing.
    const TAttr focusedAttr = list->MapColor(3);
    const TAttr normalAttr = list->MapColor(1);
    EXPECT_NE(focusedAttr, normalAttr);
    EXPECT_EQ(AttrAt(2, 1), focusedAttr);
    EXPECT_EQ(AttrAt(2, 2), normalAttr);

    struct Step {
        std::uint16_t key;
        int focused, top;
    } steps[] = {
        {kbDown, 1, 0},      {kbRight, 5, 0},    {kbRight, 9, 4},  // the next column scrolls in
        {kbRight, 10, 4},    {kbUp, 9, 4},       {kbHome, 0, 0},   // the first of the list
        {kbEnd, 10, 4},      {kbCtrlPgUp, 0, 0}, {kbPgDn, 8, 4},   // a page is 8 items
        {kbUp, 7, 4},        {kbEnd, 10, 4},     {kbUp, 9, 4},     // End: the last of the list
        {kbCtrlPgDn, 10, 4}, {kbPgUp, 2, 0},     {kbLeft, 0, 0},
    };
    for (const auto& s : steps) {
        Keys({s.key});
        EXPECT_EQ(list->focused, s.focused) << s.key;
        EXPECT_EQ(list->topItem, s.top) << s.key;
        // The bar follows the focused item, not the top one.
        EXPECT_EQ(bar->value, s.focused) << s.key;
    }
    Keys({kbCtrlPgDn});
    EXPECT_EQ(Screen(), (Picture{
                            "╔═[■]══════ L ═══════════╗",
                            "║ item4    │ item8     ▲ ║",
                            "║ item5    │ item9     ▒ ║",
                            "║ item6    │ item10    ■ ║",
                            "║ item7    │           ▼ ║",
                            "╚════════════════════════╝",
                        }));
    EXPECT_EQ(AttrAt(13, 3), focusedAttr);  // item10
}

TEST_F(ListViewerTest, MouseFocusesDoubleClickAndSpaceSelect) {
    Build(1, 10);
    // The list starts at screen row 1, so row 3 is its row 2. A single click moves the focus but
    // must not send the chosen broadcast.
    backend.PushClick({3, 3});  // row 2 of the list: item 2
    Pump();
    EXPECT_EQ(list->focused, 2);
    EXPECT_TRUE(dialog->chosen.empty());

    // Dragging below the list scrolls one item per event.
    backend.PushMouseDown({3, 4});
    backend.PushMouseMove({3, 6});
    backend.PushMouseMove({3, 6});
    backend.PushMouseUp({3, 6});
    Pump();
    EXPECT_EQ(list->focused, 5);
    EXPECT_EQ(list->topItem, 2);

    // The top item is 2 after the drag, so the first list row now means item 2.
    backend.PushMouseDown({3, 1}, mbLeftButton, true);  // a double click on item 2
    backend.PushMouseUp({3, 1});
    Pump();
    EXPECT_EQ(list->focused, 2);
    Keys({kbDown, kbSpace});
    EXPECT_EQ(dialog->chosen, (std::vector<int>{2, 3}));

    // The bar's arrow moves the focus too.
    backend.PushClick({23, 4});
    Pump();
    EXPECT_EQ(list->focused, 4);
    EXPECT_EQ(Screen(), (Picture{
                            "╔═[■]══════ L ═══════════╗",
                            "║ item2                ▲ ║",
                            "║ item3                ■ ║",
                            "║ item4                ▒ ║",
                            "║ item5                ▼ ║",
                            "╚════════════════════════╝",
                        }));
}

// One column with a horizontal bar: Left and Right scroll the text
// sideways, as far as the widest item needs.
class TWide : public TListViewer {
  public:
    TWide(const TRect& r, TScrollBar* hBar) : TListViewer(r, 1, hBar, nullptr) { SetRange(2); }
    std::string GetText(int item, int maxLen) override {
        const std::string text = item == 0 ? "0123456789abcdefghijklmnopqrstuvwxyz" : "short";
        return text.substr(0, static_cast<std::size_t>(maxLen));
    }
};

TEST_F(ListViewerTest, OneColumnScrollsItsTextSideways) {
    auto d = std::make_unique<TListDialog>(TRect(0, 0, 26, 6), "L");
    // The bar lies on row 5, in the dialog's bottom frame, at columns 2 to 23.
    auto* hBar = d->Insert(std::make_unique<TScrollBar>(TRect(2, 5, 24, 6)));
    auto* wide = d->Insert(std::make_unique<TWide>(TRect(1, 1, 23, 5), hBar));
    app.desktop->Insert(std::move(d));
    // 36 characters in 21 text cells: 15 columns to scroll.
    EXPECT_EQ(hBar->maxVal, 15);
    Keys({kbRight, kbRight});
    EXPECT_EQ(wide->indent, 2);
    EXPECT_EQ(Screen()[1], "║ 23456789abcdefghijklm  ║");
    // Twenty more steps would reach 22, but the indent stops at the bar's maximum of 15; the Left
    // after them brings it to 14. The row then starts with e, the character at index 14.
    for (int i = 0; i < 20; ++i) Keys({kbRight});
    Keys({kbLeft});
    EXPECT_EQ(wide->indent, 14);
    auto rows = Screen();
    EXPECT_EQ(rows[1], "║ efghijklmnopqrstuvwxy  ║");
    EXPECT_EQ(rows[2], "║                        ║");  // "short" scrolled out
    EXPECT_EQ(rows[5], "╚═◄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒■▒►═╝");
}

TEST_F(ListViewerTest, TheSidewaysWheelScrollsTheTextOrMovesByAColumn) {
    auto d = std::make_unique<TListDialog>(TRect(0, 0, 26, 6), "L");
    auto* hBar = d->Insert(std::make_unique<TScrollBar>(TRect(2, 5, 24, 6)));
    auto* wide = d->Insert(std::make_unique<TWide>(TRect(1, 1, 23, 5), hBar));
    app.desktop->Insert(std::move(d));
    backend.PushWheel({5, 2}, mwRight);
    backend.PushWheel({5, 2}, mwRight);
    backend.PushWheel({5, 2}, mwLeft);
    Pump();
    // Each sideways notch moves 3 columns, so right, right, left gives 3 + 3 - 3 = 3. The focus
    // stays where it was.
    EXPECT_EQ(wide->indent, 3);
    EXPECT_EQ(hBar->value, 3);
    EXPECT_EQ(Screen()[1], "║ 3456789abcdefghijklmn  ║");
    EXPECT_EQ(wide->focused, 0);
}

TEST_F(ListViewerTest, TheSidewaysWheelMovesAcrossColumns) {
    Build(2, 11);
    backend.PushWheel({5, 2}, mwRight);
    Pump();
    // With two columns and no horizontal bar, a notch moves the focus by one column, which is 4
    // items.
    EXPECT_EQ(list->focused, 4);
    backend.PushWheel({5, 2}, mwLeft);
    Pump();
    EXPECT_EQ(list->focused, 0);
}

TEST_F(ListViewerTest, EmptyListAndShrinkingRange) {
    Build(1, 0);
    Keys({kbDown, kbEnd, kbSpace});
    // With no items the focus rests at 0, although there is no item 0, and Space sends no
    // broadcast.
    EXPECT_EQ(list->focused, 0);
    EXPECT_TRUE(dialog->chosen.empty());
    EXPECT_EQ(Screen()[1], "║ <empty>              ▲ ║");

    list->SetRange(3);
    Keys({kbCtrlPgDn});
    EXPECT_EQ(list->focused, 2);
    list->SetRange(2);  // the focus was past the new end: back to the first item
    EXPECT_EQ(list->focused, 0);
    // The bar's maximum is the last index, 2 - 1 = 1.
    EXPECT_EQ(bar->maxVal, 1);
}

}  // namespace
}  // namespace tv
