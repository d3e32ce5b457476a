#pragma once
// The NCBI genetic codes (--table N), generated from Biopython's copy of
// NCBI's table by make_genetic_codes.py.

#include <array>
#include <string_view>

namespace kq::cli {

struct GeneticCode {
    int number;                // NCBI's number: 1 standard, 2 vertebrate mitochondrial, 11 bacterial, ...
    std::string_view name;     // "Standard; SGC0"
    std::string_view residues; // 64 letters, codons in T C A G order (TTT, TTC, TTA, TTG, TCT, ...); "*" stop
    std::string_view starts;   // 64 marks, "M" for a start codon, "-" otherwise
};

extern const std::array<GeneticCode, 27> kGeneticCodes;

// The code of that number, null when there is none.
const GeneticCode* FindGeneticCode(int number);

}  // namespace kq::cli
