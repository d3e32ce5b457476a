// The input line as a view (typing, maximum length, scrolling, mouse) and
// the history lists shared by number.
#include <gtest/gtest.h>

#include "controls_test_support.h"
#include "tv/controls/button.h"
#include "tv/controls/history.h"
#include "tv/controls/history_list.h"
#include "tv/controls/input_line.h"
#include "tv/views/draw_buffer.h"

namespace tv {
namespace {

using testing::cmTestAccept;
using testing::Rows;
using testing::TScreenFixture;
using testing::TTestDialog;

TEST(ControlsInput, TypingScrollingAndTheMaximumLength) {
    TScreenFixture f(20, 5);
    TTestDialog d(TRect(0, 0, 20, 5), "");
    auto* line = d.Make<TInputLine>(TRect(2, 2, 12, 3), 12);
    line->Select();
    f.backend.PushText("0123456789abcdef");  // 4 past the maximum
    f.Run(d);
    EXPECT_EQ(line->Text(), "0123456789ab");
    EXPECT_EQ(f.backend.Row(2), "║ ◄56789ab         ║");  // the cursor after "b"
    EXPECT_EQ(f.backend.Cursor(), (TPoint{10, 2}));
    f.backend.PushKey(kbHome);
    f.Run(d);
    EXPECT_EQ(f.backend.Row(2), "║  01234567►       ║");
    EXPECT_EQ(f.backend.Cursor(), (TPoint{3, 2}));
    // Shift+End selects to the end, typing replaces it.
    f.backend.PushKey(kbRight);
    f.backend.PushKey(kbEnd, 0, kbShift);
    f.backend.PushText("X");
    f.Run(d);
    EXPECT_EQ(line->Text(), "0X");
    EXPECT_EQ(f.backend.Row(2), "║  0X              ║");
}

// Pasted text goes into the focused input line; its line end presses no
// default button, and with a button focused its letters press nothing.
TEST(ControlsInput, APasteIsTextAndPressesNoButton) {
    TScreenFixture f(30, 6);
    TTestDialog d(TRect(0, 0, 30, 6), "");
    auto* line = d.Make<TInputLine>(TRect(2, 1, 20, 2), 30);
    auto* ok = d.Make<TButton>(TRect(2, 3, 12, 5), "~O~K", cmTestAccept, bfDefault);
    line->Select();
    f.backend.PushPaste("one two\nthree\n");
    EXPECT_NE(f.Run(d), cmTestAccept);
    EXPECT_EQ(line->Text(), "one two");
    ok->Select();
    f.backend.PushPaste("o");
    EXPECT_NE(f.Run(d), cmTestAccept);
    EXPECT_EQ(line->Text(), "one two");
}

TEST(ControlsInput, FocusSelectsAllAndTheMouseSetsTheCursor) {
    TScreenFixture f(20, 5);
    TTestDialog d(TRect(0, 0, 20, 5), "");
    auto* line = d.Make<TInputLine>(TRect(2, 1, 12, 2), 20);
    auto* other = d.Make<TInputLine>(TRect(2, 3, 12, 4), 20);
    line->SetText("abcdef");
    other->Select();
    f.backend.PushKey(kbTab);  // to the first line: all of it selected
    f.Run(d);
    EXPECT_EQ(d.current, line);
    EXPECT_EQ(line->Editor().SelStart(), 0);
    EXPECT_EQ(line->Editor().SelEnd(), 6);
    f.backend.PushText("new");
    f.Run(d);
    EXPECT_EQ(line->Text(), "new");
    // A click between "n" and "e", then typing.
    f.backend.PushClick({4, 1});
    f.backend.PushText("-");
    // A drag over "ew" and typing over it.
    f.backend.PushMouseDown({5, 1});
    f.backend.PushMouseMove({7, 1});
    f.backend.PushMouseUp({7, 1});
    f.backend.PushText("+");
    f.Run(d);
    EXPECT_EQ(line->Text(), "n-+");
}

// The cursor of a focused line stands on the character it is at (a blank
// past the end), wholly inside the line: never on an end cell.
::testing::AssertionResult CursorOnItsCharacter(const TScreenFixture& f, const TInputLine& line,
                                                const TRect& box) {
    const TPoint c = f.backend.Cursor();
    const auto& e = line.Editor();
    const char32_t want =
        e.CursorPos() < e.Length() ? e.Chars()[static_cast<std::size_t>(e.CursorPos())] : U' ';
    if (c.y != box.a.y || c.x < box.a.x + 1 || c.x + CharWidth(want) - 1 > box.b.x - 2)
        return ::testing::AssertionFailure() << "cursor at " << c.x << " pos " << e.CursorPos();
    if (f.backend.CellAt(c.x, c.y).ch != want)
        return ::testing::AssertionFailure()
               << "wrong character under the cursor at " << c.x << " pos " << e.CursorPos() << ": "
               << f.backend.Row(c.y);
    return ::testing::AssertionSuccess();
}

TEST(ControlsInput, TheCursorsCharacterAlwaysShowsWhileMovingAndTyping) {
    // 36 characters in a 28-cell box, then the same with wide characters.
    const TRect box(2, 1, 30, 2);
    for (const char* text :
         {"abcdefghijklmnopqrstuvwxyz0123456789", "日本語ファイル名と長いテキストabc"}) {
        TScreenFixture f(34, 4);
        TTestDialog d(TRect(0, 0, 34, 4), "");
        auto* line = d.Make<TInputLine>(box, 80);
        line->Select();
        for (char32_t ch : DecodeUtf8(text)) {
            f.backend.PushText(EncodeUtf8(std::u32string(1, ch)));
            f.Run(d);
            EXPECT_TRUE(CursorOnItsCharacter(f, *line, box)) << text;
        }
        EXPECT_EQ(line->Text(), text);
        f.backend.PushKey(kbHome);
        f.Run(d);
        for (int i = 0; i <= line->Editor().Length(); ++i) {
            EXPECT_TRUE(CursorOnItsCharacter(f, *line, box)) << text << " " << i;
            f.backend.PushKey(kbRight);
            f.Run(d);
        }
        for (int i = 0; i < 8; ++i) {
            f.backend.PushKey(kbBack);
            f.Run(d);
            EXPECT_TRUE(CursorOnItsCharacter(f, *line, box)) << text << " " << i;
        }
    }
}

TEST(ControlsInput, WideCharactersTakeTwoCells) {
    TScreenFixture f(20, 5);
    TTestDialog d(TRect(0, 0, 20, 5), "");
    auto* line = d.Make<TInputLine>(TRect(2, 2, 12, 3), 20);
    line->Select();
    f.backend.PushText("日本");
    f.Run(d);
    EXPECT_EQ(line->Text(), "日本");
    EXPECT_EQ(f.backend.Row(2), "║  日本            ║");
    EXPECT_EQ(f.backend.Cursor(), (TPoint{7, 2}));
    // Past the line's width the text scrolls by whole characters; one that
    // would not fit whole before the arrow is not shown.
    f.backend.PushText("語ファ");
    f.backend.PushKey(kbHome);
    f.backend.PushText("a");
    f.Run(d);
    EXPECT_EQ(f.backend.Row(2), "║  a日本語 ►       ║");
    f.backend.PushKey(kbEnd);
    f.Run(d);
    EXPECT_EQ(line->Text(), "a日本語ファ");
    EXPECT_EQ(f.backend.Row(2), "║ ◄語ファ          ║");
    EXPECT_EQ(f.backend.Cursor(), (TPoint{9, 2}));
    // A click on the second cell of 語 puts the cursor before it.
    f.backend.PushClick({4, 2});
    f.backend.PushText("-");
    f.Run(d);
    EXPECT_EQ(line->Text(), "a日本-語ファ");
}

// The screen as it was when the last history window closed.
Rows g_windowShown;

class TShownWindow : public THistoryWindow {
  public:
    TShownWindow(const TRect& bounds, std::uint8_t id, const TMemoryBackend& backend)
        : THistoryWindow(bounds, id), backend_(backend) {}
    std::uint16_t Execute() override {
        const auto c = THistoryWindow::Execute();
        g_windowShown = backend_.Rows();
        return c;
    }

