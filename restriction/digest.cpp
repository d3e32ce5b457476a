/*
 * Sorts the cuts by top position, merges those at the same place and turns the gaps between
 * neighbours into fragments whose ends index the merged list. A linear record has a piece before
 * the first cut and one after the last; a circular one joins these two into one piece across the
 * origin. Ordering by length comes last and moves the fragments alone, so their cut indexes stay
 * valid.
 */
#include "restriction/digest.h"

#include <algorithm>

namespace kq::restriction {

Digest DigestRecord(std::uint64_t length, bool circular, std::vector<DigestCut> cuts,
                    FragmentOrder order) {
    Digest d;
    std::stable_sort(cuts.begin(), cuts.end(), [](const DigestCut& a, const DigestCut& b) {
        return a.cut.top != b.cut.top ? a.cut.top < b.cut.top : a.enzyme < b.enzyme;
    });
    // alsoAt grows in step with d.cuts, one list per kept cut. A second cut by the kept enzyme at
    // the same position is dropped without an entry.
    for (DigestCut& c : cuts) {
        if (!d.cuts.empty() && d.cuts.back().cut.top == c.cut.top) {
            auto& also = d.alsoAt.back();
            if (c.enzyme != d.cuts.back().enzyme &&
                std::find(also.begin(), also.end(), c.enzyme) == also.end())
                also.push_back(c.enzyme);
            continue;
        }
        d.cuts.push_back(std::move(c));
        d.alsoAt.emplace_back();
    }
    const std::size_t n = d.cuts.size();
    auto top = [&](std::size_t i) { return static_cast<std::uint64_t>(d.cuts[i].cut.top); };
    if (n == 0) {
        d.fragments.push_back(Fragment{0, length, -1, -1});
    } else if (!circular) {
        d.fragments.push_back(Fragment{0, top(0), -1, 0});
        for (std::size_t i = 0; i + 1 < n; ++i)
            d.fragments.push_back(Fragment{top(i), top(i + 1) - top(i),
                                           static_cast<std::int64_t>(i),
                                           static_cast<std::int64_t>(i + 1)});
        d.fragments.push_back(
            Fragment{top(n - 1), length - top(n - 1), static_cast<std::int64_t>(n - 1), -1});
    } else {
        for (std::size_t i = 0; i + 1 < n; ++i)
            d.fragments.push_back(Fragment{top(i), top(i + 1) - top(i),
                                           static_cast<std::int64_t>(i),
                                           static_cast<std::int64_t>(i + 1)});
        // From the last cut round the origin to the first.
        const std::uint64_t start = top(n - 1) % length;
        // With length 100 and cuts at 10, 40 and 90 this is {90, 20}. A lone cut at 40 gives {40,
        // 100}, with cut 0 at both ends.
        d.fragments.push_back(Fragment{start, length - top(n - 1) + top(0),
                                       static_cast<std::int64_t>(n - 1), 0});
        // Cuts at 10, 40 and 100 give start 0 and length 10, which belongs before the fragment at
        // 10.
        if (start == 0)  // the last cut is at the origin: this fragment starts the circle
            std::rotate(d.fragments.begin(), d.fragments.end() - 1, d.fragments.end());
    }
    if (order == FragmentOrder::Length)
        std::stable_sort(d.fragments.begin(), d.fragments.end(),
                         [](const Fragment& a, const Fragment& b) { return a.length > b.length; });
    return d;
}

}  // namespace kq::restriction
