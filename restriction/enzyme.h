#pragma once
// An enzyme: its recognition site and where it cuts.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kq::restriction {

// One double-strand cut, as counts of top-strand bases from the site's first
// base to the cut in each strand (negative: before the site). EcoRI,
// G^AATT_C, is {1, 5}; FokI, GGATG(9/13), is {14, 18}.
struct CutPair {
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const CutPair&, const CutPair&) = default;
};

// What a cut leaves: both strands cut at one place, or a single-stranded
// overhang on the 5' or the 3' ends.
enum class EndType { Blunt, FivePrime, ThreePrime };

// The end a cut pair leaves (bottom after top: 5' overhang).
inline EndType EndTypeOf(CutPair cut) {
    return cut.top == cut.bottom ? EndType::Blunt
                                 : (cut.top < cut.bottom ? EndType::FivePrime : EndType::ThreePrime);
}

// "blunt", "5'", "3'".
std::string_view EndTypeName(EndType type);

struct Enzyme {
    std::string name;
    std::string site;  // upper-case IUPAC letters, 5' to 3'
    // 0 when REBASE knows no cut, 1, or 2 for enzymes that cut on both sides.
    int cutCount = 0;
    std::array<CutPair, 2> cuts{};
    std::string suppliers;  // supplier letter codes, sorted; empty: none
    bool palindromic = false;

    bool Commercial() const { return !suppliers.empty(); }
    // The overhang of the first cut in bases (0 blunt); its kind in EndTypeOf.
    std::int32_t OverhangLength() const {
        const std::int32_t d = cuts[0].bottom - cuts[0].top;
        return d < 0 ? -d : d;
    }
};

// An enzyme made of a typed site: named by its letters, cutting nowhere
// known. The site must be valid (NormalizedSite).
Enzyme TypedSiteEnzyme(std::string_view site);

}  // namespace kq::restriction
