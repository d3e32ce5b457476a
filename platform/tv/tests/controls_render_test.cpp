#include <gtest/gtest.h>

#include "controls_test_support.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/history.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/static_text.h"

namespace tv {
namespace {

using testing::cmTestAccept;
using testing::cmTestDismiss;
using testing::Rows;
using testing::TScreenFixture;
using testing::TTestDialog;

// A dialog with one of every control, as the option dialogs build them.
TEST(ControlsRender, EveryControlInADialog) {
    TScreenFixture f(40, 12);
    TTestDialog d(TRect(0, 0, 40, 12), "Opts");
    d.Make<TStaticText>(TRect(1, 1, 39, 3),
                        "\x03"
                        "Amino acids options:");
    d.Make<TCheckBoxes>(TRect(3, 2, 30, 3), std::vector<std::string>{"Save results"});
    auto* radio = d.Make<TRadioButtons>(TRect(3, 4, 20, 7),
                                        std::vector<std::string>{"one", "t~w~o", "three"});
    d.Make<TLabel>(TRect(2, 3, 20, 4), "~1~ Style:", radio);
    auto* line = d.Make<TInputLine>(TRect(3, 8, 15, 9), 40);
    d.Make<THistory>(TRect(15, 8, 17, 9), line, 0);
    d.Make<TButton>(TRect(22, 4, 34, 6), "~U~pdate", cmTestAccept, bfNormal);
    d.Make<TButton>(TRect(22, 7, 34, 9), "Cancel", cmTestDismiss, bfDefault);
    TDataRecord data{std::uint16_t{1}, std::uint16_t{7}, std::string("a long port name")};
    TDataReader reader(data);
    d.SetData(reader);
    line->Select();
    EXPECT_EQ(f.Run(d), cmCancel);
    EXPECT_EQ(f.Rows(0, 12), (Rows{
                                 "╔═[■]════════════ Opts ════════════════╗",
                                 "║         Amino acids options:         ║",
                                 "║   [X] Save results                   ║",
                                 "║  1 Style:                            ║",
                                 "║   ( ) one              Update  ▄     ║",
                                 "║   ( ) two             ▀▀▀▀▀▀▀▀▀▀     ║",
                                 "║   ( ) three                          ║",
                                 "║                        Cancel  ▄     ║",
                                 "║  ◄port name  ▐↓       ▀▀▀▀▀▀▀▀▀▀     ║",
                                 "║                                      ║",
                                 "║                                      ║",
                                 "╚══════════════════════════════════════╝",
                             }));
    // The focused line shows its text all selected (the arrow, the blank
    // under the cursor after the text and the end cell keep their colours);
    // the default button has its own colour, a hot letter another.
    const auto attrs = f.backend.AttrRows();
    EXPECT_EQ(attrs[8].substr(3 * 2, 12 * 2), "1A2F2F2F2F2F2F2F2F2F1F1F") << attrs[8];
    EXPECT_NE(f.backend.CellAt(25, 7).attr, f.backend.CellAt(25, 4).attr);
    EXPECT_NE(f.backend.CellAt(25, 4).attr, f.backend.CellAt(26, 4).attr);
    EXPECT_EQ(f.backend.Cursor(), (TPoint{13, 8}));
}

TEST(ControlsRender, ClustersInColumnsAndWrappedStaticText) {
    TScreenFixture f(30, 8);
    TTestDialog d(TRect(0, 0, 30, 8), "");
    // The text area is 28 cells wide: the first six words take 27, so "seven" wraps and is centred
    // on its own row.
    d.Make<TStaticText>(TRect(1, 1, 29, 3), "\x03one two three four five six seven");
    auto* boxes = d.Make<TCheckBoxes>(TRect(1, 4, 29, 6),
                                      std::vector<std::string>{"a", "bb", "ccc", "d", "e"});
    // 0x16 = 2 + 4 + 16 sets bits 1, 2 and 4: "bb", "ccc" and "e". Items fill the two rows of a
    // column before the next column begins.
    boxes->value = 0x0016;
    EXPECT_EQ(f.Run(d), cmCancel);
    EXPECT_EQ(f.Rows(1, 6), (Rows{
                                "║one two three four five six ║",
                                "║           seven            ║",
                                "║                            ║",
                                "║ [ ] a   [X] ccc  [X] e     ║",
                                "║ [X] bb  [ ] d              ║",
                            }));
}

// A button's title is centred in its face, the cells between the margin
// column and the shadow column, a spare odd cell on the title's right; a
// title wider than the face is cut at the shadow.
TEST(ControlsRender, ButtonTitlesStandCentredInTheFace) {
    struct Case {
        int width;
        const char* title;
        const char* row;
    } cases[] = {
        {16, "Update", "     Update    ▄"},
        {16, "Default", "    Default    ▄"},
        {15, "Calculate>>>", " Calculate>>> ▄"},
        {15, "Next>>>", "    Next>>>   ▄"},
        {10, "~O~K", "    OK   ▄"},
        {11, "~O~pen", "   Open   ▄"},
        {14, "123456789012", " 123456789012▄"},
        {8, "Too long", " Too lo▄"},
    };
    for (const auto& c : cases) {
        TScreenFixture f(20, 3);
        TTestDialog d(TRect(0, 0, 20, 3), "");
        d.Make<TButton>(TRect(1, 1, 1 + c.width, 3), c.title, cmTestAccept, bfNormal);
        EXPECT_EQ(f.Run(d), cmCancel);
        EXPECT_EQ(f.Shown(1, 1, 1 + c.width, 2)[0], c.row) << c.title;
        // The face's colour runs from the column after the margin to the
        // one before the shadow.
        const TAttr face = f.backend.CellAt(2, 1).attr;
        EXPECT_NE(f.backend.CellAt(1, 1).attr, face) << c.title;
        EXPECT_EQ(f.backend.CellAt(c.width - 1, 1).attr, face) << c.title;
        EXPECT_NE(f.backend.CellAt(c.width, 1).attr, face) << c.title;
    }
}

// Controls too small for their contents, or with none, draw what fits
// and take keys and clicks without harm.
TEST(ControlsRender, TinyAndEmptyControls) {
    TScreenFixture f(20, 6);
    TTestDialog d(TRect(0, 0, 20, 6), "");
    d.Make<TButton>(TRect(1, 1, 2, 2), "~W~ide title", cmTestAccept, bfNormal);
    d.Make<TButton>(TRect(3, 1, 3, 1), "", cmTestDismiss, bfDefault);
    d.Make<TCheckBoxes>(TRect(4, 1, 6, 2), std::vector<std::string>{});
    d.Make<TRadioButtons>(TRect(7, 1, 9, 1), std::vector<std::string>{"a", "b"});
    auto* line = d.Make<TInputLine>(TRect(10, 1, 12, 2), 0);
    d.Make<THistory>(TRect(12, 1, 13, 2), line, 3);
    d.Make<TStaticText>(TRect(13, 1, 14, 4), "\x03 words and more words");
    d.Make<TLabel>(TRect(14, 1, 14, 2), "~x~", nullptr);
    for (auto key : {kbTab, kbDown, kbUp, kbLeft, kbRight, kbEnd, kbBack, kbDel})
        f.backend.PushKey(key);
    f.backend.PushText("xyz");
    for (int x = 0; x < 16; ++x) f.backend.PushClick({x, 1});
    f.backend.PushKey(kbEsc);
    EXPECT_EQ(f.Run(d), cmCancel);
    EXPECT_EQ(line->Text(), "");
}

}  // namespace
}  // namespace tv
