#pragma once
// The fragments of a record cut by one or several enzymes together.

#include <cstdint>
#include <string>
#include <vector>

#include "restriction/cuts.h"

namespace kq::restriction {

// One cut of the digest: where (as in cuts.h, top inside 1..L-1 for a
// linear record, 1..L for a circular one), which enzyme, and the top-strand
// letters between its two strands' cuts (the overhang; empty when blunt).
struct DigestCut {
    Cut cut;
    std::uint32_t enzyme = 0;
    std::string overhang;
    EndType end = EndType::Blunt;
};

// A fragment: top-strand bases start+1 .. start+length (0-based start;
// start + length may pass the record's end in a circular record: the
// fragment across the origin). `left`, `right`: indexes into the digest's
// cuts; -1 at an end of a linear record.
struct Fragment {
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    std::int64_t left = -1;
    std::int64_t right = -1;
};

struct Digest {
    // The cuts in top-strand order, one per position: where several enzymes
    // or sites cut at the same top position the first (by enzyme) is kept,
    // the others listed in `alsoAt`.
    std::vector<DigestCut> cuts;
    std::vector<std::vector<std::uint32_t>> alsoAt;
    std::vector<Fragment> fragments;
};

enum class FragmentOrder { Position, Length };

// The fragments when every cut is made. A linear record gives one fragment
// more than it has cut positions, a circular one as many (one fragment,
// the whole circle opened, for a single cut; the uncut circle when there
// is none). By length: longest first, ties by position.
Digest DigestRecord(std::uint64_t length, bool circular, std::vector<DigestCut> cuts,
                    FragmentOrder order = FragmentOrder::Position);

}  // namespace kq::restriction
