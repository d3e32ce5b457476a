/*
 * Turns one site hit into cut positions on the record. RawCut shifts the enzyme's distances by the
 * hit's start, mirrored for a reverse hit; CutsOfHit orders the results, then wraps them on a
 * circle or drops those outside a linear record.
 */
#include "restriction/cuts.h"

#include <algorithm>
#include <utility>

namespace kq::restriction {

namespace {

// The remainder takes the sign of its left operand, hence the correction below: with length 100, 0
// gives 100, -3 gives 97 and 101 gives 1.
std::int64_t RoundOnCircle(std::int64_t position, std::int64_t length) {
    std::int64_t r = (position - 1) % length;
    if (r < 0)
        r += length;
    return r + 1;
}

}  // namespace

Cut RawCut(CutPair pair, std::uint64_t siteLength, const SiteHit& hit) {
    const auto start = static_cast<std::int64_t>(hit.start);
    if (hit.strand == Strand::Forward)
        return {start + pair.top, start + pair.bottom};
    // On the bottom strand the enzyme's own top strand is ours read
    // backwards: its bottom cut falls in our top strand and the other way.
    const auto size = static_cast<std::int64_t>(siteLength);
    // FokI, {14, 18} on 5 letters, hit in reverse at 100: top 87, bottom 91, still a 5' overhang
    // of 4.
    return {start + size - pair.bottom, start + size - pair.top};
}

HitCuts CutsOfHit(const Enzyme& enzyme, std::uint64_t siteLength, const SiteHit& hit,
                  std::uint64_t length, bool circular) {
    HitCuts out;
    const auto l = static_cast<std::int64_t>(length);
    std::array<Cut, 2> raw{};
    const int count = std::min(enzyme.cutCount, 2);
    for (int i = 0; i < count; ++i)
        raw[static_cast<std::size_t>(i)] =
            RawCut(enzyme.cuts[static_cast<std::size_t>(i)], siteLength, hit);
    if (count == 2 && raw[1].top < raw[0].top)
        std::swap(raw[0], raw[1]);
    for (int i = 0; i < count; ++i) {
        Cut cut = raw[static_cast<std::size_t>(i)];
        if (circular) {
            // The wrap divides by the length.
            if (l == 0)
                continue;
            cut.top = RoundOnCircle(cut.top, l);
            cut.bottom = RoundOnCircle(cut.bottom, l);
        } else if (cut.top < 1 || cut.top > l - 1) {
            continue;
        }
        out.cuts[static_cast<std::size_t>(out.count++)] = cut;
    }
    return out;
}

}  // namespace kq::restriction
