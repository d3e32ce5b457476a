// Groups: placement relative to the owner, Z-order drawing, focus and Tab
// order, event routing, modal runs, data records and palette chains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/backends/memory_backend.h"
#include "tv/views/program.h"
#include "views_rows.h"

namespace tv {
namespace {

using testing::Rows;
using testing::SameRows;

// A selectable view that fills itself with a letter and logs what it sees.
class Cell : public TView {
  public:
    // Several cells can share one log, which then shows the order they were reached in. Without a
    // log a cell still draws and takes the focus but records nothing.
    Cell(TRect r, char32_t letter, std::string* log = nullptr)
        : TView(r), letter_(letter), log_(log) {
        options |= ofSelectable;
    }
    void Draw() override {
        TDrawBuffer b(size.x);
        // A focused cell shows its capital, c as C, so the plain text from Render tells where the
        // focus is.
        b.MoveChar(0, GetState(sfFocused) ? letter_ - U'a' + U'A' : letter_, MapColor(1), size.x);
        WriteLine(0, 0, size.x, size.y, b);
    }
    void HandleEvent(TEvent& e) override {
        // The base class goes first because it does the selecting on a mouse press. A press it
        // uses up for that arrives below as a cleared event and is not logged, unless ofFirstClick
        // is set.
        TView::HandleEvent(e);
        if (log_ == nullptr)
            return;
        if (e.what == evKeyDown && e.keyDown.charCode == letter_) {
            *log_ += static_cast<char>(letter_);
            ClearEvent(e);
        } else if (e.what == evCommand && e.message.command == 500) {
            *log_ += static_cast<char>(letter_);
            *log_ += '!';
            ClearEvent(e);
        } else if (e.what == evBroadcast && e.message.command == 501) {
            *log_ += static_cast<char>(letter_);  // heard, not cleared: everyone hears it
        } else if (e.what == evMouseDown) {
            TPoint p = MakeLocal(e.mouse.where);
            *log_ += static_cast<char>(letter_);
            *log_ += std::to_string(p.x) + "," + std::to_string(p.y) + ";";
            ClearEvent(e);
        }
    }

