/*
 * Finds sites by brute force, so that the scanner's results can be compared with a search simple
 * enough to check by eye. PlainSearch tries each start, site and strand and asks LetterMatches
 * about each letter, wrapping round the end for a circular record. It shares the site normalizing
 * and the reverse complement with the scanner's library, but none of the tables or filters.
 */
#pragma once
// The plain search the scanner is held against: every start, every site,
// every strand, letter by letter with the matching rule written out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "restriction/iupac.h"
#include "restriction/site_scanner.h"

namespace kq::restriction::testing {

// `site` must be upper case; `base` may be any byte. N is settled first because it accepts even
// junk. The ACGT test must come before the switch: B, D, H and V are written as exclusions and
// would otherwise accept unknown bytes.
inline bool LetterMatches(char site, char base) {
    const char b = static_cast<char>(base >= 'a' && base <= 'z' ? base - 32 : base);
    const std::string_view any = "ACGT";
    if (site == 'N')
        return true;
    if (any.find(b) == std::string_view::npos)
        return false;  // only N accepts an unknown base
    switch (site) {
        case 'R': return b == 'A' || b == 'G';
        case 'Y': return b == 'C' || b == 'T';
        case 'S': return b == 'C' || b == 'G';
        case 'W': return b == 'A' || b == 'T';
        case 'K': return b == 'G' || b == 'T';
        case 'M': return b == 'A' || b == 'C';
        case 'B': return b != 'A';
        case 'D': return b != 'C';
        case 'H': return b != 'G';
        case 'V': return b != 'T';
        default: return site == b;
    }
}

// The loops run by start, then site, then Forward before Reverse, which is HitBefore order, so no
// sort is needed. Sites must be valid, since the normalized value is taken unchecked. An empty
// sequence never enters the loop, so the modulo by n is never reached with zero.
inline std::vector<SiteHit> PlainSearch(std::string_view sequence,
                                        const std::vector<std::string>& sites, bool circular) {
    std::vector<SiteHit> hits;
    const std::size_t n = sequence.size();
    for (std::size_t start = 0; start < n; ++start) {
        for (std::uint32_t s = 0; s < sites.size(); ++s) {
            const std::string upper = *NormalizedSite(sites[s]);
            const std::string reverse = ReverseComplement(upper);
            const std::size_t length = upper.size();
            // A site longer than the record is skipped on a circle too, so no base is used twice
            // in one match.
            if (length > n || (!circular && start + length > n))
                continue;
            auto at = [&](const std::string& pattern) {
                for (std::size_t k = 0; k < length; ++k)
                    if (!LetterMatches(pattern[k], sequence[(start + k) % n]))
                        return false;
                return true;
            };
            if (at(upper))
                hits.push_back({start, s, Strand::Forward});
            // A palindromic site equals its reverse complement and would otherwise be reported
            // twice at the same start.
            if (reverse != upper && at(reverse))
                hits.push_back({start, s, Strand::Reverse});
        }
    }
    return hits;
}

}  // namespace kq::restriction::testing
