/*
 * Turns a record's cuts, given one at a time, into a text map: label rows above a molecule line,
 * ticks with numbers, and a fragment table. AddCut folds each cut into tallies per column and per
 * enzyme and closes the fragment before it, so the builder's memory depends on the width, the
 * enzymes and the fragment limit, not on the number of cuts. Finish draws from those tallies,
 * trying several placements on a LabelGrid and keeping the best. Cuts must come by position, with
 * one turn past the origin if circular; LayoutMap sorts a ready list and runs all the steps.
 */
#include "restriction/map/map_layout.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace kq::restriction {
namespace {

// The constructor checks this before MapColumn is first used, whose width - 2 would wrap round
// below 2 and leave no column at 2.
constexpr std::size_t kMinWidth = 10;

// Zero counts as one digit because the count starts at 1; 1000 is divided three times and gives 4.
std::size_t Digits(std::uint64_t n) {
    std::size_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// Longest first; among equals, by position.
bool LongerFirst(const MapFragment& a, const MapFragment& b) {
    if (a.length != b.length)
        return a.length > b.length;
    return a.start < b.start;
}

// The cells of the label rows while blocks are placed.
class LabelGrid {
  public:
    // Text and leaders are told apart because text needs free cells and a blank beside other text,
    // while it may stand right next to a leader.
    enum Kind : char { kFree, kText, kLeader };

    // Row 0 is the lowest row, the one just above the molecule. The three arrays run in parallel,
    // all indexed by row * width + x.
    LabelGrid(std::size_t rows, std::size_t width)
        : rows_(rows),
          width_(width),
          kind_(rows * width, kFree),
          text_(rows * width, ' '),
          enzyme_(rows * width, kNoEnzyme) {}

    struct Line {
        std::string text;
        int enzyme;
    };

    // Places the lines of one column's block, bottom line first, in the
    // lowest rows that take them; false when none within the rows.
    // `rightFirst`: text to the right of the leader is tried in every row
    // before text to its left (and the other way round).
    bool Place(std::size_t column, const std::vector<Line>& lines, int leaderEnzyme,
               bool rightFirst) {
        // Nothing is written until a row is found that takes the whole block, so a false return
        // leaves the grid as it was.
        const std::size_t height = lines.size();
        if (height > rows_)
            return false;
        // True starts the text at the leader's column and lets it run right; false ends it there,
        // so that it runs left.
        for (bool leftAnchored : {rightFirst, !rightFirst}) {
            for (std::size_t row = 0; row + height <= rows_; ++row) {
                if (!LeaderFits(column, row))
                    break;  // higher rows need the same leader cells and more
                // The starts found while testing are used again for drawing, so the cells written
                // are exactly the cells tested.
                std::vector<std::size_t> starts;
                bool fits = true;
                for (std::size_t i = 0; i < height && fits; ++i) {
                    const std::size_t start = Start(column, lines[i].text.size(), leftAnchored);
                    fits = TextFits(row + i, start, Clip(lines[i].text.size()));
                    starts.push_back(start);
                }
                if (!fits)
                    continue;
                // The leader fills the rows below the block, and the bottom line of text stands
                // right on top of it. A block in row 0 gets no leader and sits directly on its
                // mark.
                for (std::size_t r = 0; r < row; ++r) Set(r, column, kLeader, '|', leaderEnzyme);
                for (std::size_t i = 0; i < height; ++i) {
                    const std::size_t n = Clip(lines[i].text.size());
                    for (std::size_t k = 0; k < n; ++k)
                        Set(row + i, starts[i] + k, kText, lines[i].text[k], lines[i].enzyme);
                }
                // Rows hands out only the rows below this height, and Finish compares it to choose
                // between placements that hide equally many labels.
                used_ = std::max(used_, row + height);
                return true;
            }
        }
        return false;
    }

    std::size_t Used() const { return used_; }

    // The used rows, top first.
    std::vector<MapRow> Rows() const {
        std::vector<MapRow> rows;
        // The test comes before the decrement, so the unsigned index ends cleanly at row 0, and an
        // unused grid gives no rows.
        for (std::size_t r = used_; r-- > 0;) {
            MapRow row;
            row.text.assign(text_.begin() + static_cast<std::ptrdiff_t>(r * width_),
                            text_.begin() + static_cast<std::ptrdiff_t>((r + 1) * width_));
            row.enzyme.assign(enzyme_.begin() + static_cast<std::ptrdiff_t>(r * width_),
                              enzyme_.begin() + static_cast<std::ptrdiff_t>((r + 1) * width_));
            rows.push_back(std::move(row));
        }
        return rows;
    }

  private:
    // Longer text loses its end. This also keeps width_ - n in Start from wrapping below zero.
    std::size_t Clip(std::size_t n) const { return std::min(n, width_); }

    // Text that would run over an edge is moved inward and still covers `column`. With width 40
    // and 9 characters, column 38 left-anchored starts at min(38, 31) = 31 and fills 31 to 39;
    // column 3 right-anchored starts at 0 and fills 0 to 8.
    std::size_t Start(std::size_t column, std::size_t n, bool leftAnchored) const {
        n = Clip(n);
        if (leftAnchored)
            return std::min(column, width_ - n);
        return column + 1 >= n ? column + 1 - n : 0;
    }

    Kind At(std::size_t row, std::size_t x) const { return Kind(kind_[row * width_ + x]); }

    void Set(std::size_t row, std::size_t x, Kind kind, char c, int enzyme) {
        kind_[row * width_ + x] = kind;
        text_[row * width_ + x] = c;
        enzyme_[row * width_ + x] = enzyme;
    }

    // The text falls on free cells, one blank away from other text.
    bool TextFits(std::size_t row, std::size_t start, std::size_t n) const {
        // A leader's cell is not free either, so a later label cannot break the line of an earlier
        // one.
        for (std::size_t x = start; x < start + n; ++x)
            if (At(row, x) != kFree)
                return false;
        if (start > 0 && At(row, start - 1) == kText)
            return false;
        return start + n >= width_ || At(row, start + n) != kText;
    }

    // The leader's cells below `row` hold no text.
    bool LeaderFits(std::size_t column, std::size_t row) const {
        // Other leaders need no test here: Finish makes one block per column, so no second leader
        // can stand in this one.
        for (std::size_t r = 0; r < row; ++r)
            if (At(r, column) == kText)
                return false;
        return true;
    }

    std::size_t rows_, width_, used_ = 0;
    std::vector<char> kind_;
    std::string text_;
    std::vector<int> enzyme_;
};

MapRow Trimmed(MapRow row) {
    // A row of blanks gives npos and becomes empty. Text and enzyme are cut to the same length,
    // since they are read cell by cell together.
    std::size_t n = row.text.find_last_not_of(' ');
    n = n == std::string::npos ? 0 : n + 1;
    row.text.resize(n);
    row.enzyme.resize(n);
    return row;
}

// The enzyme list is sized before the text is moved away, as the size of a moved-from string
// cannot be relied on.
MapRow Plain(std::string text) {
    MapRow row;
    row.enzyme.assign(text.size(), kNoEnzyme);
    row.text = std::move(text);
    return row;
}

std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string LeftAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

// Results lie in 1..width-2, leaving the first and last columns for the molecule's ends, and never
// fall as the coordinate grows. With length 1000 and width 12 the span is 10: coordinate 250 gives
// 2500 / 1000 = 2, so column 3, while 1000 gives 10, held to 9, so column 10.
std::size_t MapColumn(std::uint64_t coordinate, std::uint64_t length, std::size_t width) {
    const std::uint64_t span = width - 2;
    if (length == 0)
        return 1;
    coordinate = std::min(coordinate, length);
    // coordinate * span / length without overflow for any length below 2^64 / span.
    const std::uint64_t scaled =
        (coordinate / length) * span + ((coordinate % length) * span) / length;
    return 1 + static_cast<std::size_t>(std::min(scaled, span - 1));
}

MapLayoutBuilder::MapLayoutBuilder(std::uint64_t length, bool circular,
                                   std::vector<MapEnzyme> enzymes, std::size_t width,
                                   MapOptions options)
    : length_(length),
      circular_(circular),
      enzymes_(std::move(enzymes)),
      width_(width),
      options_(options) {
    if (width_ < kMinWidth)
        throw std::invalid_argument("map width below " + std::to_string(kMinWidth));
    // Indexed by MapColumn's result, so the first and last entries stay empty.
    columns_.resize(width_);
    tallies_.resize(enzymes_.size());
}

// A position is the number of bases left of the cut: position 5 cuts between bases 5 and 6. The
// same position may come again, for the same enzyme or another; each such cut is counted, but only
// the first one there ends a fragment.
void MapLayoutBuilder::AddCut(std::uint64_t position, int enzyme) {
    if (enzyme < 0 || static_cast<std::size_t>(enzyme) >= enzymes_.size())
        throw std::invalid_argument("cut of an unknown enzyme");
    // On a circular record the origin is written as length_, so 0 would be a second name for the
    // same place. On a linear one 0 is allowed and makes no fragment.
    if (position > length_ || (circular_ && position == 0))
        throw std::invalid_argument("cut beyond the record: " + std::to_string(position));
    // One step back is the turn past the origin. On a circular record of 1000 the order 300, 900,
    // 100, 200 is accepted: 100 sets wrapped_, and from then on nothing may lie beyond the first
    // cut, so 400 would be refused.
    if (cutCount_ > 0 && position < lastCut_.position) {
        if (!circular_ || wrapped_)
            throw std::invalid_argument("cuts out of order at " + std::to_string(position));
        wrapped_ = true;
    }
    if (wrapped_ && position > firstCut_.position)
        throw std::invalid_argument("cuts out of order at " + std::to_string(position));

    Tally& tally = tallies_[static_cast<std::size_t>(enzyme)];
    ++tally.count;
    // Overwritten by each cut, so it is read only where count is 1 and it is the enzyme's sole
    // position.
    tally.position = position;

    Column& column = columns_[MapColumn(position, length_, width_)];
    ++column.count;
    // Keep the first cuts by position (a circular stream may come round).
    const MapCut cut{position, enzyme};
    // One step of an insertion sort by position, then enzyme, walking back from the end past the
    // cuts that belong after the new one.
    int at = column.shownCount;
    while (at > 0 &&
           (column.shown[at - 1].position > position ||
            (column.shown[at - 1].position == position && column.shown[at - 1].enzyme > enzyme)))
        --at;
    if (at < 4) {
        // When all four places are taken the shift starts at index 3 and overwrites the last cut
        // kept; a cut that sorts behind all four is not stored, only counted.
        for (int i = std::min(column.shownCount, 3); i > at; --i)
            column.shown[i] = column.shown[i - 1];
        column.shown[at] = cut;
        column.shownCount = std::min(column.shownCount + 1, 4);
    }
    // The first two different enzymes are kept by index, and a third only sets the flag. That is
    // enough for Finish and Marks to tell whether one enzyme makes all of a column's remaining
    // cuts.
    if (column.enzymes[0] == kNoEnzyme)
        column.enzymes[0] = enzyme;
    else if (column.enzymes[0] != enzyme && column.enzymes[1] == kNoEnzyme)
        column.enzymes[1] = enzyme;
    else if (column.enzymes[0] != enzyme && column.enzymes[1] != enzyme)
        column.moreEnzymes = true;

    // Fragments: a cut at the same place as the one before it (another
    // enzyme or the other strand) makes no new end.
    if (cutCount_ == 0) {
        // Kept for the end of the pass: it bounds the positions allowed after the turn, and on a
        // circular record the last fragment closes on it.
        firstCut_ = cut;
        positions_ = 1;
        if (!circular_ && position > 0)
            AddFragment({1, position, position, kNoEnzyme, enzyme});
    } else if (position != lastCut_.position) {
        ++positions_;
        // A fragment begins with the base after the previous cut. After a cut at length_ that is
        // base 1, since the circle goes on there.
        const std::uint64_t start = lastCut_.position == length_ ? 1 : lastCut_.position + 1;
        // The second form is for the turn past the origin: with length 1000, a cut at 900 followed
        // by one at 100 gives 1000 - 900 + 100 = 200 bases, running from 901 to 100.
        const std::uint64_t size = position > lastCut_.position
                                       ? position - lastCut_.position
                                       : length_ - lastCut_.position + position;
        AddFragment({start, position, size, lastCut_.enzyme, enzyme});
    }
    // Where several enzymes cut at one place the first one given stays, so the fragments on both
    // sides name the same enzyme there.
    if (cutCount_ == 0 || position != lastCut_.position)
        lastCut_ = cut;
    ++cutCount_;
}

void MapLayoutBuilder::AddFragment(const MapFragment& fragment) {
    // Counted before the limit applies, so the table can give the full number and say how many are
    // left out.
    ++fragmentCount_;
    if (options_.maxFragments == 0)
        return;
    // The fragments to keep, whatever order they come in: a heap whose front
    // is the one to drop first.
    const auto before = [this](const MapFragment& a, const MapFragment& b) {
        return options_.fragmentsByLength ? LongerFirst(a, b) : a.start < b.start;
    };
    // The standard heap keeps the element that sorts last under `before` at its front, so one
    // comparison decides whether a new fragment displaces it. With a limit of 3 and lengths 50,
    // 20, 40 held, a fragment of 30 pushes out the 20.
    if (fragments_.size() < options_.maxFragments) {
        fragments_.push_back(fragment);
        std::push_heap(fragments_.begin(), fragments_.end(), before);
    } else if (before(fragment, fragments_.front())) {
        std::pop_heap(fragments_.begin(), fragments_.end(), before);
        fragments_.back() = fragment;
        std::push_heap(fragments_.begin(), fragments_.end(), before);
    }
}

MapPicture MapLayoutBuilder::Finish() const {
    MapLayoutBuilder done = *this;  // the closing fragment is added to a copy
    if (length_ > 0) {
        // Without cuts the whole record is one fragment with no enzyme at either end, linear or
        // circular.
        if (cutCount_ == 0) {
            done.AddFragment({1, length_, length_, kNoEnzyme, kNoEnzyme});
        } else if (circular_) {
            const std::uint64_t start = lastCut_.position == length_ ? 1 : lastCut_.position + 1;
            // A circle cut at one place opens into one piece of full length: length 1000 cut at
            // 300 gives 301 to 300 with 1000 bases. The difference of the two positions would give
            // 0 here.
            if (positions_ == 1)
                done.AddFragment(
                    {start, firstCut_.position, length_, lastCut_.enzyme, firstCut_.enzyme});
            else if (lastCut_.position != firstCut_.position)
                done.AddFragment({start, firstCut_.position,
                                  firstCut_.position > lastCut_.position
                                      ? firstCut_.position - lastCut_.position
                                      : length_ - lastCut_.position + firstCut_.position,
                                  lastCut_.enzyme, firstCut_.enzyme});
        } else if (lastCut_.position < length_) {
            // A linear cut at length_ leaves no bases after it, hence the test above.
            done.AddFragment({lastCut_.position + 1, length_, length_ - lastCut_.position,
                              lastCut_.enzyme, kNoEnzyme});
        }
    }

    MapPicture picture;
    picture.length = length_;
    picture.circular = circular_;
    picture.cutCount = cutCount_;
    for (const Tally& tally : tallies_) picture.unique.push_back(tally.count == 1);
    picture.fragmentCount = done.fragmentCount_;
    picture.fragments = done.fragments_;
    // The fragments are stored in heap order, so they must be sorted before they are listed.
    std::sort(picture.fragments.begin(), picture.fragments.end(),
              [this](const MapFragment& a, const MapFragment& b) {
                  return options_.fragmentsByLength ? LongerFirst(a, b) : a.start < b.start;
              });

    const std::size_t w = width_;
    auto name = [this](int enzyme) { return enzymes_[static_cast<std::size_t>(enzyme)].name; };

    // Label blocks, one per column with cuts.
    struct Block {
        std::size_t column;
        std::vector<LabelGrid::Line> lines;
        int leaderEnzyme;
        bool unique;
    };
    std::vector<Block> blocks;
    std::vector<int> markEnzyme(w, kNoEnzyme);
    std::vector<char> mark(w, 0);
    auto unique = [this](int enzyme) {
        return tallies_[static_cast<std::size_t>(enzyme)].count == 1;
    };
    std::vector<MapCut> uniqueCuts;
    for (std::size_t e = 0; e < tallies_.size(); ++e)
        if (tallies_[e].count == 1)
            uniqueCuts.push_back({tallies_[e].position, static_cast<int>(e)});
    // Columns never go down as positions rise, so this order lets the index `u` below move through
    // the list once, in step with the columns.
    std::sort(uniqueCuts.begin(), uniqueCuts.end(),
              [](const MapCut& a, const MapCut& b) { return a.position < b.position; });
    auto label = [&](const MapCut& cut) {
        return LabelGrid::Line{name(cut.enzyme) + " " + std::to_string(cut.position), cut.enzyme};
    };
    std::size_t u = 0;
    for (std::size_t c = 0; c < w; ++c) {
        const Column& column = columns_[c];
        if (column.count == 0)
            continue;
        Block block{c, {}, kNoEnzyme, false};
        // A unique cut was also counted in its own column, so skipping empty columns never passes
        // one over and `u` cannot get stuck.
        for (; u < uniqueCuts.size() && MapColumn(uniqueCuts[u].position, length_, w) == c; ++u)
            block.lines.push_back(label(uniqueCuts[u]));
        block.unique = !block.lines.empty();
        // The column's other cuts: each when they are at most two and known,
        // else their number, with the enzyme's name when one makes them all.
        const std::uint64_t others = column.count - block.lines.size();
        std::vector<MapCut> shown;
        // Unique cutters already have their lines. They may also fill some of the four places
        // kept, which is why the size of `shown` is checked before labels are taken from it.
        for (int i = 0; i < column.shownCount; ++i)
            if (!unique(column.shown[i].enzyme))
                shown.push_back(column.shown[i]);
        if (others > 0 && others <= 2 && shown.size() >= others) {
            for (std::size_t i = 0; i < others; ++i) block.lines.push_back(label(shown[i]));
        } else if (others > 0) {
            int only = kNoEnzyme;
            int kinds = 0;
            // Unique cutters are left out, as `others` does not include them. A column with one
            // unique cut and five of a single other enzyme gets that enzyme's name and "5 cuts".
            for (int e : column.enzymes)
                if (e != kNoEnzyme && !unique(e)) {
                    only = e;
                    ++kinds;
                }
            const std::string count = std::to_string(others) + " cuts";
            if (kinds == 1 && !column.moreEnzymes)
                block.lines.push_back({name(only) + " " + count, only});
            else
                block.lines.push_back({count, kNoEnzyme});
        }
        // The leader carries an enzyme only if all lines share it. There is at least one line
        // here, because a column with cuts has unique ones, others or both.
        block.leaderEnzyme = block.lines[0].enzyme;
        for (const LabelGrid::Line& line : block.lines)
            if (line.enzyme != block.leaderEnzyme)
                block.leaderEnzyme = kNoEnzyme;
        // '*' marks a column with a unique cutter, '|' a single cut of an enzyme that cuts
        // elsewhere too, '#' several cuts. Unique lines were added first, so lines[0] is a unique
        // cutter whenever the block is.
        mark[c] = block.unique ? '*' : (column.count == 1 ? '|' : '#');
        markEnzyme[c] = block.unique ? block.lines[0].enzyme : block.leaderEnzyme;
        blocks.push_back(std::move(block));
    }

    // Three orders, each with the unique cutters' blocks first and with all
    // blocks in one run; the one that leaves out the fewest unique cutters,
    // then the fewest labels wins, then one with unique cutters first, then
    // the one that uses the fewest rows (the first one of equals). From the
    // right, text goes right of its leader, so a label never covers the
    // leader columns of marks still to come; from the left, the mirror
    // image; from both ends toward the middle, a cluster of marks in the
    // middle grows half as high. Unique cutters first keeps them in the
    // lowest rows, but their labels may cover the columns of other marks
    // whose labels then find no place.
    enum class Order { kFromRight, kFromLeft, kToMiddle };
    std::optional<LabelGrid> best;
    std::size_t bestUniqueHidden = 0;
    bool bestUniqueFirst = true;
    for (bool uniqueFirst : {true, false}) {
        for (Order order : {Order::kFromRight, Order::kFromLeft, Order::kToMiddle}) {
            // Each of the six attempts starts on an empty grid, as placing depends on what is
            // already there.
            LabelGrid grid(options_.maxLabelRows, w);
            std::size_t hidden = 0, uniqueHidden = 0;
            auto place = [&](const Block& block, bool rightFirst) {
                if (!grid.Place(block.column, block.lines, block.leaderEnzyme, rightFirst)) {
                    // A block is placed whole or not at all, so it counts once however many lines
                    // it has.
                    ++hidden;
                    uniqueHidden += block.unique ? 1 : 0;
                }
            };
            for (int group : {1, 0}) {
                // group 1: unique cutters (all blocks when not first), 0: the others
                auto inGroup = [&](const Block& block) {
                    // In the single run group 1 takes all blocks and group 0 finds none.
                    return uniqueFirst ? block.unique == (group == 1) : group == 1;
                };
                // The middle order uses both loops: the right half from the right edge inward,
                // then the left half from the left edge inward. The other two orders use one loop
                // for all columns.
                if (order != Order::kFromLeft)
                    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
                        if (inGroup(*it) && (order == Order::kFromRight || it->column >= w / 2))
                            place(*it, true);
                if (order != Order::kFromRight)
                    for (const Block& block : blocks)
                        if (inGroup(block) && (order == Order::kFromLeft || block.column < w / 2))
                            place(block, false);
            }
            // Unique cutters first wins over one run whenever it leaves out
            // no more labels.
            const bool better =
                !best || uniqueHidden < bestUniqueHidden ||
                (uniqueHidden == bestUniqueHidden &&
                 (hidden < picture.hiddenLabels ||
                  (hidden == picture.hiddenLabels &&
                   (uniqueFirst == bestUniqueFirst ? grid.Used() < best->Used() : uniqueFirst))));
            // The first attempt always gets here since `best` is still empty, so `best` can be
            // read after the loops even when there are no blocks.
            if (better) {
                best = std::move(grid);
                picture.hiddenLabels = hidden;
                bestUniqueHidden = uniqueHidden;
                bestUniqueFirst = uniqueFirst;
            }
        }
    }
    LabelGrid& grid = *best;
    for (MapRow& row : grid.Rows()) picture.rows.push_back(Trimmed(std::move(row)));

    // The molecule with its marks.
    MapRow molecule = Plain(std::string(w, '-'));
    molecule.text[0] = circular_ ? 'o' : '[';
    molecule.text[w - 1] = circular_ ? 'o' : ']';
    // MapColumn never returns the first or last column, so marks do not overwrite the end
    // characters.
    for (std::size_t c = 0; c < w; ++c) {
        if (mark[c]) {
            molecule.text[c] = mark[c];
            molecule.enzyme[c] = markEnzyme[c];
        }
    }
    picture.rows.push_back(std::move(molecule));

    // Ticks and their numbers.
    MapRow ticks = Plain(std::string(w, ' '));
    MapRow numbers = Plain(std::string(w, ' '));
    if (length_ > 0) {
        const std::uint64_t span = w - 2;
        const std::uint64_t room = Digits(length_) + 1;  // a number and a blank
        std::uint64_t step = 1, minor = 0;
        for (std::uint64_t power = 1;; power *= 10) {
            bool found = false;
            for (std::uint64_t mantissa : {1, 2, 5}) {
                step = mantissa * power;
                // Takes the smallest step of 1, 2 or 5 times a power of ten whose ticks stand at
                // least `room` columns apart. For length 1000 and width 80, room is 5 and span 78:
                // 50 * 78 = 3900 is below 5000, while 100 * 78 = 7800 is enough, so step is 100. A
                // step reaching the length also ends the search.
                if (step * span >= room * length_ || step >= length_) {
                    // Half the step, or a fifth for a mantissa of 5: 100 gives 50, 500 gives 100.
                    // A step of 1 gives 0, and the test before the small ticks keeps that loop
                    // from running without advancing.
                    minor = mantissa == 5 ? power : step / 2;
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
        // Base b has b - 1 bases to its left, and MapColumn counts those, so base 1 falls in
        // column 1.
        auto baseColumn = [&](std::uint64_t base) { return MapColumn(base - 1, length_, w); };
        if (minor > 0 && minor * span >= 2 * length_)
            for (std::uint64_t b = minor; b <= length_; b += minor)
                ticks.text[baseColumn(b)] = '\'';
        struct Number {
            std::size_t start;
            std::string text;
        };
        std::vector<Number> placed{{baseColumn(1), "1"}};
        for (std::uint64_t b = step; b <= length_; b += step) {
            // Drawn after the small ticks, so it replaces them where both fall in one column.
            ticks.text[baseColumn(b)] = '|';
            const std::string text = std::to_string(b);
            const std::size_t start = baseColumn(b);
            // A number starts under its tick and is left out, though the tick stays, if it would
            // touch the one before it or run off the row. Base 1 is already placed and comes round
            // here only when step is 1.
            if (b != 1 && start >= placed.back().start + placed.back().text.size() + 1 &&
                start + text.size() <= w)
                placed.push_back({start, text});
        }
        ticks.text[baseColumn(1)] = '|';
        ticks.text[baseColumn(length_)] = '|';
        if (length_ > 1) {
            const std::string text = std::to_string(length_);
            // The length is set right-aligned so that its last digit stands under the last tick;
            // numbers in its way are removed, but never the leading 1.
            const std::size_t end = baseColumn(length_) + 1;
            const std::size_t start = end >= text.size() ? end - text.size() : 0;
            while (placed.size() > 1 && placed.back().start + placed.back().text.size() + 1 > start)
                placed.pop_back();
            if (placed.back().text == text)
                placed.pop_back();
            if (placed.empty() || placed.back().start + placed.back().text.size() + 1 <= start)
                placed.push_back({start, text});
        }
        // Each number fits inside the row, so replacing equal lengths leaves its width unchanged.
        for (const Number& number : placed)
            numbers.text.replace(number.start, number.text.size(), number.text);
    }
    picture.rows.push_back(Trimmed(std::move(ticks)));
    picture.rows.push_back(Trimmed(std::move(numbers)));
    // The lower side of the ring, as wide as the molecule line above it, whose ends are drawn as
    // 'o'.
    if (circular_)
        picture.rows.push_back(Plain("`" + std::string(w - 2, '-') + "'"));
    if (picture.hiddenLabels > 0) {
        // Shorter forms on a narrow map.
        const std::string n = std::to_string(picture.hiddenLabels);
        std::string note =
            "(" + n + " label" + (picture.hiddenLabels == 1 ? "" : "s") + " not shown)";
        // Each shorter form is taken only while the note is still too wide. At width 10, "(3
        // labels not shown)" has 20 characters and "(3 not shown)" 13, but "(3 hidden)" has
        // exactly 10.
        for (const std::string& shorter : {"(" + n + " not shown)", "(" + n + " hidden)"})
            if (note.size() > w)
                note = shorter;
        note.resize(std::min(note.size(), w));
        picture.rows.push_back(Plain(note));
    }

    // The fragment table.
    const std::size_t numberWidth = std::max<std::size_t>(Digits(length_), 6);
    const std::size_t indexWidth = std::max<std::size_t>(Digits(picture.fragmentCount), 1);
    std::size_t nameWidth = 5;
    // Only listed fragments widen the name column, so names in fragments that were dropped have no
    // effect.
    for (const MapFragment& f : picture.fragments)
        for (int e : {f.left, f.right})
            if (e != kNoEnzyme)
                nameWidth = std::max(nameWidth, name(e).size());
    // A dash stands for an end made by no enzyme: an end of a linear record, or either side of an
    // uncut one.
    auto end = [&](int e) { return e == kNoEnzyme ? std::string("-") : name(e); };
    picture.table.push_back("Fragments: " + std::to_string(picture.fragmentCount) +
                            (options_.fragmentsByLength ? ", longest first" : ""));
    auto line = [&](const std::string& index, const std::string& start, const std::string& stop,
                    const std::string& len, const std::string& left, const std::string& right) {
        std::string text = RightAligned(index, indexWidth) + "  " +
                           RightAligned(start, numberWidth) + "  " +
                           RightAligned(stop, numberWidth) + "  " + RightAligned(len, numberWidth) +
                           "  " + LeftAligned(left, nameWidth) + "  " + right;
        return text;
    };
    if (!picture.fragments.empty())
        picture.table.push_back(line("#", "start", "end", "length", "left", "right"));
    for (std::size_t i = 0; i < picture.fragments.size(); ++i) {
        const MapFragment& f = picture.fragments[i];
        picture.table.push_back(line(std::to_string(i + 1), std::to_string(f.start),
                                     std::to_string(f.end), std::to_string(f.length), end(f.left),
                                     end(f.right)));
    }
    if (picture.fragmentCount > picture.fragments.size())
        picture.table.push_back("(" +
                                std::to_string(picture.fragmentCount - picture.fragments.size()) +
                                " more not shown)");
    return picture;
}

// Gives each unique cutter a mark of its own and gathers a column's other cuts into one mark with
// their number. Like Finish it only reads the tallies, so it can be called between cuts.
std::vector<MapLayoutBuilder::Mark> MapLayoutBuilder::Marks() const {
    auto unique = [this](int e) { return tallies_[static_cast<std::size_t>(e)].count == 1; };
    std::vector<Mark> marks;
    for (std::size_t e = 0; e < tallies_.size(); ++e)
        if (tallies_[e].count == 1)
            marks.push_back({tallies_[e].position, static_cast<int>(e), 1, true});
    for (const Column& column : columns_) {
        std::uint64_t uniques = 0;
        const MapCut* first = nullptr;
        for (int i = 0; i < column.shownCount; ++i) {
            if (!unique(column.shown[i].enzyme) && first == nullptr)
                first = &column.shown[i];
        }
        // Marks for other cuts are added to this same list as the columns go by, so the `unique`
        // test is needed to count only the single cutters of this column.
        for (const Mark& mark : marks)
            if (mark.unique && MapColumn(mark.position, length_, width_) ==
                                   static_cast<std::size_t>(&column - columns_.data()))
                ++uniques;
        if (column.count == uniques)
            continue;
        int only = kNoEnzyme, kinds = 0;
        for (int e : column.enzymes)
            if (e != kNoEnzyme && !unique(e)) {
                only = e;
                ++kinds;
            }
        // If the four cuts kept are all of unique cutters, the first of them supplies the
        // position, which still lies in this column.
        const MapCut cut = first != nullptr ? *first : column.shown[0];
        marks.push_back({cut.position, kinds == 1 && !column.moreEnzymes ? only : kNoEnzyme,
                         column.count - uniques, false});
    }
    // At equal positions the unique cutter comes first.
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
        return a.position != b.position ? a.position < b.position : a.unique > b.unique;
    });
    return marks;
}

// The table's lines carry no enzyme, so only the picture's rows keep theirs.
std::vector<MapRow> MapLines(const std::string& name, const MapPicture& picture) {
    std::vector<MapRow> lines;
    lines.push_back(Plain(name + ": " + std::to_string(picture.length) + " bp, " +
                          (picture.circular ? "circular" : "linear") + ", " +
                          std::to_string(picture.cutCount) +
                          (picture.cutCount == 1 ? " cut" : " cuts")));
    lines.insert(lines.end(), picture.rows.begin(), picture.rows.end());
    lines.push_back(Plain(""));
    for (const std::string& line : picture.table) lines.push_back(Plain(line));
    return lines;
}

MapPicture LayoutMap(std::uint64_t length, bool circular, const std::vector<MapEnzyme>& enzymes,
                     std::vector<MapCut> cuts, std::size_t width, const MapOptions& options) {
    // Sorted by position the cuts never step back, so AddCut sees no turn past the origin and a
    // circular record is closed in Finish. Ordering ties by enzyme makes the lowest index name a
    // fragment end shared by several.
    std::sort(cuts.begin(), cuts.end(), [](const MapCut& a, const MapCut& b) {
        return a.position != b.position ? a.position < b.position : a.enzyme < b.enzyme;
    });
    MapLayoutBuilder builder(length, circular, enzymes, width, options);
    for (const MapCut& cut : cuts) builder.AddCut(cut.position, cut.enzyme);
    return builder.Finish();
}

}  // namespace kq::restriction
