/*
 * Builds a plain text reference in columns of fixed width. InfoLines writes an introduction and
 * three sections: the residues, the codons with their messenger form, and the triplets gathered
 * under each residue. The two tables are joined by number: a codon's entry counts from 1, so entry
 * - 1 is its index in ResidueTable and must lie inside that table.
 */
#include "kqdist/info_text.h"

#include <string_view>

#include "shared/protein_tables.h"

namespace kq::tools {

namespace {

std::string Padded(std::string_view text, std::size_t width) {
    std::string out(text);
    // Text longer than the column stays whole and shifts the rest of its row instead of losing
    // letters.
    if (out.size() < width)
        out.append(width - out.size(), ' ');
    return out;
}

std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

void Heading(std::vector<std::string>& lines, const std::string& title) {
    lines.push_back(title);
    lines.push_back(std::string(title.size(), '-'));
}

}  // namespace

std::string MessengerCodon(const std::string& triplet) {
    std::string codon;
    for (const char c : triplet) {
        switch (c) {
            case 'a':
                codon += 'U';
                break;
            case 't':
                codon += 'A';
                break;
            case 'c':
                codon += 'G';
                break;
            case 'g':
                codon += 'C';
                break;
            default:
                // An uppercase letter lands here too; the codon still has one character for each
                // letter of the triplet.
                codon += '?';
                break;
        }
    }
    return codon;
}

std::vector<std::string> InfoLines() {
    std::vector<std::string> lines;
    lines.push_back("KQ Version 6.01: protein info");
    lines.push_back("=============================");
    lines.push_back("");
    lines.push_back("The amino acids analysis reads a sequence file as the template strand of");
    lines.push_back("a gene: every triplet of the file, from position 1 on, is the complement");
    lines.push_back("(a-U, c-G, g-C, t-A, same order) of one messenger RNA codon, and names one");
    lines.push_back("residue or the stop entry below.");
    lines.push_back("");
    Heading(lines, "Amino acid residues");
    lines.push_back("  No  Code  Abbr.  Name           Mass (g/mol)");
    for (int entry = 1; entry <= kResidueEntries; ++entry) {
        const Residue& r = ResidueTable[static_cast<std::size_t>(entry - 1)];
        // The widths follow the heading literal above: "Mass (g/mol)" is 12 characters long, so a
        // mass padded to 12 ends under its last character. Change a width and the heading
        // together.
        lines.push_back(RightAligned(std::to_string(entry), 4) + "  " + Padded(r.oneLetter, 4) +
                        "  " + Padded(r.threeLetter, 5) + "  " + Padded(r.wholeName, 15) +
                        RightAligned(std::to_string(r.mass), 12));
    }
    lines.push_back("");
    Heading(lines, "Template-strand codon table");
    lines.push_back("  Triplet  mRNA codon  Code  Residue");
    for (const Codon& codon : CodonTable) {
        const Residue& r = ResidueTable[static_cast<std::size_t>(codon.entry - 1)];
        const std::string triplet(codon.triplet);
        lines.push_back("  " + Padded(triplet, 7) + "  " + Padded(MessengerCodon(triplet), 10) +
                        "  " + Padded(r.oneLetter, 4) + "  " + std::string(r.wholeName));
    }
    lines.push_back("");
    Heading(lines, "Triplets by residue");
    for (int entry = 1; entry <= kResidueEntries; ++entry) {
        const Residue& r = ResidueTable[static_cast<std::size_t>(entry - 1)];
        std::string line = "  " + Padded(r.wholeName, 15) + Padded(r.threeLetter, 5);
        // The whole codon table is walked for each residue, so the triplets keep the table's
        // order, and a residue without one still gets its line.
        for (const Codon& codon : CodonTable) {
            if (codon.entry == entry)
                line += " " + std::string(codon.triplet);
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace kq::tools