  private:
    const TMemoryBackend& backend_;
};

class TShownHistory : public THistory {
  public:
    TShownHistory(const TRect& bounds, TInputLine* line, std::uint8_t id,
                  const TMemoryBackend& backend)
        : THistory(bounds, line, id), backend_(backend) {}
    std::unique_ptr<THistoryWindow> InitHistoryWindow(const TRect& bounds) override {
        return std::make_unique<TShownWindow>(bounds, historyId, backend_);
    }

  private:
    const TMemoryBackend& backend_;
};

Rows Shown(int from, int to) {
    return {g_windowShown.begin() + from, g_windowShown.begin() + to};
}

// A press outside an open history window closes it; on a control the press
// goes on to it (the button is pressed), elsewhere it is just used up.
TEST(ControlsInput, APressOutsideTheHistoryWindowClosesItAndReachesTheControl) {
    TScreenFixture f(30, 12);
    TTestDialog d(TRect(0, 0, 30, 12), "");
    auto* line = d.Make<TInputLine>(TRect(2, 1, 20, 2), 20);
    d.Make<TShownHistory>(TRect(20, 1, 22, 2), line, 5, f.backend);
    d.Make<TButton>(TRect(2, 9, 12, 11), "O~K~", cmTestAccept, bfNormal);
    HistoryAdd(5, "lpt1");
    line->Select();
    // On the dialog's empty part: the window goes, typing reaches the line.
    f.backend.PushKey(kbDown);
    f.backend.PushClick({25, 10});
    f.backend.PushText("x");
    EXPECT_EQ(f.Run(d), cmCancel);
    EXPECT_EQ(line->Text(), "x");
    // On the button: the window goes and the button is pressed.
    f.backend.PushKey(kbDown);
    f.backend.PushClick({5, 9});
    EXPECT_EQ(f.Run(d), cmTestAccept);
    // On the icon: the window just closes.
    line->Select();
    f.backend.PushKey(kbDown);
    f.backend.PushClick({21, 1});  // the window covers the icon's first cell
    f.backend.PushText("y");
    EXPECT_EQ(f.Run(d), cmCancel);
    EXPECT_EQ(line->Text(), "y");
}

TEST(ControlsInput, HistoryIsSharedByNumber) {
    TScreenFixture f(30, 12);
    TTestDialog d(TRect(0, 0, 30, 12), "");
    auto* first = d.Make<TInputLine>(TRect(2, 1, 20, 2), 20);
    d.Make<TShownHistory>(TRect(20, 1, 22, 2), first, 0, f.backend);
    auto* second = d.Make<TInputLine>(TRect(2, 3, 20, 4), 20);
    d.Make<TShownHistory>(TRect(20, 3, 22, 4), second, 0, f.backend);
    auto* third = d.Make<TInputLine>(TRect(2, 5, 20, 6), 20);
    d.Make<TShownHistory>(TRect(20, 5, 22, 6), third, 1, f.backend);
    d.Make<TButton>(TRect(2, 9, 12, 11), "O~K~", cmOK, bfNormal);

    // Leaving a line records its text in its list.
    first->Select();
    f.backend.PushText("lpt2");
    f.backend.PushKey(kbTab);
    f.backend.PushText("com1");
    f.backend.PushKey(kbTab);
    f.Run(d);
    EXPECT_EQ(HistoryCount(0), 2u);
    EXPECT_EQ(HistoryStr(0, 0), "com1");
    EXPECT_EQ(HistoryStr(0, 1), "lpt2");
    EXPECT_EQ(HistoryCount(1), 0u);

    // Down in the third line opens list 1: empty. The window covers the
    // line, one column wider on each side.
    f.backend.PushKey(kbDown);
    f.Run(d);
    EXPECT_EQ(Shown(4, 11), (Rows{
                                "║╔═[■]══════════════╗        ║",
                                "║║ <empty>          ▲↓       ║",
                                "║║                  ■        ║",
                                "║║                  ▒        ║",
                                "║║                  ▒        ║",
                                "║║                  ▼        ║",
                                "║╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒►═╝        ║",
                            }));

    // A click on the second line's icon offers list 0 with its second entry
    // focused (the scroll bar's thumb at the end); Enter takes it.
    f.backend.PushClick({20, 3});
    f.Run(d);
    EXPECT_EQ(Shown(2, 9), (Rows{
                               "║╔═[■]══════════════╗        ║",
                               "║║ com1             ▲↓       ║",
                               "║║ lpt2             ▒        ║",
                               "║║                  ▒↓       ║",
                               "║║                  ▒        ║",
                               "║║                  ■        ║",
                               "║║                  ▼        ║",
                           }));
    f.backend.PushClick({20, 3});
    f.backend.PushKey(kbEnter);
    f.Run(d);
    EXPECT_EQ(second->Text(), "lpt2");

    // Esc leaves the line as it was; pressing a button records every line.
    f.backend.PushKey(kbCtrlY);
    f.backend.PushText("lpt3");
    f.backend.PushKey(kbDown);
    f.backend.PushKey(kbEsc);
    f.backend.PushAlt('k');
    EXPECT_EQ(f.Run(d), cmOK);
    EXPECT_EQ(second->Text(), "lpt3");
    EXPECT_EQ(HistoryCount(0), 3u);
    EXPECT_EQ(HistoryStr(0, 2), "com1");
}

// A text longer than the input line's maximum comes from the history cut.
TEST(ControlsInput, AHistoryTextLongerThanTheBoxIsCutToItsMaximum) {
    TScreenFixture f(80, 25);
    TTestDialog d(TRect(11, 7, 63, 15), "");
    auto* name = d.Make<TInputLine>(TRect(20, 3, 40, 4), 20);
    d.Make<THistory>(TRect(41, 3, 43, 4), name, 0);
    HistoryAdd(0, std::string(120, 'p'));  // typed into a longer box earlier
    f.backend.PushKey(kbDown);
    f.backend.PushKey(kbEnter);
    f.backend.PushText("x");  // the text came in selected: typing replaces it
    f.Run(d);
    EXPECT_EQ(name->Text(), "x");
    // Opening records "x" first; the window offers the entry after it.
    f.backend.PushKey(kbDown);
    f.backend.PushKey(kbEnter);
    f.Run(d);
    EXPECT_EQ(name->Text(), std::string(20, 'p'));
}

}  // namespace
}  // namespace tv
