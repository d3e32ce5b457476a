// Focus by labels and hot letters, the default button and Enter, cluster
// keys and data.
#include <gtest/gtest.h>

#include "controls_test_support.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"

namespace tv {
namespace {

using testing::cmTestAccept;
using testing::cmTestDismiss;
using testing::cmTestOther;
using testing::Rows;
using testing::TScreenFixture;
using testing::TTestDialog;

using Items = std::vector<std::string>;

// The general options dialog in small: an input line, two radio groups
// with labels "~1~" and "~2~", a check box with a hot letter, two buttons.
struct OptionsDialog {
    // Must stay the first member: the initialisers below run in declaration order and each calls
    // d.Make. That order is also the Tab order, and it leaves the focus on cancel, the last
    // control inserted.
    TTestDialog d{TRect(0, 0, 40, 12), "T"};
    TInputLine* line = d.Make<TInputLine>(TRect(2, 1, 20, 2), 20);
    TRadioButtons* left = d.Make<TRadioButtons>(TRect(2, 3, 18, 5), Items{"ab", "cd"});
    // A label takes the pointer of the control it focuses, so it has to be declared after that
    // control or it would be handed an uninitialised pointer.
    TLabel* leftLabel = d.Make<TLabel>(TRect(1, 2, 18, 3), "~1~ Left:", left);
    TRadioButtons* right = d.Make<TRadioButtons>(TRect(20, 3, 38, 5), Items{"ef", "gh"});
    TLabel* rightLabel = d.Make<TLabel>(TRect(20, 2, 38, 3), "~2~ Right:", right);
    TCheckBoxes* print = d.Make<TCheckBoxes>(TRect(2, 6, 30, 7), Items{"~P~rint results"});
    TButton* update = d.Make<TButton>(TRect(2, 8, 14, 10), "~U~pdate", cmTestAccept, bfNormal);
    TButton* cancel = d.Make<TButton>(TRect(16, 8, 28, 10), "Cancel", cmTestDismiss, bfNormal);
};

TEST(ControlsKeys, LabelsAndHotLettersMoveTheFocus) {
    // The screen is declared before the dialog so that the dialog is destroyed first and can leave
    // a desktop that still exists.
    TScreenFixture f;
    OptionsDialog o;
    auto& b = f.backend;

    // The dialog opens with the focus on a button, so the line is selected first to show that Alt
    // + digit gets past a control that takes text.
    o.line->Select();
    b.PushAlt('1');
    f.Run(o.d);
    EXPECT_EQ(o.d.current, o.left);
    EXPECT_TRUE(o.leftLabel->Highlighted());

    // The letter alone works where the focused control takes no text...
    b.PushText("2");
    f.Run(o.d);
    EXPECT_EQ(o.d.current, o.right);
    EXPECT_FALSE(o.leftLabel->Highlighted());
    EXPECT_TRUE(o.rightLabel->Highlighted());

    b.PushText("p");
    f.Run(o.d);
    EXPECT_EQ(o.d.current, o.print);
    // The hot letter of a check box marks the item as well as focusing it: the value goes from 0
    // to 1, the bit of item 0.
    EXPECT_EQ(o.print->value, 1);

    // ...but an input line keeps its letters.
    o.line->Select();
    b.PushText("1p2");
    // Each of these three characters would move the focus from a cluster, so both the unchanged
    // focus and the full text "1p2" are checked.
    f.Run(o.d);
    EXPECT_EQ(o.d.current, o.line);
    EXPECT_EQ(o.line->Text(), "1p2");

    // A click on a label focuses its control.
    b.PushClick({22, 2});
    // Column 22 on row 2 lies inside rightLabel, which covers columns 20 to 37 of that row.
    f.Run(o.d);
    EXPECT_EQ(o.d.current, o.right);
}

TEST(ControlsKeys, EnterPressesOnlyTheFocusedButtonWhenNoneIsDefault) {
    struct Case {
        const char* what;
        // Runs before the dialog does: Select takes effect at once, while the pushed keys and
        // clicks wait in the backend until Run.
        std::function<void(TMemoryBackend&, OptionsDialog&)> script;
        // cmCancel covers two outcomes: Esc, or a script that ran out with the dialog still open
        // because nothing was pressed.
        std::uint16_t result;
    } cases[] = {
        {"Enter in the input line",
         [](TMemoryBackend& b, OptionsDialog& o) {
             o.line->Select();
             b.PushKey(kbEnter);
         },
         cmCancel},
        {"Enter on a cluster",
         [](TMemoryBackend& b, OptionsDialog& o) {
             o.left->Select();
             b.PushKey(kbEnter);
         },
         cmCancel},
        {"Enter on the focused button",
         [](TMemoryBackend& b, OptionsDialog& o) {
             o.print->Select();
             // Tab follows the insertion order, so two steps lead from print over update to
             // cancel.
             b.PushKey(kbTab);
             b.PushKey(kbTab);
             b.PushKey(kbEnter);
         },
         cmTestDismiss},
        {"Space on the focused button",
         [](TMemoryBackend& b, OptionsDialog& o) {
             o.update->Select();
             b.PushKey(kbSpace);
         },
         cmTestAccept},
        {"hot letter from a cluster",
         [](TMemoryBackend& b, OptionsDialog& o) {
             o.left->Select();
             b.PushText("u");
         },
         cmTestAccept},
        {"hot letter typed into the input line",
         [](TMemoryBackend& b, OptionsDialog& o) {
             o.line->Select();
             b.PushText("u");
         },
         cmCancel},
        {"Alt + hot letter from the input line",
         [](TMemoryBackend& b, OptionsDialog& o) {
             o.line->Select();
             b.PushAlt('u');
         },
         cmTestAccept},
        {"click",
         [](TMemoryBackend& b, OptionsDialog&) {
             // Column 18 on row 8 is within cancel, which covers columns 16 to 27. No control is
             // selected first, as a click does not depend on the focus.
             b.PushClick({18, 8});
         },
         cmTestDismiss},
        {"click released off the button",
         [](TMemoryBackend& b, OptionsDialog&) {
             b.PushMouseDown({18, 8});
             // Column 30 is past cancel's last column, 27, so the release lands outside the button
             // that took the press and no command is sent.
             b.PushMouseMove({30, 8});
             b.PushMouseUp({30, 8});
         },
         cmCancel},
        {"Esc", [](TMemoryBackend& b, OptionsDialog&) { b.PushKey(kbEsc); }, cmCancel},
        {"Enter as the dialog opens: the button inserted last has the focus",
         [](TMemoryBackend& b, OptionsDialog&) { b.PushKey(kbEnter); }, cmTestDismiss},
    };
    for (const auto& c : cases) {
        // Each case gets its own screen and dialog, so focus, marks and unread events cannot carry
        // over to the next one.
        TScreenFixture f;
        OptionsDialog o;
        c.script(f.backend, o);
        EXPECT_EQ(f.Run(o.d), c.result) << c.what;
    }
}

TEST(ControlsKeys, TheDefaultButtonGivesWayToTheFocusedOne) {
    TScreenFixture f;
    TTestDialog d(TRect(0, 0, 40, 12), "T");
    auto* line = d.Make<TInputLine>(TRect(2, 1, 20, 2), 20);
    auto* ok = d.Make<TButton>(TRect(2, 8, 14, 10), "O~K~", cmOK, bfDefault);
    auto* other = d.Make<TButton>(TRect(16, 8, 28, 10), "Other", cmTestOther, bfNormal);

    // Without this, other would hold the focus as the control inserted last, and ok would not be
    // the default.
    line->Select();
    EXPECT_TRUE(ok->IsDefault());
    f.backend.PushKey(kbEnter);
    EXPECT_EQ(f.Run(d), cmOK);

    // Ending with cmOK leaves the dialog on the desktop with its focus on the line, so the next
    // run goes on from there: Tab to ok, Tab to other.
    f.backend.PushKey(kbTab);
    f.backend.PushKey(kbTab);
    f.Run(d);
    EXPECT_EQ(d.current, other);
    EXPECT_FALSE(ok->IsDefault());
    // Being the default follows the focus here, not only the creation flag: other was made with
    // bfNormal.
    EXPECT_TRUE(other->IsDefault());
    f.backend.PushKey(kbEnter);
    EXPECT_EQ(f.Run(d), cmTestOther);

    // Tab wraps from the last control to the line. With no button focused, ok, made with
    // bfDefault, is the default again.
    f.backend.PushKey(kbTab);
    f.Run(d);
    EXPECT_EQ(d.current, line);
    EXPECT_TRUE(ok->IsDefault());
    EXPECT_FALSE(other->IsDefault());
}

TEST(ControlsKeys, ClusterKeysAndData) {
    TScreenFixture f;
    TTestDialog d(TRect(0, 0, 40, 12), "T");
    // Three items in a rectangle two rows high make two columns: a over b, then c alone.
    auto* boxes = d.Make<TCheckBoxes>(TRect(2, 1, 38, 3), Items{"a", "b", "c"});
    auto* radio = d.Make<TRadioButtons>(TRect(2, 4, 20, 7), Items{"x", "y", "z"});

    // Fields go to the controls in insertion order. The boxes get 5, bits 0 and 2, so a and c are
    // marked; the radio buttons get index 1, y. The explicit type makes each field a 16-bit
    // number.
    TDataRecord in{std::uint16_t{5}, std::uint16_t{1}};
    TDataReader reader(in);
    d.SetData(reader);

    // Check boxes: Down moves, Space toggles; Left moves to the column
    // beside (wrapping round to the last).
    boxes->Select();
    // Down goes from a to b and Space sets bit 1, 5 to 7. Left wraps to the second column, where c
    // is the only item, and Space clears bit 2, 7 to 3.
    f.backend.PushKey(kbDown);
    f.backend.PushKey(kbSpace);
    f.backend.PushKey(kbLeft);
    f.backend.PushKey(kbSpace);
    f.Run(d);
    EXPECT_EQ(boxes->value, 3);

    // Radio buttons: the mark follows the cursor, wrapping round.
    radio->Select();
    // From index 1 the first Down marks 2 and the second wraps to 0; the Up further on wraps back
    // from 0 to 2.
    f.backend.PushKey(kbDown);
    f.backend.PushKey(kbDown);
    f.Run(d);
    EXPECT_EQ(radio->value, 0);
    f.backend.PushKey(kbUp);
    f.Run(d);
    EXPECT_EQ(radio->value, 2);

    TDataRecord out;
    d.GetData(out);
    EXPECT_EQ(out, (TDataRecord{std::uint16_t{3}, std::uint16_t{2}}));

    // A value that is no button's index marks none; a field of another type
    // is refused.
    TDataRecord none{std::uint16_t{0}, std::uint16_t{3}};
    // The radio field is 3, one past the last index, 2.
    TDataReader noneReader(none);
    d.SetData(noneReader);
    boxes->Select();
    f.backend.PushKey(kbF2);  // any event, so the screen is shown again
    f.Run(d);
    // Rows 4 to 6 of the screen are the three rows of the radio buttons.
    EXPECT_EQ(f.Rows(4, 7), (Rows{
                                "║  ( ) x                               ║",
                                "║  ( ) y                               ║",
                                "║  ( ) z                               ║",
                            }));
    TDataRecord wrong{std::string("x"), std::uint16_t{0}};
    // The string stands first, where the check boxes expect a number, so the read fails at the
    // first control.
    TDataReader wrongReader(wrong);
    EXPECT_THROW(d.SetData(wrongReader), TDataError);
}

TEST(ControlsKeys, ClusterClicksPressOnRelease) {
    TScreenFixture f;
    TTestDialog d(TRect(0, 0, 40, 12), "T");
    auto* radio = d.Make<TRadioButtons>(TRect(2, 4, 20, 7), Items{"x", "y", "z"});
    // The group starts on row 4, so row 5 is item 1, y.
    f.backend.PushClick({5, 5});
    f.Run(d);
    EXPECT_EQ(radio->value, 1);
    // Released on another item: nothing is marked anew.
    f.backend.PushMouseDown({5, 4});
    // The press is on x, row 4, and the release on z, row 6. A mark set on the press would give 0
    // and one set by the release alone would give 2, so the 1 kept from before rules out both.
    f.backend.PushMouseMove({5, 6});
    f.backend.PushMouseUp({5, 6});
    f.Run(d);
    EXPECT_EQ(radio->value, 1);
}

}  // namespace
}  // namespace tv
