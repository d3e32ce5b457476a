/*
 * Defines the residue and codon tables and, at compile time, inverts the codon table into an array
 * that gives the entry number for a triplet index. EntryOfTriplet turns three bytes into base
 * codes, combines them into an index and reads that array. ResidueName takes the entry number from
 * there and picks a text from ResidueTable. Entry 0 means "no triplet" along the whole path, which
 * is why the entries count from 1.
 */
#include "shared/protein_tables.h"

namespace kq {

// The position is the entry number less one, so rows cannot be moved or inserted alone: kCodons,
// kCysteineEntry (5) and kMethionineEntry (13) all count on this order.
const std::array<Residue, kResidueEntries> ResidueTable = {{
    {"A", "ala", "alanine", 89},     {"R", "arg", "arginine", 174},
    {"N", "asn", "asparagine", 132}, {"D", "asp", "aspartic acid", 133},
    {"C", "cys", "cysteine", 121},   {"E", "glu", "glutamic acid", 147},
    {"Q", "gln", "glutamine", 146},  {"G", "gly", "glycine", 75},
    {"H", "his", "histidine", 155},  {"I", "ile", "isoleucine", 131},
    {"L", "leu", "leucine", 131},    {"K", "lys", "lysine", 146},
    {"M", "met", "methionine", 149}, {"F", "phe", "phenylalanine", 165},
    {"P", "pro", "proline", 115},    {"S", "ser", "serine", 105},
    {"T", "thr", "threonine", 119},  {"W", "trp", "tryptophan", 204},
    {"Y", "tyr", "tyrosine", 181},   {"V", "val", "valine", 117},
    {"|", "---", "<stop codon>", 0},
}};

namespace {

// Kept constexpr in this file because the compile-time functions below read it; CodonTable is the
// copy other files see.
constexpr std::array<Codon, 64> kCodons = {{
    {"cga", 1},  {"cgg", 1},  {"cgt", 1},  {"cgc", 1},                             //
    {"gca", 2},  {"gcg", 2},  {"gct", 2},  {"gcc", 2},  {"tct", 2},  {"tcc", 2},   //
    {"tta", 3},  {"ttg", 3},                                                       //
    {"cta", 4},  {"ctg", 4},                                                       //
    {"aca", 5},  {"acg", 5},                                                       //
    {"ctt", 6},  {"ctc", 6},                                                       //
    {"gtt", 7},  {"gtc", 7},                                                       //
    {"cca", 8},  {"cct", 8},  {"ccg", 8},  {"ccc", 8},                             //
    {"gta", 9},  {"gtg", 9},                                                       //
    {"taa", 10}, {"tag", 10}, {"tat", 10},                                         //
    {"gaa", 11}, {"gag", 11}, {"gat", 11}, {"gac", 11}, {"aat", 11}, {"aac", 11},  //
    {"ttt", 12}, {"ttc", 12},                                                      //
    {"tac", 13},                                                                   //
    {"aaa", 14}, {"aag", 14},                                                      //
    {"gga", 15}, {"ggg", 15}, {"ggt", 15}, {"ggc", 15},                            //
    {"aga", 16}, {"agc", 16}, {"agt", 16}, {"agg", 16}, {"tca", 16}, {"tcg", 16},  //
    {"tga", 17}, {"tgg", 17}, {"tgc", 17}, {"tgt", 17},                            //
    {"acc", 18},                                                                   //
    {"ata", 19}, {"atg", 19},                                                      //
    {"caa", 20}, {"cag", 20}, {"cat", 20}, {"cac", 20},                            //
    {"att", 21}, {"atc", 21}, {"act", 21},                                         //
}};

// Starts from all zeros, so an index that no codon reaches stays 0, index 64 included. For example
// "cga" has the codes 1, 2, 0, hence index 16 + 8 + 0 = 24, and entries[24] becomes 1.
constexpr std::array<std::uint8_t, 65> MakeEntryOfTriplet() {
    std::array<std::uint8_t, 65> entries{};
    for (const Codon& codon : kCodons) {
        const auto code = [&](std::size_t i) {
            return kBaseCode[static_cast<unsigned char>(codon.triplet[i])];
        };
        entries[TripletIndex(code(0), code(1), code(2))] = static_cast<std::uint8_t>(codon.entry);
    }
    return entries;
}

constexpr std::array<std::uint8_t, 65> kEntries = MakeEntryOfTriplet();

// Every one of the 64 triplets names an entry.
constexpr bool EveryTripletHasAnEntry() {
    // There are 64 rows for 64 indexes, so a triplet listed twice leaves another index at 0 and is
    // caught here too.
    for (std::size_t i = 0; i < 64; ++i)
        if (kEntries[i] == 0)
            return false;
    return kEntries[64] == 0;
}
// A gap in kCodons stops the build instead of showing up as a missing residue at run time.
static_assert(EveryTripletHasAnEntry());

}  // namespace

const std::array<Codon, 64> CodonTable = kCodons;
const std::array<std::uint8_t, 65> kEntryOfTriplet = kEntries;

std::string_view ResidueName(int entry, int style) {
    // Entry 0 ends here as well, so the result of EntryOfTriplet can be passed on unchecked and
    // gives an empty name.
    if (entry < 1 || entry > kResidueEntries)
        return {};
    const Residue& residue = ResidueTable[static_cast<std::size_t>(entry - 1)];
    switch (style) {
        case 0:
            return residue.oneLetter;
        case 1:
            return residue.threeLetter;
        case 2:
            return residue.wholeName;
        default:
            return {};
    }
}

int EntryOfTriplet(std::string_view triplet) {
    if (triplet.size() != 3)
        return 0;
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    const std::uint8_t b0 = kBaseCode[static_cast<unsigned char>(triplet[0])];
    const std::uint8_t b1 = kBaseCode[static_cast<unsigned char>(triplet[1])];
    const std::uint8_t b2 = kBaseCode[static_cast<unsigned char>(triplet[2])];
    // Code 4 must not reach TripletIndex: "aan" would give index 4, which belongs to "aca", and
    // "nnn" would give 84, past the end of the array.
    if (b0 > 3 || b1 > 3 || b2 > 3)
        return 0;
    return kEntryOfTriplet[TripletIndex(b0, b1, b2)];
}

}  // namespace kq
