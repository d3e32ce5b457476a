#pragma once
// The restriction map of one record, laid out as rows of text: where the
// cuts fall along the molecule, which enzymes cut once, and the fragments
// of all the enzymes cut together. No I/O: `kq map`, the front end's map
// window and the SVG writer call the same functions.
//
// Picture, top to bottom, every row at most `width` characters:
//
//                     EcoRI 21226          label rows: name and cut position,
//        HindIII 23130 |                   each over a leader down to its mark
//        |             |
//   [----|-------------*-------#-------]  the molecule: '|' one cut, '#' several
//    |    '    |    '    |    '    |     cuts in one column, '*' a unique cutter;
//    1         10000     20000     30000  '[' ']' the ends of a linear molecule,
//                                          'o' 'o' the origin of a circular one,
//                                          closed by a row "`---...---'" below
//
// Scale: the columns 1 to width-2 hold the molecule; a cut after base p
// (coordinate p, 0..length) is at column 1 + p * (width-2) / length (the last
// coordinate in the last column), base b at the column of coordinate b-1.
// Ticks stand at round positions (1, 2 or 5 times a power of ten) far enough
// apart for their numbers; the first base and the length are always numbered.
//
// Labels: each column with cuts gets one block of label lines: one line
// "Name position" per cut of a unique cutter (an enzyme that cuts the record
// once), then one line per other cut when there are at most two of them,
// else one line "N cuts" (or "Name N cuts" when one enzyme makes them all).
// Each block goes into the lowest rows where its text overlaps no leader
// and no other text (one blank between) and its leader crosses no text. Six
// orders are tried: from the right, from the left and from both ends to the
// middle, each with the unique cutters' blocks placed before the others and
// with all blocks in one run; the one that leaves out the fewest unique
// cutters' blocks, then the fewest blocks wins, then one with the unique
// cutters first, then the one that takes the fewest rows.
// A block that finds no place within `maxLabelRows` is left out and counted
// (its mark stays), and a row "(N labels not shown)" (shorter on a narrow
// map) follows the ruler.
//
// Fragments: between neighbouring cut positions (several cuts at one
// position make one end), from the first base to the first cut and from
// the last cut to the end of a linear molecule, and across the origin of a
// circular one; the table keeps `maxFragments` of them, the first by
// position or the longest, and counts the rest.
//
// Memory is bounded by the width and the number of enzymes: the builder
// keeps per column a count, its first four cuts and two of its enzymes, per
// enzyme a count and a cut, and at most `maxFragments` fragments, so a
// record of a gigabyte with millions of cuts is laid out in a few
// kilobytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kq::restriction {

// An enzyme of the map, known by its index.
struct MapEnzyme {
    std::string name;
};

inline constexpr int kNoEnzyme = -1;

// One cut: it falls after base `position`, between bases position and
// position+1 (linear: 0 to the length; circular: 1 to the length, the
// length being the origin).
struct MapCut {
    std::uint64_t position = 0;
    int enzyme = 0;  // index into the enzymes
};

struct MapOptions {
    std::size_t maxLabelRows = 16;
    std::size_t maxFragments = 500;  // rows of the fragment table kept
    bool fragmentsByLength = false;  // longest first instead of by position
};

// A row of text with, for each of its characters, the index of the enzyme
// it belongs to (kNoEnzyme for rulers, blanks and mixed columns), so a
// writer can colour marks and labels. Trailing blanks are trimmed.
struct MapRow {
    std::string text;
    std::vector<int> enzyme;
};

// A fragment: bases start..end (1-based, inclusive; on a circular molecule
// the one across the origin has start > end), its length, and the enzyme
// whose cut makes each end (kNoEnzyme: an end of a linear molecule, or an
// uncut circle).
struct MapFragment {
    std::uint64_t start = 0, end = 0, length = 0;
    int left = kNoEnzyme, right = kNoEnzyme;
    bool operator==(const MapFragment&) const = default;
};

struct MapPicture {
    std::uint64_t length = 0;
    bool circular = false;
    std::vector<MapRow> rows;            // the drawing
    std::vector<std::string> table;      // the fragment table, heading included
    std::vector<MapFragment> fragments;  // the kept fragments, in table order
    std::uint64_t fragmentCount = 0;     // all fragments, kept or not
    std::uint64_t cutCount = 0;          // every cut added
    std::size_t hiddenLabels = 0;        // label blocks left out
    std::vector<bool> unique;            // per enzyme: it cuts the record once
};

// Lays out a map as cuts arrive in order of position (cuts at one position
// by enzyme index: the first one makes the fragments' end); on a circular
// molecule the order may start at any position and go round once (positions
// rise, fall back once, and rise again up to the first cut's position at
// most, the cuts of one position kept together).
class MapLayoutBuilder {
  public:
    // Throws std::invalid_argument for a width below 10.
    MapLayoutBuilder(std::uint64_t length, bool circular, std::vector<MapEnzyme> enzymes,
                     std::size_t width, MapOptions options = {});

    // Throws std::invalid_argument for a position out of range, one out of
    // the order above, or an enzyme index out of range.
    void AddCut(std::uint64_t position, int enzyme);

    MapPicture Finish() const;

    // The marks of the cuts added so far, by position: each cut of a unique
    // cutter on its own, and per column one mark for the other cuts at the
    // first of them, with their number and their enzyme (kNoEnzyme when
    // several make them).
    struct Mark {
        std::uint64_t position = 0;
        int enzyme = kNoEnzyme;
        std::uint64_t count = 0;
        bool unique = false;
    };
    std::vector<Mark> Marks() const;

    const std::vector<MapEnzyme>& Enzymes() const { return enzymes_; }
    std::uint64_t Length() const { return length_; }
    bool Circular() const { return circular_; }
    std::size_t Width() const { return width_; }

  private:
    struct Column {
        std::uint64_t count = 0;
        int shownCount = 0;
        MapCut shown[4];                          // the first cuts by position
        int enzymes[2] = {kNoEnzyme, kNoEnzyme};  // the first two enzymes seen
        bool moreEnzymes = false;                 // and there were others
    };
    struct Tally {
        std::uint64_t count = 0;
        std::uint64_t position = 0;  // a cut of the enzyme
    };
    void AddFragment(const MapFragment& fragment);

    std::uint64_t length_;
    bool circular_;
    std::vector<MapEnzyme> enzymes_;
    std::size_t width_;
    MapOptions options_;
    std::vector<Column> columns_;
    std::vector<Tally> tallies_;
    std::vector<MapFragment> fragments_;  // a heap: its front is the one to drop first
    std::uint64_t fragmentCount_ = 0;
    std::uint64_t cutCount_ = 0;
    std::uint64_t positions_ = 0;  // distinct cut positions
    bool wrapped_ = false;         // a circular stream fell back once
    MapCut firstCut_, lastCut_;
};

// The map as it is shown for one record: the line "NAME: LENGTH bp,
// linear|circular, N cut(s)", the drawing, a blank line and the fragment
// table.
std::vector<MapRow> MapLines(const std::string& name, const MapPicture& picture);

// The column of coordinate `coordinate` (0..length) at `width`.
std::size_t MapColumn(std::uint64_t coordinate, std::uint64_t length, std::size_t width);

// The whole map of cuts in any order.
MapPicture LayoutMap(std::uint64_t length, bool circular, const std::vector<MapEnzyme>& enzymes,
                     std::vector<MapCut> cuts, std::size_t width, const MapOptions& options = {});

}  // namespace kq::restriction
