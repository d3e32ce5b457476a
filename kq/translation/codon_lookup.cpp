/*
 * Translates codons to residues by table lookup. A byte becomes a set of possible bases in four
 * bits, and three sets side by side make a 12-bit code. The constructor works out the residue of
 * each of the 4096 codes for both strands, so the translate methods only look up and append. Codes
 * gives out the same 12-bit codes for the triplet at each position.
 */
#include "kq/translation/codon_lookup.h"

#include <bit>
#include <string_view>
#include <vector>

namespace kq::cli {

namespace {

// The index of a base (a c g t = bits 0..3) in NCBI's T C A G order.
constexpr int kNcbiOrder[4] = {2, 1, 3, 0};

std::uint8_t Complement(std::uint8_t set) {
    // a <-> t, c <-> g: the four bits reversed.
    return static_cast<std::uint8_t>((set & 1) << 3 | (set & 2) << 1 | (set & 4) >> 1 | (set & 8) >> 3);
}

// The residue of a triplet of base sets.
char Resolve(const GeneticCode& code, std::uint8_t s0, std::uint8_t s1, std::uint8_t s2) {
    if (s0 == 0 || s1 == 0 || s2 == 0)
        return 'X';
    // Holds each residue once. For atg the loops visit one codon, at index 2 * 16 + 0 * 4 + 3 =
    // 35.
    std::string seen;
    for (int a = 0; a < 4; ++a) {
        if (!(s0 >> a & 1))
            continue;
        for (int b = 0; b < 4; ++b) {
            if (!(s1 >> b & 1))
                continue;
            for (int c = 0; c < 4; ++c) {
                if (!(s2 >> c & 1))
                    continue;
                const char residue = code.residues[static_cast<std::size_t>(
                    kNcbiOrder[a] * 16 + kNcbiOrder[b] * 4 + kNcbiOrder[c])];
                if (seen.find(residue) == std::string::npos)
                    seen.push_back(residue);
            }
        }
    }
    // Must come before the pairs below, or a lone N would turn into B. After it seen has at least
    // two residues, so only("ND") means both.
    if (seen.size() == 1)
        return seen[0];
    const auto only = [&](std::string_view allowed) {
        return seen.find_first_not_of(allowed) == std::string::npos;
    };
    if (only("ND"))
        return 'B';
    if (only("QE"))
        return 'Z';
    if (only("IL"))
        return 'J';
    return 'X';
}

}  // namespace

// Takes lower case only: an upper-case base gives the empty set, which Resolve turns into X.
std::uint8_t CodonLookup::BaseSet(std::uint8_t byte) {
    switch (byte) {
        case 'a': return 1;
        case 'c': return 2;
        case 'g': return 4;
        case 't':
        case 'u': return 8;
        case 'r': return 1 | 4;
        case 'y': return 2 | 8;
        case 's': return 2 | 4;
        case 'w': return 1 | 8;
        case 'k': return 4 | 8;
        case 'm': return 1 | 2;
        case 'b': return 2 | 4 | 8;
        case 'd': return 1 | 4 | 8;
        case 'h': return 1 | 2 | 8;
        case 'v': return 1 | 2 | 4;
        case 'n':
        case 'x': return 15;
        default: return 0;
    }
}

CodonLookup::CodonLookup(const GeneticCode& code, bool templateStrand) {
    for (int b = 0; b < 256; ++b) sets_[static_cast<std::size_t>(b)] = BaseSet(static_cast<std::uint8_t>(b));
    for (std::size_t index = 0; index < 4096; ++index) {
        const auto s0 = static_cast<std::uint8_t>(index >> 8 & 15);
        const auto s1 = static_cast<std::uint8_t>(index >> 4 & 15);
        const auto s2 = static_cast<std::uint8_t>(index & 15);
        // The bytes are the template strand here, so forward needs the complement and reverse only
        // the opposite order. For cat, forward reads gta and reverse tac; without the flag they
        // read cat and atg.
        if (templateStrand) {
            forward_[index] = Resolve(code, Complement(s0), Complement(s1), Complement(s2));
            reverse_[index] = Resolve(code, s2, s1, s0);
        } else {
            forward_[index] = Resolve(code, s0, s1, s2);
            reverse_[index] = Resolve(code, Complement(s2), Complement(s1), Complement(s0));
        }
    }
}

void CodonLookup::TranslateForward(const std::uint8_t* bytes, std::size_t count, std::string& out) const {
    const std::size_t base = out.size();
    out.resize(base + count);
    // Taken after the resize, which may move the text.
    char* o = out.data() + base;
    for (std::size_t i = 0; i < count; ++i, bytes += 3) o[i] = forward_[Index(bytes[0], bytes[1], bytes[2])];
}

void CodonLookup::TranslateReverse(const std::uint8_t* bytes, std::size_t count, std::string& out) const {
    const std::size_t base = out.size();
    out.resize(base + count);
    char* o = out.data() + base;
    // Starts just past the last codon and steps back, so the end of the 3 * count bytes sets the
    // frame.
    const std::uint8_t* p = bytes + 3 * count;
    for (std::size_t i = 0; i < count; ++i) {
        p -= 3;
        o[i] = reverse_[Index(p[0], p[1], p[2])];
    }
}

void CodonLookup::Codes(const std::uint8_t* bytes, std::size_t size, std::uint16_t* codes) const {
    // codes must have room for size - 2 entries; fewer than 3 bytes write none.
    if (size < 3)
        return;
    // The base sets first, then the codes from them in a loop the compiler
    // can vectorise.
    thread_local std::vector<std::uint8_t> sets;
    sets.resize(size);
    for (std::size_t i = 0; i < size; ++i) sets[i] = sets_[bytes[i]];
    const std::uint8_t* s = sets.data();
    for (std::size_t i = 0; i + 2 < size; ++i)
        codes[i] = static_cast<std::uint16_t>(s[i] << 8 | s[i + 1] << 4 | s[i + 2]);
}

const GeneticCode* FindGeneticCode(int number) {
    for (const auto& code : kGeneticCodes)
        if (code.number == number)
            return &code;
    // An unknown number gives null, which the caller must check for.
    return nullptr;
}

}  // namespace kq::cli
