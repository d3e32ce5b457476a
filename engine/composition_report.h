#pragma once
// The composition block of the protein analysis in its three forms.
//
// Screen: "", "-----", heading, "Molar mass: N g/mol", "Total number of
// nucleotides: N", "Base count:", the four bases, 25 hyphens.
// Daily result file: "", heading, "Molar mass: N g/mol", total, "Base
// count:", the four bases, "-----".
// Print channel: as the daily form but the mass line has no " g/mol".
// The base lines read "     Adenine: N" and so on (five blanks).

#include <string_view>

#include "shared/composition.h"

namespace kq::engine {

class LineSink;

void WriteScreenComposition(LineSink& out, std::string_view heading, const Composition& result);
void WriteDailyComposition(LineSink& out, std::string_view heading, const Composition& result);
void WritePrintComposition(LineSink& out, std::string_view heading, const Composition& result);

}  // namespace kq::engine
