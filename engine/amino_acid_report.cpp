#include "engine/amino_acid_report.h"

#include <array>
#include <string>

#include "engine/text_format.h"
#include "shared/protein_tables.h"

namespace kq::engine {

namespace {

// Indexed by entry - 1, so the order must follow ResidueTable. The spaces and the equals sign
// belong to the label, and the number is appended directly.
constexpr std::array<std::string_view, 21> kLabels = {
    " Alanine = ",       " Arginine = ",  " Asparagine = ", " Aspartic acid = ", " Cysteine = ",
    " Glutamic acid = ", " Glutamine = ", " Glycine = ",    " Histidine = ",     " Isoleucine = ",
    " Leucine = ",       " Lysine = ",    " Methionine = ", " Phenylalanine = ", " Proline = ",
    " Serine = ",        " Threonine = ", " Tryptophan = ", " Tyrosine = ",      " Valine = ",
    " <Stop codon> = ",
};

void WriteLine(LineSink& sink, int line, std::string_view protein, const AminoAcidTotals& totals) {
    const TranslationCounts& c = totals.counts;
    std::string text;
    switch (line) {
        case 1:
        case 10:
            sink.WriteLine(kLongRule);
            return;
        case 2:
            text = "Amino acids counter results for protein \"";
            text.append(protein);
            text.append("\":");
            sink.WriteLine(text);
            return;
        case 3:
            sink.WriteLine(kShortRule);
            return;
        case 4:
            sink.WriteLine("Number of amino acids residues: " + Decimal(c.tripletCount));
            return;
        case 5:
            sink.WriteLine("Molar mass of protein: " + Decimal(c.proteinMass) + " g/mol");
            return;
        case 6:
            sink.WriteLine("----- Amino acids count: -----");
            return;
        case 7:
            for (int entry = 1; entry <= kq::kResidueEntries; ++entry) {
                const kq::Count count = c.residueCount[static_cast<std::size_t>(entry)];
                if (count > 0)
                    sink.WriteLine(std::string(ResidueCountLabel(entry)) + Decimal(count));
            }
            return;
        case 8:
            sink.WriteLine("- Advanced: -");
            return;
        case 9:
            sink.WriteLine("Number of disulfide bridges: " + Decimal(totals.bridgeCount));
            return;
        // A number outside 1 to 10 writes nothing.
        default:
            return;
    }
}

}  // namespace

// Three methionines and four cysteines give 7 / 2 = 3. Halving also brings the unsigned sum back
// into the range of kq::Count.
kq::Count BridgeCount(const TranslationCounts& counts) {
    // Each count is below 2^63, so their sum fits 64 unsigned bits; the
    // quotient truncates.
    const std::uint64_t sum =
        static_cast<std::uint64_t>(counts.residueCount[kq::kMethionineEntry]) +
        static_cast<std::uint64_t>(counts.residueCount[kq::kCysteineEntry]);
    return static_cast<kq::Count>(sum / 2);
}

std::string_view ResidueCountLabel(int entry) {
    // Without this check entry 0 would wrap to a huge index. An unknown entry gives an empty
    // label.
    if (entry < 1 || entry > kq::kResidueEntries)
        return {};
    return kLabels[static_cast<std::size_t>(entry - 1)];
}

void WriteReportLines(LineSink& sink, std::string_view protein, const AminoAcidTotals& totals,
                      int first, int last) {
    // Both ends are included, and a first above last writes nothing.
    for (int line = first; line <= last; ++line) WriteLine(sink, line, protein, totals);
}

void WriteLpt1Report(LineSink& sink, std::string_view protein, const AminoAcidTotals& totals) {
    WriteReportLines(sink, protein, totals, 2, 10);
}

void WriteNamedPrintFileReport(LineSink& sink, std::string_view protein,
                               const AminoAcidTotals& totals) {
    WriteReportLines(sink, protein, totals, 1, 10);
}

void WriteDailyReport(LineSink& sink, std::string_view protein, const AminoAcidTotals& totals) {
    WriteReportLines(sink, protein, totals, 1, 10);
}

void WriteCountsFileReport(LineSink& sink, std::string_view protein,
                           const AminoAcidTotals& totals) {
    WriteReportLines(sink, protein, totals, 1, 10);
}

void WriteScreenReport(LineSink& sink, const AminoAcidTotals& totals) {
    sink.WriteLine(kShortRule);
    sink.WriteLine("Amino acids counter results:");
    sink.WriteLine(kLongRule);
    WriteReportLines(sink, {}, totals, 4, 10);
}

}  // namespace kq::engine
