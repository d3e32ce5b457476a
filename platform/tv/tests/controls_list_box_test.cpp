/*
 * Runs a list box with its scroll bar in a dialog and checks the focused item as it goes in and
 * out through the data record, then the rows drawn.
 */
#include <gtest/gtest.h>

#include "controls_test_support.h"
#include "tv/controls/list_box.h"
#include "tv/scrolling/scroll_bar.h"

namespace tv {
namespace {

using testing::Rows;
using testing::TScreenFixture;
using testing::TTestDialog;

TEST(ControlsListBox, ShowsItsTextsAndCarriesTheFocusedItem) {
    TScreenFixture f(24, 7);
    TTestDialog d(TRect(0, 0, 24, 7), "");
    auto* bar = d.Make<TScrollBar>(TRect(21, 1, 22, 5));
    auto* list = d.Make<TListBox>(TRect(2, 1, 21, 5), 1, bar);
    list->NewList({"alpha", "beta", "gamma", "delta", "epsilon", "zeta"});
    TDataRecord in{std::uint16_t{99}};  // past the end: the last item
    TDataReader reader(in);
    d.SetData(reader);
    // The index is limited to the six items loaded before, so 99 becomes 5. The record has one
    // field because the scroll bar takes none.
    EXPECT_EQ(list->focused, 5);
    f.backend.PushKey(kbUp);
    f.Run(d);
    TDataRecord out;
    d.GetData(out);
    EXPECT_EQ(out, (TDataRecord{std::uint16_t{4}}));
    // Four rows show items 2 to 5, with "epsilon" (4) focused after Up.
    EXPECT_EQ(f.Rows(1, 5), (Rows{
                                "║  gamma             ▲ ║",
                                "║  delta             ▒ ║",
                                "║  epsilon           ■ ║",
                                "║  zeta              ▼ ║",
                            }));
}

}  // namespace
}  // namespace tv
