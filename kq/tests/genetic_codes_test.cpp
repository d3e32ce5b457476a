// The generated genetic codes agree with the engine's own table: code 1 read
// as the template strand gives, for each of the 64 triplets, the residue the
// engine's CodonTable names (its stop entry is "*" here).
#include <gtest/gtest.h>

#include "kq/translation/codon_lookup.h"
#include "kq/translation/genetic_codes.h"
#include "shared/protein_tables.h"

namespace kq::cli {
namespace {

TEST(GeneticCodesTest, StandardCodeOnTheTemplateStrandIsTheEnginesTable) {
    const CodonLookup lookup(*FindGeneticCode(1), true);
    for (const kq::Codon& codon : kq::CodonTable) {
        const auto* t = reinterpret_cast<const std::uint8_t*>(codon.triplet.data());
        const kq::Residue& residue = kq::ResidueTable[static_cast<std::size_t>(codon.entry - 1)];
        const char expected = codon.entry == kq::kStopEntry ? '*' : residue.oneLetter[0];
        EXPECT_EQ(lookup.Forward(t[0], t[1], t[2]), expected) << codon.triplet;
    }
}

TEST(GeneticCodesTest, EveryCodeHasSixtyFourCodonsAndAStop) {
    EXPECT_EQ(FindGeneticCode(7), nullptr);
    for (const GeneticCode& code : kGeneticCodes) {
        EXPECT_EQ(code.residues.size(), 64u) << code.number;
        EXPECT_EQ(code.starts.size(), 64u) << code.number;
        EXPECT_EQ(FindGeneticCode(code.number), &code);
    }
    // TGA: a stop in the standard code, tryptophan in the vertebrate
    // mitochondrial one (codons in T C A G order: TGA is the 15th).
    EXPECT_EQ(FindGeneticCode(1)->residues[14], '*');
    EXPECT_EQ(FindGeneticCode(2)->residues[14], 'W');
}

}  // namespace
}  // namespace kq::cli
