#pragma once
// Where an enzyme's hits cut a record, and what ends the cuts leave.
//
// Positions of cuts are counts of top-strand bases left of the cut: a cut
// at 10 lies between bases 10 and 11 (1-based), which is also its 0-based
// coordinate. In a linear record of length L a cut counts when its top
// strand cut lies inside the record (1 to L-1, as Biopython's Restriction
// keeps them); in a circular one every cut counts, each strand's position
// taken round to 1..L (a cut at the origin is at L).

#include <array>
#include <cstdint>
#include <string>

#include "restriction/enzyme.h"
#include "restriction/site_scanner.h"

namespace kq::restriction {

struct Cut {
    std::int64_t top = 0;
    std::int64_t bottom = 0;
    friend bool operator==(const Cut&, const Cut&) = default;
};

struct HitCuts {
    int count = 0;  // 0 to 2
    std::array<Cut, 2> cuts{};
};

// The cuts of a hit of `enzyme` in a record of `length` bases, left to right
// by their top-strand positions before any round on a circle, those that do
// not count left out. Enzymes with no known cut give none.
HitCuts CutsOfHit(const Enzyme& enzyme, std::uint64_t siteLength, const SiteHit& hit,
                  std::uint64_t length, bool circular);

// The cut positions before the round to 1..L: where the cut lies relative to
// the record's first base, possibly outside the record.
Cut RawCut(CutPair pair, std::uint64_t siteLength, const SiteHit& hit);

}  // namespace kq::restriction
