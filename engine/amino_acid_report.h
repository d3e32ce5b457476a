#pragma once
// The amino acid count report of the amino acids analysis.
//
// One report block serves every channel (P is the protein, the sequence name
// the user typed):
//    1  "-------------------------"
//    2  "Amino acids counter results for protein "P":"
//    3  "-----"
//    4  "Number of amino acids residues: " triplets read
//    5  "Molar mass of protein: " mass " g/mol"
//    6  "----- Amino acids count: -----"
//    7  " Alanine = " count ... " <Stop codon> = " count, one line for each
//       entry whose count is above 0, in ResidueTable order
//    8  "- Advanced: -"
//    9  "Number of disulfide bridges: " bridges
//   10  "-------------------------"
// Numbers are decimal at their own width, exact at every size (counts
// 64-bit, the mass 128-bit). Each variant writes its lines to
// one sink, every line ended by the sink's line end.

#include <cstdint>
#include <string_view>

#include "engine/codon_translation.h"
#include "engine/line_sink.h"

namespace kq::engine {

// The totals the report prints.
struct AminoAcidTotals {
    TranslationCounts counts;
    kq::Count bridgeCount = 0;
};

// The disulfide bridges: (methionine count + cysteine count) / 2, the
// fraction dropped, exact.
kq::Count BridgeCount(const TranslationCounts& counts);

// The label of ResidueTable entry `entry` (1..21): " Alanine = " ...
// " <Stop codon> = ".
std::string_view ResidueCountLabel(int entry);

// Lines `first` to `last` (1..10) of the report block.
void WriteReportLines(LineSink& sink, std::string_view protein, const AminoAcidTotals& totals,
                      int first, int last);

// The five variants.
// Printed on LPT1 after its 25-hyphen line: lines 2 to 10.
void WriteLpt1Report(LineSink& sink, std::string_view protein, const AminoAcidTotals& totals);
// The named print file, the daily result file and the counts file: lines 1
// to 10.
void WriteNamedPrintFileReport(LineSink& sink, std::string_view protein,
                               const AminoAcidTotals& totals);
void WriteDailyReport(LineSink& sink, std::string_view protein, const AminoAcidTotals& totals);
void WriteCountsFileReport(LineSink& sink, std::string_view protein, const AminoAcidTotals& totals);
// The screen: "-----", "Amino acids counter results:",
// "-------------------------", then lines 4 to 10.
void WriteScreenReport(LineSink& sink, const AminoAcidTotals& totals);

}  // namespace kq::engine
