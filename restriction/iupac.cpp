/*
 * Gives site letters and sequence bytes the same class bits, so that a bitwise AND of the two
 * tells whether they match, and derives a site's normal form, reverse complement and symmetry.
 * SiteLetterMask decides what is a site letter, and NormalizedSite relies on its 0 to refuse text.
 */
#include "restriction/iupac.h"

#include <algorithm>

namespace kq::restriction {

namespace {

constexpr std::array<std::uint8_t, 256> MakeSequenceClass() {
    std::array<std::uint8_t, 256> table{};
    // Other comes first, and the four bases then overwrite their own entries.
    for (auto& c : table) c = kClassOther;
    table['A'] = table['a'] = kClassA;
    table['C'] = table['c'] = kClassC;
    table['G'] = table['g'] = kClassG;
    table['T'] = table['t'] = kClassT;
    return table;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// The initializer is a constant expression, so the table is ready before any dynamic
// initialization that reads it.
const std::array<std::uint8_t, 256> kSequenceClass = MakeSequenceClass();

// R gives 1 | 4 = 5 and so accepts A or G. Every site letter has at least one bit, which leaves 0
// free to mean no letter.
std::uint8_t SiteLetterMask(char letter) {
    constexpr std::uint8_t A = kClassA, C = kClassC, G = kClassG, T = kClassT;
    switch (Upper(letter)) {
        case 'A': return A;
        case 'C': return C;
        case 'G': return G;
        case 'T': return T;
        case 'R': return A | G;
        case 'Y': return C | T;
        case 'S': return C | G;
        case 'W': return A | T;
        case 'K': return G | T;
        case 'M': return A | C;
        case 'B': return C | G | T;
        case 'D': return A | G | T;
        case 'H': return A | C | T;
        case 'V': return A | C | G;
        case 'N': return A | C | G | T | kClassOther;
        default: return 0;
    }
}

std::optional<std::string> NormalizedSite(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    std::string site;
    site.reserve(text.size());
    for (const char c : text) {
        // One bad character refuses the whole text: "GAA TTC" fails on its space.
        if (SiteLetterMask(c) == 0)
            return std::nullopt;
        site += Upper(c);
    }
    return site;
}

std::string ReverseComplement(std::string_view site) {
    // Reversed first, then complemented in place: GGATG becomes GTAGG, then CATCC.
    std::string out(site.rbegin(), site.rend());
    for (char& c : out) {
        switch (Upper(c)) {
            case 'A': c = 'T'; break;
            case 'C': c = 'G'; break;
            case 'G': c = 'C'; break;
            case 'T': c = 'A'; break;
            case 'R': c = 'Y'; break;
            case 'Y': c = 'R'; break;
            case 'K': c = 'M'; break;
            case 'M': c = 'K'; break;
            case 'B': c = 'V'; break;
            case 'V': c = 'B'; break;
            case 'D': c = 'H'; break;
            case 'H': c = 'D'; break;
            default: c = Upper(c); break;  // S, W, N
        }
    }
    return out;
}

bool IsPalindromic(std::string_view site) {
    std::string upper(site);
    // ReverseComplement returns upper case, so a lower-case site would never equal its result.
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    return ReverseComplement(upper) == upper;
}

}  // namespace kq::restriction
