/*
 * Draws restriction maps as text and holds them against pictures, tables and fragment lists
 * spelled out in full. LayoutMap takes a whole list of cuts in whatever order it comes, while
 * MapLayoutBuilder is fed one cut at a time, in order along the molecule, and gives its MapPicture
 * on Finish. A picture couples rows of text, with an enzyme index for each character, to a
 * fragment table and counts of what was left out. The parameterized cases fix exact output; the
 * later tests check properties: who owns a cell, how fragments tile the molecule, where a circle
 * may start, and which input is refused.
 */
#include "restriction/map/map_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace kq::restriction {
namespace {

// Lambda's cuts by EcoRI, BamHI and HindIII (after the base given), with
// BamHI, here, taken as the enzyme that cuts once.
const std::vector<MapEnzyme> kLambdaEnzymes{{"EcoRI"}, {"BamHI"}, {"HindIII"}};
// Each cut is a position and an index into kLambdaEnzymes. The list runs enzyme by enzyme, so
// positions fall back at 5505 and again at 23130; the Lambda cases therefore also need LayoutMap
// to put cuts in order, since a builder for a line refuses a step back.
const std::vector<MapCut> kLambdaCuts{{21226, 0}, {26104, 0}, {31747, 0}, {39168, 0}, {44972, 0},
                                      {5505, 1},  {23130, 2}, {25157, 2}, {27479, 2}, {36895, 2},
                                      {37459, 2}, {37584, 2}, {44141, 2}};

// Forty enzymes cutting 50 bases apart in one region, and each once more
// in one column near the end.
std::vector<MapEnzyme> FortyEnzymes() {
    std::vector<MapEnzyme> enzymes;
    // The number in the name is the index FortyCuts uses, so label E7 belongs to enzyme 7 and can
    // be checked by eye.
    for (int i = 0; i < 40; ++i) enzymes.push_back({"E" + std::to_string(i)});
    return enzymes;
}
std::vector<MapCut> FortyCuts() {
    std::vector<MapCut> cuts;
    // At width 200 a column of a 10000-base map spans about 50.5 bases. The cuts from 1000 to 2950
    // therefore fall in forty neighbouring columns, while those from 9000 to 9039 fall together in
    // one. The two kinds alternate here, so the list is not in order of position.
    for (int i = 0; i < 40; ++i) {
        cuts.push_back({static_cast<std::uint64_t>(1000 + i * 50), i});
        cuts.push_back({static_cast<std::uint64_t>(9000 + i), i});
    }
    return cuts;
}

// Drops the enzyme indexes, so that a picture can be compared with plain string literals and a
// failure prints readable rows.
std::vector<std::string> Texts(const std::vector<MapRow>& rows) {
    std::vector<std::string> texts;
    for (const MapRow& row : rows) texts.push_back(row.text);
    return texts;
}

// One map and the whole of its expected output. The enzyme of a cut is an index into this case's
// own list, and the rows run from the top label down to the last line under the scale.
struct Case {
    const char* name;
    std::uint64_t length;
    bool circular;
    std::vector<MapEnzyme> enzymes;
    std::vector<MapCut> cuts;
    std::size_t width;
    MapOptions options;
    std::vector<std::string> rows;
    std::vector<std::string> table;
};

class LayoutCases : public ::testing::TestWithParam<Case> {};

// Compares every character of the picture and the table, so a change of spacing, label placement
// or wording in the layout shows up here and needs the literals below changed with it.
TEST_P(LayoutCases, WholeRows) {
    const Case& c = GetParam();
    const MapPicture picture =
        LayoutMap(c.length, c.circular, c.enzymes, c.cuts, c.width, c.options);
    EXPECT_EQ(Texts(picture.rows), c.rows);
    EXPECT_EQ(picture.table, c.table);
    for (const MapRow& row : picture.rows) {
        // The width is an upper bound, not the exact size: label rows end with their last label
        // and carry no trailing spaces.
        EXPECT_LE(row.text.size(), c.width);
        // The enzyme list runs parallel to the text, one entry for each character; code that
        // colours a cell can use one index for both.
        EXPECT_EQ(row.enzyme.size(), row.text.size());
    }
}

// In the molecule row '*' is a cut by an enzyme that cuts once, '|' one by an enzyme with more
// cuts, and '#' a column that several cuts share. In OneCut, base 500 of 1000 at width 40 lands in
// column 20, where its label starts. A cut falls after its base, so the fragments are 1-500 and
// 501-1000. In the circular case the last fragment runs 2999, 3000, 1, 2, which gives length 4.
// The forty enzymes mark 41 columns; 21 labels fit in six rows and 20 are counted as not shown.
INSTANTIATE_TEST_SUITE_P(
    Maps, LayoutCases,
    ::testing::Values(
        Case{"OneCut",
             1000,
             false,
             {{"EcoRI"}},
             {{500, 0}},
             40,
             {},
             {
                 "                    EcoRI 500",
                 "[-------------------*------------------]",
                 " |  '   |   '   |  '   |   '   |   '  |",
                 " 1      200     400    600     800 1000",
             },
             {
                 "Fragments: 2",
                 "#   start     end  length  left   right",
                 "1       1     500     500  -      EcoRI",
                 "2     501    1000     500  EcoRI  -",
             }},
        Case{"CutsAtTheFirstAndLastBase",
             1000,
             false,
             {{"EcoRI"}, {"PstI"}},
             {{1, 0}, {1000, 1}},
             40,
             {},
             {
                 " EcoRI 1                       PstI 1000",
                 "[*------------------------------------*]",
                 " |  '   |   '   |  '   |   '   |   '  |",
                 " 1      200     400    600     800 1000",
             },
             {
                 "Fragments: 2",
                 "#   start     end  length  left   right",
                 "1       1       1       1  -      EcoRI",
                 "2       2    1000     999  EcoRI  PstI",
             }},
        Case{"TwoCutsInOneColumn",
             1000,
             false,
             {{"EcoRI"}, {"PstI"}},
             {{500, 0}, {505, 1}, {800, 0}, {900, 1}},
             40,
             {},
             {
                 "                    PstI 505   EcoRI 800",
                 "                    EcoRI 500  |PstI 900",
                 "[-------------------#----------|---|---]",
                 " |  '   |   '   |  '   |   '   |   '  |",
                 " 1      200     400    600     800 1000",
             },
             {
                 "Fragments: 5",
                 "#   start     end  length  left   right",
                 "1       1     500     500  -      EcoRI",
                 "2     501     505       5  EcoRI  PstI",
                 "3     506     800     295  PstI   EcoRI",
                 "4     801     900     100  EcoRI  PstI",
                 "5     901    1000     100  PstI   -",
             }},
        Case{"CircularWithASiteAcrossTheOrigin",
             3000,
             true,
             {{"EcoRI"}, {"SmaI"}},
             {{2, 0}, {1500, 1}, {2998, 0}},
             40,
             {},
             {
                 " EcoRI 2            SmaI 1500 EcoRI 2998",
                 "o|------------------*-----------------|o",
                 " |     |     |     |      |     |     |",
                 " 1     500   1000  1500   2000     3000",
                 "`--------------------------------------'",
             },
             {
                 "Fragments: 3",
                 "#   start     end  length  left   right",
                 "1       3    1500    1498  EcoRI  SmaI",
                 "2    1501    2998    1498  SmaI   EcoRI",
                 "3    2999       2       4  EcoRI  EcoRI",
             }},
        Case{"FortyLabelsInOneRegion",
             10000,
             false,
             FortyEnzymes(),
             FortyCuts(),
             200,
             {.maxLabelRows = 6, .maxFragments = 4},
             {
                 "                            E8 1400      E21 2050     E34 2700",
                 "                            |E9 1450     |E22 2100    |E35 2750",
                 "                            ||E10 1500   ||E23 2150   ||E36 2800",
                 "                            |||E11 1550  |||E24 2200  |||E37 2850",
                 "                    E0 1000 ||||E12 1600 ||||E25 2250 ||||E38 2900",
                 "                    |E7 1350|||||E20 2000|||||E33 2650|||||E39 2950              "
                 "                                                                                 "
                 "                 40 cuts",
                 "[-------------------||||||||||||||||||||||||||||||||||||||||---------------------"
                 "---------------------------------------------------------------------------------"
                 "-----------------#-------------------]",
                 " |        |         |         |         |         |         |         |         "
                 "|         |        |         |         |         |         |         |         | "
                 "        |         |         |        |",
                 " 1        500       1000      1500      2000      2500      3000      3500      "
                 "4000      4500     5000      5500      6000      6500      7000      7500      "
                 "8000      8500      9000      9500 10000",
                 "(20 labels not shown)",
             },
             {
                 "Fragments: 81",
                 " #   start     end  length  left   right",
                 " 1       1    1000    1000  -      E0",
                 " 2    1001    1050      50  E0     E1",
                 " 3    1051    1100      50  E1     E2",
                 " 4    1101    1150      50  E2     E3",
                 "(77 more not shown)",
             }},
        Case{"LambdaAtWidth40",
             48502,
             false,
             kLambdaEnzymes,
             kLambdaCuts,
             40,
             {},
             {
                 "                          EcoRI 44972",
                 "                       HindIII 44141|",
                 "                     EcoRI 39168   ||",
                 "                  HindIII 37584|   ||",
                 "                  HindIII 37459|   ||",
                 "                 HindIII 36895||   ||",
                 "               EcoRI 31747   |||   ||",
                 "          HindIII 27479  |   |||   ||",
                 "           EcoRI 26104|  |   |||   ||",
                 "        HindIII 25157||  |   |||   ||",
                 "       HindIII 23130|||  |   |||   ||",
                 "       EcoRI 21226 ||||  |   |||   ||",
                 "BamHI 5505       | ||||  |   |||   ||",
                 "[----*-----------|-||||--|---|#|---||--]",
                 " |  '   |   '   |   '   |   '   |   ' |",
                 " 1      10000   20000   30000     48502",
             },
             {
                 "Fragments: 14",
                 " #   start     end  length  left     right",
                 " 1       1    5505    5505  -        BamHI",
                 " 2    5506   21226   15721  BamHI    EcoRI",
                 " 3   21227   23130    1904  EcoRI    HindIII",
                 " 4   23131   25157    2027  HindIII  HindIII",
                 " 5   25158   26104     947  HindIII  EcoRI",
                 " 6   26105   27479    1375  EcoRI    HindIII",
                 " 7   27480   31747    4268  HindIII  EcoRI",
                 " 8   31748   36895    5148  EcoRI    HindIII",
                 " 9   36896   37459     564  HindIII  HindIII",
                 "10   37460   37584     125  HindIII  HindIII",
                 "11   37585   39168    1584  HindIII  EcoRI",
                 "12   39169   44141    4973  EcoRI    HindIII",
                 "13   44142   44972     831  HindIII  EcoRI",
                 "14   44973   48502    3530  EcoRI    -",
             }},
        Case{"LambdaAtWidth200",
             48502,
             false,
             kLambdaEnzymes,
             kLambdaCuts,
             200,
             {},
             {
                 "                                                                                 "
                 "                                                                      HindIII "
                 "36895",
                 "                                                                                 "
                 "                      HindIII 25157                                   | HindIII "
                 "37459",
                 "                                                                                 "
                 "  HindIII 23130       |   EcoRI 26104                                 | |HindIII "
                 "37584              HindIII 44141",
                 "              BamHI 5505                                                     "
                 "EcoRI 21226       |       |   |     HindIII 27479    EcoRI 31747          | ||   "
                 "  EcoRI 39168          |  EcoRI 44972",
                 "[----------------------*---------------------------------------------------------"
                 "------|-------|-------|---|-----|----------------|--------------------|-||-----|-"
                 "-------------------|--|--------------]",
                 " |   '   |   '   |   '   |   '   |   '   |   '   |    '   |   '   |   '   |   '  "
                 " |   '   |   '   |    '   |   '   |   '   |   '   |   '   |   '   |    '   |   ' "
                 "  |   '   |   '   |   '   |   '   | |",
                 " 1       2000    4000    6000    8000    10000   12000    14000   16000   18000  "
                 " 20000   22000   24000    26000   28000   30000   32000   34000   36000    38000 "
                 "  40000   42000   44000   46000 48502",
             },
             {
                 "Fragments: 14",
                 " #   start     end  length  left     right",
                 " 1       1    5505    5505  -        BamHI",
                 " 2    5506   21226   15721  BamHI    EcoRI",
                 " 3   21227   23130    1904  EcoRI    HindIII",
                 " 4   23131   25157    2027  HindIII  HindIII",
                 " 5   25158   26104     947  HindIII  EcoRI",
                 " 6   26105   27479    1375  EcoRI    HindIII",
                 " 7   27480   31747    4268  HindIII  EcoRI",
                 " 8   31748   36895    5148  EcoRI    HindIII",
                 " 9   36896   37459     564  HindIII  HindIII",
                 "10   37460   37584     125  HindIII  HindIII",
                 "11   37585   39168    1584  HindIII  EcoRI",
                 "12   39169   44141    4973  EcoRI    HindIII",
                 "13   44142   44972     831  HindIII  EcoRI",
                 "14   44973   48502    3530  EcoRI    -",
             }}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Checks the index behind each character, which the comparison of texts in WholeRows does not
// reach beyond its size.
TEST(Layout, EachCellKnowsItsEnzyme) {
    const MapPicture picture =
        LayoutMap(1000, false, {{"EcoRI"}, {"PstI"}}, {{500, 0}, {505, 1}, {800, 0}, {900, 0}}, 40);
    // "PstI 505" over "EcoRI 500 EcoRI 800 EcoRI 900", the molecule with
    // PstI's '*' at column 20 and EcoRI's '|' at 31 and 35.
    ASSERT_GE(picture.rows.size(), 2u);
    // A line's picture ends with the molecule, the ticks and the numbers, so the molecule is third
    // from the end when no row about hidden labels follows.
    const MapRow& molecule = picture.rows[picture.rows.size() - 3];
    ASSERT_EQ(molecule.text, "[-------------------*----------|---|---]");
    for (std::size_t x = 0; x < molecule.text.size(); ++x) {
        // Column 20 holds both EcoRI's 500 and PstI's 505. PstI cuts once and EcoRI three times,
        // so the single cutter takes the mark, the label and the index. Brackets and dashes belong
        // to no enzyme.
        const int expected = x == 20 ? 1 : (x == 31 || x == 35) ? 0 : kNoEnzyme;
        EXPECT_EQ(molecule.enzyme[x], expected) << "column " << x;
    }
    for (const MapRow& row : picture.rows) {
        // Searches every column of every row, so the test does not depend on where the labels were
        // placed. Near the end of a row compare() takes the shorter rest of the text, which simply
        // does not match.
        for (std::size_t x = 0; x < row.text.size(); ++x) {
            if (row.text.compare(x, 4, "PstI") == 0) {
                EXPECT_EQ(row.enzyme[x], 1);
            }
            if (row.text.compare(x, 5, "EcoRI") == 0) {
                EXPECT_EQ(row.enzyme[x], 0);
            }
        }
    }
}

// Feeds the builder directly, in ascending order, with far more cuts than there are columns or
// table rows.
TEST(Layout, ManyCutsKeepOneLabelPerColumnAndTheFragmentsAsked) {
    // 100,000 cuts of one enzyme every 10 bases: each column says how many
    // cuts it holds, the table keeps its first rows and counts the rest.
    MapLayoutBuilder builder(1000000, false, {{"AluI"}}, 40, {.maxFragments = 3});
    // The last cut falls at 1000000, the end of the line. Nothing follows it, so 100000 cuts make
    // 100000 fragments and not one more.
    for (std::uint64_t p = 10; p <= 1000000; p += 10) builder.AddCut(p, 0);
    const MapPicture picture = builder.Finish();
    EXPECT_EQ(picture.cutCount, 100000u);
    EXPECT_EQ(picture.fragmentCount, 100000u);
    EXPECT_EQ(picture.table,
              (std::vector<std::string>{
                  "Fragments: 100000", "     #    start      end   length  left   right",
                  "     1        1       10       10  -      AluI",
                  "     2       11       20       10  AluI   AluI",
                  "     3       21       30       10  AluI   AluI", "(99997 more not shown)"}));
    // The row that counts hidden labels is printed last, and only when there are any; it moves the
    // molecule up by one row.
    const std::string& molecule =
        picture.rows[picture.rows.size() - 3 - (picture.hiddenLabels ? 1 : 0)].text;
    // Each of the 38 inner columns covers about 26300 bases and so some 2600 cuts. A shared column
    // shows '#' even when all its cuts are by one enzyme.
    EXPECT_EQ(molecule, "[######################################]");
}

// Cuts at 10, 40, 45 and 90 of 100 bases leave fragments of 10, 30, 5, 45 and 10. The three kept
// come longest first, and of the two with length 10 the earlier one, 1-10, wins the last place.
TEST(Layout, FragmentsByLengthKeepTheLongest) {
    const MapPicture picture = LayoutMap(100, false, {{"A"}}, {{10, 0}, {40, 0}, {45, 0}, {90, 0}},
                                         40, {.maxFragments = 3, .fragmentsByLength = true});
    EXPECT_EQ(picture.fragments,
              (std::vector<MapFragment>{
                  {46, 90, 45, 0, 0}, {11, 40, 30, 0, 0}, {1, 10, 10, kNoEnzyme, 0}}));
    // The count covers all fragments, not just the three that were kept.
    EXPECT_EQ(picture.fragmentCount, 5u);
    EXPECT_EQ(picture.table.front(), "Fragments: 5, longest first");
}

// Checks the corner cases of how cuts become fragments. A fragment is written as start, end,
// length, left enzyme and right enzyme, with kNoEnzyme where the molecule itself ends.
TEST(Layout, FragmentEnds) {
    struct FragmentCase {
        std::uint64_t length;
        bool circular;
        std::vector<MapCut> cuts;
        std::vector<MapFragment> fragments;
    };
    // A circle with its one cut at 20 gives a fragment from 21 round to 20, so start may exceed
    // end while the length is still 30 + 20 = 50. A cut at base 50 of a 50-base circle lies on the
    // origin, so no fragment runs across it and enzyme 0 bounds both ends. On a line a cut at 0
    // adds no fragment; it only names the left end of the first. Of two enzymes at one position,
    // the first in the list is the one named.
    const std::vector<FragmentCase> cases{
        // No cut: the whole molecule, linear or circular.
        {50, false, {}, {{1, 50, 50, kNoEnzyme, kNoEnzyme}}},
        {50, true, {}, {{1, 50, 50, kNoEnzyme, kNoEnzyme}}},
        // One cut of a circle opens it.
        {50, true, {{20, 0}}, {{21, 20, 50, 0, 0}}},
        // A cut at the origin of a circle, and before the first base of a line.
        {50, true, {{50, 0}, {20, 1}}, {{1, 20, 20, 0, 1}, {21, 50, 30, 1, 0}}},
        {50, false, {{0, 0}, {20, 1}}, {{1, 20, 20, 0, 1}, {21, 50, 30, 1, kNoEnzyme}}},
        // Two enzymes cutting at one place make one end.
        {50, false, {{20, 0}, {20, 1}}, {{1, 20, 20, kNoEnzyme, 0}, {21, 50, 30, 0, kNoEnzyme}}},
        // An empty record has no fragment.
        {0, false, {}, {}},
    };
    for (const FragmentCase& c : cases) {
        const MapPicture picture = LayoutMap(c.length, c.circular, {{"A"}, {"B"}}, c.cuts, 40);
        EXPECT_EQ(picture.fragments, c.fragments)
            << c.length << (c.circular ? " circular" : " linear");
        // No case has more than two fragments, so the default options hold none back and the count
        // equals the list.
        EXPECT_EQ(picture.fragmentCount, c.fragments.size());
    }
}

// A circle has no natural first cut, so a builder may start anywhere and pass the origin once. The
// result must not show where the feeding began.
TEST(Layout, ACircleMayBeFedFromAnyCut) {
    // Cuts read from the middle of a circle round to where they began give
    // the picture of the cuts in order.
    const std::vector<MapEnzyme> enzymes{{"A"}, {"B"}};
    // Holds the awkward members on purpose of this test: two enzymes at 300, which must arrive
    // together, and a cut at 1000, which is the origin itself.
    const std::vector<MapCut> cuts{{5, 0}, {300, 0}, {300, 1}, {620, 0}, {900, 1}, {1000, 0}};
    // Keeping three of five fragments makes the order matter: a builder that kept the first three
    // it saw would list others when fed from 620 than when fed from 5.
    const MapPicture sorted = LayoutMap(1000, true, enzymes, cuts, 40, {.maxFragments = 3});
    for (std::size_t from = 0; from < cuts.size(); ++from) {
        if (from > 0 && cuts[from - 1].position == cuts[from].position)
            continue;  // the cuts of one position stay together
        MapLayoutBuilder builder(1000, true, enzymes, 40, {.maxFragments = 3});
        // The index wraps round the list. From 3, for example, the positions arrive as 620, 900,
        // 1000, 5, 300, 300.
        for (std::size_t i = 0; i < cuts.size(); ++i)
            builder.AddCut(cuts[(from + i) % cuts.size()].position,
                           cuts[(from + i) % cuts.size()].enzyme);
        const MapPicture picture = builder.Finish();
        EXPECT_EQ(Texts(picture.rows), Texts(sorted.rows)) << "from " << from;
        EXPECT_EQ(picture.table, sorted.table) << "from " << from;
    }
    // Six cuts at five different positions make five fragments, because the pair at 300 counts
    // once.
    EXPECT_EQ(sorted.fragmentCount, 5u);
}

// The expected marks and counts are worked out here from the raw cuts with sets, apart from the
// layout's own bookkeeping; only MapColumn is shared with it.
TEST(Layout, RandomMapsKeepTheirPromises) {
    // Any length, width and cuts: rows within the width, one mark in each
    // column with cuts and none elsewhere, and fragments that tile the
    // molecule, one more than the cut positions of a line, as many as those
    // of a circle.
    std::mt19937_64 random(5);
    // The generator has a fixed seed, so a round number in a failure message leads back to the
    // same map on the next run.
    for (int round = 0; round < 300; ++round) {
        // Every third round has at most 100 bases, which makes repeated positions and maps wider
        // than the molecule likely. The others go up to ten million.
        const std::uint64_t length = 1 + random() % (round % 3 == 0 ? 100 : 10000000);
        const bool circular = round % 2 == 1;
        // Widths run from 10 to 199; a width of 9 is refused, as RefusesWhatItCannotDraw shows.
        const std::size_t width = 10 + random() % 190;
        std::vector<MapEnzyme> enzymes;
        // The bound is drawn anew before each pass, so the list stops at the first draw that does
        // not exceed its size. The first pass always runs, which keeps the modulus for the cuts'
        // enzymes above zero.
        for (std::size_t e = 0; e < 1 + random() % 12; ++e)
            enzymes.push_back({"E" + std::to_string(e)});
        std::vector<MapCut> cuts;
        std::set<std::uint64_t> positions;
        std::set<std::size_t> columns;
        for (std::size_t i = random() % 80; i > 0; --i) {
            // A line also takes position 0, before its first base. A circle takes 1 to length
            // only, since its origin is already named by length.
            const std::uint64_t p = circular ? 1 + random() % length : random() % (length + 1);
            cuts.push_back({p, static_cast<int>(random() % enzymes.size())});
            // Sets, because several cuts at one position make one fragment end and several in one
            // column make one mark.
            positions.insert(p);
            columns.insert(MapColumn(p, length, width));
        }
        const MapPicture picture = LayoutMap(length, circular, enzymes, cuts, width);
        const std::string context = std::to_string(round);
        for (const MapRow& row : picture.rows) {
            ASSERT_LE(row.text.size(), width) << context << ": " << row.text;
        }
        // Up to two more rows can stand below the ticks and numbers: the closing line of a circle
        // and the count of hidden labels.
        const std::string& molecule = picture
                                          .rows[picture.rows.size() - 3 - (circular ? 1 : 0) -
                                                (picture.hiddenLabels > 0 ? 1 : 0)]
                                          .text;
        ASSERT_EQ(molecule.size(), width) << context;
        // The first and last columns hold the brackets of a line or the 'o' of a circle, so only
        // the columns between them can carry marks.
        for (std::size_t c = 1; c + 1 < width; ++c)
            EXPECT_EQ(molecule[c] != '-', columns.count(c) == 1) << context << " column " << c;
        std::uint64_t total = 0;
        // The sum reaches the full length only when the default options keep every fragment. There
        // are at most 80 here, from 79 cuts on a line.
        for (const MapFragment& f : picture.fragments) total += f.length;
        EXPECT_EQ(total, length) << context;
        std::size_t ends = positions.size();
        // Each inner cut position of a line adds a fragment to the first one, but cuts at 0 and at
        // length split nothing. Positions 0, 20 and 50 on 50 bases give 3 + 1 - 1 - 1 = 2. A
        // circle has one fragment for each position, and still one, the whole of it, when uncut.
        if (!circular)
            ends = ends + 1 - positions.count(0) - positions.count(length);
        else if (ends == 0)
            ends = 1;
        EXPECT_EQ(picture.fragmentCount, ends) << context;
    }
}

// Bad arguments raise std::invalid_argument. A refused cut leaves the builder usable: the line
// below still accepts 50 after two refusals.
TEST(Layout, RefusesWhatItCannotDraw) {
    EXPECT_THROW(MapLayoutBuilder(100, false, {}, 9), std::invalid_argument);
    MapLayoutBuilder linear(100, false, {{"A"}}, 40);
    // Position 100 would be the last one allowed on 100 bases, and with one enzyme the only valid
    // index is 0.
    EXPECT_THROW(linear.AddCut(101, 0), std::invalid_argument);
    EXPECT_THROW(linear.AddCut(5, 1), std::invalid_argument);
    linear.AddCut(50, 0);
    EXPECT_THROW(linear.AddCut(49, 0), std::invalid_argument);
    MapLayoutBuilder circular(100, true, {{"A"}}, 40);
    // The place before base 1 of a circle is the place after its last base, so it must be given as
    // 100 and not as 0.
    EXPECT_THROW(circular.AddCut(0, 0), std::invalid_argument);
    // Round once from the first cut, and no further.
    circular.AddCut(30, 0);
    // Going from 90 to 10 is the one permitted pass over the origin. After it, 5 steps backwards
    // and 31 lies beyond the first cut at 30, so both are refused.
    circular.AddCut(90, 0);
    circular.AddCut(10, 0);
    EXPECT_THROW(circular.AddCut(5, 0), std::invalid_argument);
    EXPECT_THROW(circular.AddCut(31, 0), std::invalid_argument);
}

// Column 0 and the last column belong to the ends of the drawing, so at width 40 positions spread
// over columns 1 to 38. One column covers about 26 bases of 1000, which is why 999 and 1000 share
// the last.
TEST(Layout, ColumnsSpanTheMolecule) {
    EXPECT_EQ(MapColumn(0, 1000, 40), 1u);
    EXPECT_EQ(MapColumn(1000, 1000, 40), 38u);
    EXPECT_EQ(MapColumn(999, 1000, 40), 38u);
    // A record of a terabase still scales without overflow.
    EXPECT_EQ(MapColumn(500000000000ULL, 1000000000000ULL, 200), 100u);
}

}  // namespace
}  // namespace kq::restriction
