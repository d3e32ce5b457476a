#pragma once
// Triplets to residues under one genetic code, on either strand.
//
// Each sequence byte (lowercase, as the reader gives it) stands for a set of
// bases: a c g t (u as t), the IUPAC ambiguity letters r y s w k m b d h v n,
// and x as any base; every other byte for none. A triplet whose every
// reading gives the same residue is that residue (gcn is alanine, tar a
// stop); one whose readings are only asparagine and aspartic acid is B,
// glutamine and glutamic acid Z, leucine and isoleucine J; anything else,
// and a triplet with a byte that is no base, is X. This is how Biopython's
// translate reads ambiguous codons.
//
// The forward reading takes the triplet as the messenger's codon; the
// reverse reading takes the reverse complement (the other strand, read from
// its 5' end). With `templateStrand`, the sequence is the template strand,
// as the engine reads it: each triplet is complemented base by base (cga is
// alanine), and the reverse reading is the triplet reversed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "kq/translation/genetic_codes.h"

namespace kq::cli {

class CodonLookup {
  public:
    CodonLookup(const GeneticCode& code, bool templateStrand);

    char Forward(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) const {
        return forward_[Index(b0, b1, b2)];
    }
    char Reverse(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) const {
        return reverse_[Index(b0, b1, b2)];
    }

    // Appends the residues of `count` triplets at bytes, bytes + 3, ...:
    // forward in that order, reverse from the last triplet to the first.
    void TranslateForward(const std::uint8_t* bytes, std::size_t count, std::string& out) const;
    void TranslateReverse(const std::uint8_t* bytes, std::size_t count, std::string& out) const;

    // The triplet code of every position: codes[i] stands for bytes i, i+1,
    // i+2, for i below size - 2. A block's codes are made once and read by
    // all six frames.
    void Codes(const std::uint8_t* bytes, std::size_t size, std::uint16_t* codes) const;
    char ForwardOf(std::uint16_t code) const { return forward_[code]; }
    char ReverseOf(std::uint16_t code) const { return reverse_[code]; }

    // The base set of a byte: a 1, c 2, g 4, t 8, ambiguity letters their
    // unions, 0 for a byte that is no base.
    static std::uint8_t BaseSet(std::uint8_t byte);

  private:
    std::size_t Index(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) const {
        return std::size_t{sets_[b0]} << 8 | std::size_t{sets_[b1]} << 4 | sets_[b2];
    }

    std::array<std::uint8_t, 256> sets_{};
    std::array<char, 4096> forward_{};
    std::array<char, 4096> reverse_{};
};

}  // namespace kq::cli
