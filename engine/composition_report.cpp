/*
 * Lays out one composition as text for the screen, the daily result file or the print channel. The
 * three forms share one count block and differ in their rules and mass line; every line goes
 * straight to the sink and nothing is kept.
 */
#include "engine/composition_report.h"

#include <string>

#include "engine/line_sink.h"
#include "engine/text_format.h"

namespace kq::engine {

namespace {

// A changed label or order here shows in all three forms. The total is printed as stored, not
// summed from the four bases.
void WriteCounts(LineSink& out, const Composition& result) {
    out.WriteLine("Total number of nucleotides: " + Decimal(result.total));
    out.WriteLine("Base count:");
    out.WriteLine("     Adenine: " + Decimal(result.adenine));
    out.WriteLine("     Thymine: " + Decimal(result.thymine));
    out.WriteLine("     Guanine: " + Decimal(result.guanine));
    out.WriteLine("     Cytosine: " + Decimal(result.cytosine));
}

}  // namespace

void WriteScreenComposition(LineSink& out, std::string_view heading, const Composition& result) {
    // Ends the row of progress cells, which were written without a line end.
    out.WriteLine();
    out.WriteLine(kShortRule);
    out.WriteLine(heading);
    out.WriteLine("Molar mass: " + Decimal(result.mass) + " g/mol");
    WriteCounts(out, result);
    out.WriteLine(kLongRule);
}

void WriteDailyComposition(LineSink& out, std::string_view heading, const Composition& result) {
    out.WriteLine();
    out.WriteLine(heading);
    out.WriteLine("Molar mass: " + Decimal(result.mass) + " g/mol");
    WriteCounts(out, result);
    out.WriteLine(kShortRule);
}

void WritePrintComposition(LineSink& out, std::string_view heading, const Composition& result) {
    out.WriteLine();
    out.WriteLine(heading);
    out.WriteLine("Molar mass: " + Decimal(result.mass));
    WriteCounts(out, result);
    out.WriteLine(kShortRule);
}

}  // namespace kq::engine