  private:
    char32_t letter_;
    std::string* log_;
};

// Draws the tree into a buffer of the root's own size without any application or backend. Only the
// characters are returned, so colours cannot be checked this way.
Rows Render(TView& root) {
    TCellBuffer screen(root.size.x, root.size.y);
    RenderView(root, screen);
    Rows rows;
    for (int y = 0; y < screen.Height(); ++y) rows.push_back(screen.RowText(y));
    return rows;
}

TEST(Group, ChildrenArePlacedRelativeToTheirOwnerAndClippedByIt) {
    TGroup root(TRect(0, 0, 10, 4));
    root.Make<TView>(root.GetExtent());  // background of blanks
    auto* inner = root.Make<TGroup>(TRect(2, 1, 8, 3));
    // The inner group covers columns 2 to 7. This cell would reach screen columns 3 to 10 and is
    // cut to 3 to 7, five letters. The next one would start at column 1 and is cut to 2 and 3.
    inner->Make<Cell>(TRect(1, 0, 9, 1), U'a');   // runs past the inner group's right edge
    inner->Make<Cell>(TRect(-1, 1, 2, 2), U'b');  // starts left of it
    EXPECT_TRUE(SameRows(Render(root), Rows{
                                           "          ",
                                           "   aaaaa  ",
                                           "  bb      ",
                                           "          ",
                                       }));
    EXPECT_EQ(inner->Children()[0]->MakeGlobal({0, 0}), (TPoint{3, 1}));
    EXPECT_EQ(inner->Children()[1]->MakeLocal({2, 2}), (TPoint{1, 0}));
}

TEST(Group, LaterInsertedViewsDrawOverEarlierOnesAndMakeFirstReorders) {
    TGroup root(TRect(0, 0, 6, 2));
    auto* a = root.Make<Cell>(TRect(0, 0, 4, 2), U'a');
    root.Make<Cell>(TRect(2, 0, 6, 2), U'b');
    EXPECT_TRUE(SameRows(Render(root), Rows{"aabbbb", "aabbbb"}));
    a->MakeFirst();
    EXPECT_TRUE(SameRows(Render(root), Rows{"aaaabb", "aaaabb"}));
}

TEST(Group, LastInsertedSelectableHasTheFocusAndTabFollowsInsertionOrder) {
    TGroup root(TRect(0, 0, 5, 1));
    // No application hands this root the focus, so its state is set by hand. Without it the
    // current child would not be shown as focused.
    root.state |= sfSelected | sfFocused;
    root.Make<Cell>(TRect(0, 0, 1, 1), U'a');
    root.Make<TView>(TRect(1, 0, 2, 1));  // not selectable: skipped
    auto* c = root.Make<Cell>(TRect(2, 0, 3, 1), U'c');
    root.Make<Cell>(TRect(3, 0, 4, 1), U'd');
    auto* e = root.Make<Cell>(TRect(4, 0, 5, 1), U'e');
    c->SetState(sfDisabled, true);  // disabled: skipped
    EXPECT_EQ(root.current, e);
    std::string order;
    // Starting from e, the steps go to a by wrapping round, then to d, e and a again. The disabled
    // c is passed over but still drawn, so it stays in each row as a small letter.
    for (int i = 0; i < 4; ++i) {
        root.SelectNext(true);
        order += Render(root)[0] + "|";
    }
    EXPECT_EQ(order, "A cde|a cDe|a cdE|A cde|");
    root.SelectNext(false);
    EXPECT_EQ(Render(root)[0], "a cdE");
}

TEST(Group, FocusedEventsGoToPreProcessCurrentThenPostProcessViews) {
    std::string log;
    TGroup root(TRect(0, 0, 3, 1));
    root.state |= sfSelected | sfFocused;
    auto* pre = root.Make<Cell>(TRect(0, 0, 1, 1), U'p', &log);
    // Insertion focuses a selectable cell, so p and q each hold the focus for a while. Losing the
    // flag keeps them out of the focus order, and c, inserted last, becomes the current view.
    pre->options = static_cast<std::uint16_t>((pre->options & ~ofSelectable) | ofPreProcess);
    auto* post = root.Make<Cell>(TRect(1, 0, 2, 1), U'q', &log);
    post->options = static_cast<std::uint16_t>((post->options & ~ofSelectable) | ofPostProcess);
    root.Make<Cell>(TRect(2, 0, 3, 1), U'c', &log);
    // The letter c passes the pre-process cell unclaimed and ends at the current view; q travels
    // past both p and c before its cell takes it. No cell claims x, so nothing is logged for it.
    for (char32_t ch : {U'c', U'p', U'q', U'x'}) {
        TEvent e = CharEvent(ch);
        root.HandleEvent(e);
    }
    EXPECT_EQ(log, "cpq");
    // A command stops at the first view that handles it (the pre-process one).
    TEvent cmd = CommandEvent(500);
    root.HandleEvent(cmd);
    EXPECT_EQ(log, "cpqp!");
    // A broadcast reaches every view, front to back.
    log.clear();
    Message(&root, evBroadcast, 501, nullptr);
    EXPECT_EQ(log, "cqp");
}

TEST(Group, MouseGoesToTheFrontMostViewUnderItAndSelectsIt) {
    std::string log;
    TGroup root(TRect(0, 0, 6, 2));
    root.state |= sfSelected | sfFocused;
    auto* a = root.Make<Cell>(TRect(0, 0, 4, 2), U'a', &log);
    auto* b = root.Make<Cell>(TRect(2, 0, 6, 2), U'b', &log);
    a->options |= ofFirstClick;  // the selecting click is handled too
    // The point (3, 1) lies in both cells and goes to b, in front, where it is (3 - 2, 1) = (1,
    // 1). The other two points lie only in a. The first of them selects a and is also logged,
    // thanks to ofFirstClick.
    for (TPoint p : {TPoint{3, 1}, TPoint{1, 0}, TPoint{1, 1}}) {
        TEvent e = MouseEvent(evMouseDown, p);
        root.HandleEvent(e);
    }
    EXPECT_EQ(log, "b1,1;a1,0;a1,1;");
    EXPECT_EQ(root.current, a);
    EXPECT_FALSE(b->GetState(sfFocused));
}

TEST(Group, FocusBroadcastsTellTheOwnerWhoTookAndReleasedIt) {
    struct Owner : TGroup {
        using TGroup::TGroup;
        void HandleEvent(TEvent& e) override {
            if (e.what == evBroadcast &&
                (e.message.command == cmReceivedFocus || e.message.command == cmReleasedFocus))
                log.emplace_back(e.message.command, e.message.infoPtr);
            TGroup::HandleEvent(e);
        }
        std::vector<std::pair<std::uint16_t, void*>> log;
    } root(TRect(0, 0, 2, 1));
    root.state |= sfSelected | sfFocused;
    auto* a = root.Make<Cell>(TRect(0, 0, 1, 1), U'a');
    auto* b = root.Make<Cell>(TRect(1, 0, 2, 1), U'b');
    // Inserting the two cells already moved the focus about, so the log is emptied to leave just
    // what Select causes: first the release by b, then the gain by a.
    root.log.clear();
    a->Select();
    EXPECT_EQ(root.log, (std::vector<std::pair<std::uint16_t, void*>>{{cmReleasedFocus, b},
                                                                      {cmReceivedFocus, a}}));
}

// --- Modal runs ---

class ModalTest : public ::testing::Test {
  protected:
    ModalTest() : backend(20, 6), app(backend) { app.Init(); }
    // The backend is declared before the application that is built on it, so it is constructed
    // first and destroyed last.
    TMemoryBackend backend;
    TApplication app;
};

// A group that ends its modal run on the command 300 + n with that command.
class Ender : public TGroup {
  public:
    using TGroup::TGroup;
    void HandleEvent(TEvent& e) override {
        TGroup::HandleEvent(e);
        if (e.what == evCommand && e.message.command >= 300 && e.message.command < 400) {
            EndModal(e.message.command);
            ClearEvent(e);
        }
    }
    bool Valid(std::uint16_t command) override { return command != 301; }  // refuses 301
};

TEST_F(ModalTest, ExecViewRunsUntilEndModalAndValidAgree) {
    Ender view(TRect(2, 1, 10, 4));
    view.options |= ofSelectable;
    backend.PushCommand(301);  // refused by Valid: the run goes on
    backend.PushCommand(302);
    backend.PushCommand(303);  // left for later
    // EndModal proposes a result and ExecView asks Valid before accepting it. 301 is turned down
    // and the loop reads on, 302 is accepted, and 303 stays in the queue.
    EXPECT_EQ(app.desktop->ExecView(view), 302);
    EXPECT_EQ(view.Owner(), nullptr);  // taken out again
    EXPECT_EQ(backend.Pending(), 1u);
}

TEST_F(ModalTest, ModalViewGetsTheEventsAndTheDesktopBehindItNone) {
    std::string log;
    auto* behind = app.desktop->Make<Cell>(TRect(0, 0, 2, 1), U'a', &log);
    Ender view(TRect(2, 1, 10, 4));
    view.options |= ofSelectable;
    view.Make<Cell>(TRect(0, 0, 2, 1), U'b', &log);
    backend.PushText("ab");
    backend.PushCommand(310);
    EXPECT_EQ(app.desktop->ExecView(view), 310);
    // The typed a finds no taker in the modal view and is dropped, not offered to the cell behind,
    // which would have logged it.
    EXPECT_EQ(log, "b");
    EXPECT_EQ(app.desktop->current, behind);  // the focus comes back
}

TEST_F(ModalTest, QuitEndsTheProgramAndAFinishedScriptEndsItToo) {
    backend.PushCommand(cmQuit);
    backend.PushText("x");
    EXPECT_EQ(app.Run(), cmQuit);
    EXPECT_EQ(backend.Pending(), 1u);
    // The second run reads the leftover x, finds the script at its end and returns cmQuit by
    // itself, so a test without a quit command still finishes.
    EXPECT_EQ(app.Run(), cmQuit);
    EXPECT_TRUE(app.InputEnded());
}

// --- Data records ---

class WordView : public TView {
  public:
    explicit WordView(std::uint16_t v) : TView(TRect(0, 0, 1, 1)), value(v) {}
    void GetData(TDataRecord& r) override { r.emplace_back(value); }
    void SetData(TDataReader& r) override { value = r.Next<std::uint16_t>(); }
    std::uint16_t value;
};

class TextView : public TView {
  public:
    explicit TextView(std::string v) : TView(TRect(0, 0, 1, 1)), value(std::move(v)) {}
    void GetData(TDataRecord& r) override { r.emplace_back(value); }
    void SetData(TDataReader& r) override { value = r.Next<std::string>(); }
    std::string value;
};

TEST(DataRecord, GroupsExchangeTheirChildrensValuesInInsertionOrder) {
    TGroup g(TRect(0, 0, 10, 10));
    auto* w1 = g.Make<WordView>(1);
    g.Make<TView>(TRect(0, 0, 1, 1));  // carries no data
    auto* t = g.Make<TextView>("port");
    auto* w2 = g.Make<WordView>(2);
    TDataRecord out;
    g.GetData(out);
    // Four children give three entries, because the plain view adds nothing and takes up no slot.
    EXPECT_EQ(out, (TDataRecord{std::uint16_t{1}, std::string("port"), std::uint16_t{2}}));

    TDataRecord in{std::uint16_t{7}, std::string("LPT2"), std::uint16_t{0xFFFF}};
    TDataReader reader(in);
    g.SetData(reader);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(w1->value, 7);
    EXPECT_EQ(t->value, "LPT2");
    EXPECT_EQ(w2->value, 0xFFFF);
}

TEST(DataRecord, AFieldOfAnotherTypeOrAShortRecordIsAnError) {
    TGroup g(TRect(0, 0, 10, 10));
    g.Make<WordView>(1);
    g.Make<TextView>("x");
    // The first slot fits in both records, so the error comes from the second child: here it wants
    // a string and meets a number, below it finds no slot at all.
    TDataRecord wrongType{std::uint16_t{1}, std::uint16_t{2}};
    TDataReader r1(wrongType);
    EXPECT_THROW(g.SetData(r1), TDataError);
    TDataRecord tooShort{std::uint16_t{1}};
    TDataReader r2(tooShort);
    EXPECT_THROW(g.SetData(r2), TDataError);
}

// --- Palettes ---

// A window that maps its eight slots straight onto application entries,
// as a help window on the standard application palette does.
class RemappedWindow : public TWindow {
  public:
    using TWindow::TWindow;
    // Entry n of the palette answers slot n, counted from 1, so slot 2 leads to application entry
    // 17. The palette is static since the caller gets a reference that must stay good after the
    // call.
    const TPalette& GetPalette() const override {
        static const TPalette p{16, 17, 18, 19, 20, 47, 21, 13};
        return p;
    }
};

// Shows its slots 1..n side by side.
class Swatch : public TView {
  public:
    Swatch(TRect r) : TView(r) {}
    void Draw() override {
        for (int i = 0; i < size.x; ++i)
            WriteChar(i, 0, U'#', MapColor(static_cast<std::uint8_t>(i + 1)), 1);
    }
};

// The strings hold two hex digits for each cell. The window palette has eight entries, so slot 9
// falls outside it and every swatch ends in the same CF.
struct PaletteCase {
    int form;
    const char* swatch;   // slots 1..9 of a view inside the window
    const char* passive;  // frame attribute of the inactive window
};

TEST_F(ModalTest, AWindowPaletteRemapsOntoApplicationEntriesInEveryForm) {
    const PaletteCase cases[] = {
        {apColor, "373F3A1313303E1ECF", "37"},
        {apBlackWhite, "070F077070070707CF", "07"},
        {apMonochrome, "070F077070070707CF", "07"},
    };
    auto* w = app.desktop->Insert(std::make_unique<RemappedWindow>(TRect(0, 0, 16, 6), "Help", 0));
    w->Make<Swatch>(TRect(1, 1, 10, 2));
    for (const auto& c : cases) {
        app.appPalette = c.form;
        app.FlushScreen();
        // Two digits are skipped for the frame cell at column 0, then nine cells give 18 digits.
        EXPECT_EQ(backend.AttrRow(1).substr(2, 18), c.swatch) << c.form;
        // Frame: active slot 2 (white on cyan in colour).
        w->SetState(sfActive, false);
        app.FlushScreen();
        EXPECT_EQ(backend.AttrRow(0).substr(0, 2), c.passive) << c.form;
        w->SetState(sfActive, true);
    }
}

TEST(Palette, EmptyPalettesPassSlotsThroughAndBadSlotsShowTheErrorAttribute) {
    TGroup root(TRect(0, 0, 4, 1));
    auto* v = root.Make<TView>(TRect(0, 0, 1, 1));
    // No palette anywhere: the slot is the attribute.
    EXPECT_EQ(v->MapColor(0x1E), 0x1E);
    EXPECT_EQ(v->MapColor(0), kErrorAttr);
    struct Short : TView {
        using TView::TView;
        const TPalette& GetPalette() const override {
            static const TPalette p{0x4F};
            return p;
        }
    } s(TRect(0, 0, 1, 1));
    EXPECT_EQ(s.MapColor(1), 0x4F);
    EXPECT_EQ(s.MapColor(2), kErrorAttr);
    // GetColor maps the two bytes separately and packs the results again: slot 1 twice gives 4F
    // twice.
    EXPECT_EQ(s.GetColor(0x0101), 0x4F4F);
}

}  // namespace
}  // namespace tv
