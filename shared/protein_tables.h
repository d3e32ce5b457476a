#pragma once
// The residues of a protein and the template-strand triplets that give them.
//
// `ResidueTable` holds 21 entries numbered 1 to 21: the twenty amino acids in
// the alphabetical order of their whole English names, then the stop entry.
// `CodonTable` holds all 64 triplets of the lowercase letters a, c, g, t,
// each naming exactly one entry. A triplet is read from the sequence file as
// the template strand: it is the letter-by-letter complement (a with t, c
// with g, same order) of the messenger codon, so "cga" (messenger GCU) gives
// alanine and "tac" (messenger AUG) gives methionine.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/base_code.h"

namespace kq {

inline constexpr int kResidueEntries = 21;
// The entry number of the stop entry ("|", "---", "<stop codon>").
inline constexpr int kStopEntry = 21;
inline constexpr int kCysteineEntry = 5;
inline constexpr int kMethionineEntry = 13;

struct Residue {
    std::string_view oneLetter;    // "A" ... "V", "|" for the stop entry
    std::string_view threeLetter;  // "ala" ... "val", "---"
    std::string_view wholeName;    // "alanine" ... "valine", "<stop codon>"
    std::int16_t mass;             // g/mol; 0 for the stop entry (it adds nothing)
};

// Entry i (1..21) is ResidueTable[i - 1].
extern const std::array<Residue, kResidueEntries> ResidueTable;

// The name of entry `entry` (1..21) in a naming style as the options store
// it: 0 the one-letter code, 1 the three-letter code, 2 the whole name. Any
// other style, or an entry outside 1..21, names nothing ("").
std::string_view ResidueName(int entry, int style);

struct Codon {
    std::string_view triplet;  // three lowercase letters, in file order
    int entry;                 // 1..21
};

// The 64 triplets, grouped by entry in entry order (entry 1 first, the stop
// entry last), within an entry in the order the table gives them.
extern const std::array<Codon, 64> CodonTable;

// --- fast lookup for kernels ---

// The code of a nucleotide byte (kBaseCode): a 0, c 1, g 2, t 3; every
// other byte 4.

// The triplet index of three base codes: 16 * b0 + 4 * b1 + b2 (0..63) when
// all three are nucleotides.
constexpr std::size_t TripletIndex(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
    return std::size_t{b0} * 16 + std::size_t{b1} * 4 + std::size_t{b2};
}

// Entry number (1..21) of each triplet index 0..63, and 0 at index 64, the
// index kernels use for a triplet that is not three nucleotides.
extern const std::array<std::uint8_t, 65> kEntryOfTriplet;

// The entry (1..21) of a triplet of exactly three bytes, 0 when it matches
// no triplet of the table (capitals, other bytes, a wrong length).
int EntryOfTriplet(std::string_view triplet);

}  // namespace kq
