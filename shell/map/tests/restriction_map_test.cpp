/*
 * Follows a restriction map from its site list to its window. The first tests write small site
 * files into a temporary install tree and check which enzymes come out, or which file is named as
 * unreadable. The window tests share a fixture that stores a 200-base sequence with three cuts and
 * puts its map on a desktop. They compare the drawn cells with literal rows or with a second map
 * laid out at the same width.
 */
#include "shell/map/restriction_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../results/tests/install_tree.h"
#include "dos/folders.h"
#include "restriction/enzyme_table.h"
#include "shell/map/site_list_enzymes.h"

namespace kq::shell {
namespace {

using testing::AppScreen;
using testing::InstallTree;
using Rows = std::vector<std::string>;

// Appends " (typed)" where cutCount is 0, so one string shows both the name and whether the entry
// came from the enzyme table.
std::vector<std::string> Names(const std::vector<kq::restriction::Enzyme>& enzymes) {
    std::vector<std::string> names;
    for (const auto& enzyme : enzymes)
        names.push_back(enzyme.name + (enzyme.cutCount == 0 ? " (typed)" : ""));
    return names;
}

TEST(SiteListEnzymes, KnownEnzymesCutTheOthersAreTypedSites) {
    InstallTree tree;
    const std::string db = tree.paths.database + "/";
    // Seven entries give four enzymes: Empty and Bad are dropped, and the second EcoRI is a
    // duplicate. The last line has no line end and must still be read.
    InstallTree::Write(db + "rslist", "EcoRI\r\nMine\r\nHindIII\r\nEmpty\r\nBad\r\nEcoRI\r\nSmaI");
    InstallTree::Write(db + "EcoRI.rs", "gaattc\r\n");
    InstallTree::Write(db + "Mine.rs", "ggatcc\r\nanything\r\n");
    InstallTree::Write(db + "HindIII.rs", "gaattc\r\n");  // not HindIII's site
    InstallTree::Write(db + "Empty.rs", "");
    InstallTree::Write(db + "Bad.rs", "gaxttc\r\n");
    InstallTree::Write(db + "SmaI.rs", "CCCGGG");  // capitals, no line end
    const SiteListEnzymes sites = ReadSiteListEnzymes(tree.paths.Database());
    EXPECT_EQ(sites.problem, "");
    EXPECT_EQ(Names(sites.enzymes),
              (std::vector<std::string>{"EcoRI", "GGATCC (typed)", "GAATTC (typed)", "SmaI"}));
}

TEST(SiteListEnzymes, WhatCannotBeReadIsNamed) {
    InstallTree tree;
    const std::string db = tree.paths.database + "/";
    std::filesystem::remove(db + "rslist");  // the tree comes with one
    EXPECT_EQ(ReadSiteListEnzymes(tree.paths.Database()).problem, "No access to \"rslist\" file");
    // EcoRI can be read, so the failure comes from the second entry and must name that one.
    InstallTree::Write(db + "rslist", "EcoRI\r\nLost\r\n");
    InstallTree::Write(db + "EcoRI.rs", "gaattc\r\n");
    EXPECT_EQ(ReadSiteListEnzymes(tree.paths.Database()).problem, "No access to \"Lost.rs\" file");
}

TEST(RestrictionMapNames, ANameWithCircSaysCircular) {
    for (const char* path : {"/x/pcirc.prt", "/x/CIRCLE.prt", "circ"})
        EXPECT_TRUE(NameSaysCircular(path)) << path;
    // A folder called "circ" doesn't count; the test looks at the file's own name, in either case
    // of letters.
    for (const char* path : {"/circ/lambda.prt", "/x/pUC19.prt", "/x/cir.prt"})
        EXPECT_FALSE(NameSaysCircular(path)) << path;
}

// A 200-base sequence with EcoRI at 11 and 181 and BamHI at 91.
std::string Sequence() {
    // The offsets count from 0, so 10 is base 11. Each replacement puts six letters in place of
    // six, which keeps the length at 200.
    std::string s(200, 'a');
    s.replace(10, 6, "gaattc");
    s.replace(90, 6, "ggatcc");
    s.replace(180, 6, "gaattc");
    return s;
}

std::vector<kq::restriction::Enzyme> EcoRIAndBamHI() {
    // Dereferences the lookups directly, so both enzymes must be in the table.
    return {*kq::restriction::FindEnzyme("EcoRI"), *kq::restriction::FindEnzyme("BamHI")};
}

// The members are declared below the constructor but are built before its body runs, so the tree
// and the screen are ready when it writes the sequence and inserts the window. The desktop owns
// the window; `window` is a borrowed pointer.
struct MapWindow : ::testing::Test {
    MapWindow() {
        InstallTree::Write(tree.paths.database + "/seq.prt", Sequence());
        auto map =
            std::make_unique<SequenceMap>(tree.paths.database + "/seq.prt", EcoRIAndBamHI(), false);
        window = s.app.desktop->Insert(
            std::make_unique<TRestrictionMapWindow>(tv::TRect(0, 0, 52, 16), std::move(map)));
    }
    // The text kq map prints at `width`, as the window lays it out.
    Rows Expected(std::size_t width, bool circular) {
        // Builds its own map from the same file, so the expected rows don't depend on the state of
        // the window under test.
        SequenceMap map(tree.paths.database + "/seq.prt", EcoRIAndBamHI(), circular);
        std::vector<bool> unique;
        Rows rows;
        for (const auto& line : map.Lines(width, unique)) rows.push_back(line.text);
        return rows;
    }
    InstallTree tree;
    AppScreen s{80, 25};
    TRestrictionMapWindow* window = nullptr;
};

TEST_F(MapWindow, ShowsTheMapAtItsWidthWithTheFragmentsUnder) {
    s.Screen();
    // The desktop of this bare application has the whole screen.
    EXPECT_EQ(s.Shown(0, 0, 52, 16), (Rows{
                                         "╔═[■]══════════ Restriction map: seq ══════════[↑]═╗",
                                         "║seq: 200 bp, linear, 3 cuts                       ▲",
                                         "║   EcoRI 11           BamHI 91           EcoRI 181■",
                                         "║[--|------------------*---------------------|----]▒",
                                         "║ | ' | '  | '  | ' |  ' |  ' | '  | '  | ' |  ' | ▒",
                                         "║ 1   20   40   60  80   100  120  140  160    200 ▒",
                                         "║                                                  ▒",
                                         "║Fragments: 4                                      ▒",
                                         "║#   start     end  length  left   right           ▒",
                                         "║1       1      11      11  -      EcoRI           ▒",
                                         "║2      12      91      80  EcoRI  BamHI           ▒",
                                         "║3      92     181      90  BamHI  EcoRI           ▒",
                                         "║4     182     200      19  EcoRI  -               ▒",
                                         "║                                                  ▒",
                                         "║                                                  ▼",
                                         "╚═ C Circular [ ] ═════════════════════════════════╝",
                                     }));
    // The window is 52 columns wide; less the two frame columns, the map is laid out at 50.
    EXPECT_EQ(window->Viewer()->Rows().size(), Expected(50, false).size());
    // EcoRI's marks in its colour, BamHI's (it cuts once) white on its own.
    EXPECT_EQ(s.backend.CellAt(4, 3).attr, MapCellAttr(0, false));
    EXPECT_EQ(s.backend.CellAt(23, 3).attr, MapCellAttr(1, true));
    EXPECT_EQ(MapCellAttr(0, false), 0x1C);
    EXPECT_EQ(MapCellAttr(1, true), 0x2F);
    EXPECT_NE(s.backend.CellAt(5, 3).attr, MapCellAttr(0, false));
}

TEST_F(MapWindow, ResizedItIsLaidOutForTheNewWidth) {
    // Now 72 columns, which leaves 70 inside the frame.
    window->Locate(tv::TRect(0, 0, 72, 20));
    s.Screen();
    const Rows expected = Expected(70, false);
    for (std::size_t y = 0; y < expected.size(); ++y) {
        std::string row = s.Shown(1, 1 + static_cast<int>(y), 71, 2 + static_cast<int>(y))[0];
        // Padding blanks are cut off before comparing. On a blank row the search gives npos, and
        // npos + 1 wraps to 0, so the whole row is erased.
        row.erase(row.find_last_not_of(' ') + 1);
        EXPECT_EQ(row, expected[y]) << y;
    }
}

TEST_F(MapWindow, TheKeyCTurnsItCircularAndAltF3ClosesIt) {
    tv::TEvent c = tv::CharEvent(U'c');
    s.app.HandleEvent(c);
    s.Screen();
    EXPECT_EQ(s.Shown(0, 1, 30, 2), (Rows{"║seq: 200 bp, circular, 3 cuts"}));
    EXPECT_EQ(s.Shown(0, 15, 20, 16), (Rows{"╚═ C Circular [X] ══"}));
    EXPECT_EQ(window->Viewer()->Rows().size(), Expected(50, true).size());
    s.Keys({tv::kbAltF3});
    s.Pump();
    EXPECT_TRUE(s.Windows().empty());
}

}  // namespace
}  // namespace kq::shell
