#pragma once
// The text of "info.txt", the reference a user keeps at hand: the residue
// table (codes, names, masses) and the template-strand codon table, both
// built from the tables the engine translates with, so they always agree.

#include <string>
#include <vector>

namespace kq::tools {

// The lines of "info.txt", without line ends.
std::vector<std::string> InfoLines();

// The messenger codon of a template-strand triplet: each letter's
// complement, in the same order, in capitals with U for uracil ("tac" gives
// "AUG").
std::string MessengerCodon(const std::string& triplet);

}  // namespace kq::tools
