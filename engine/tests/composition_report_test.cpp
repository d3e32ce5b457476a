/*
 * Pins the exact text of the three forms of a composition block. Each test hands a writer a
 * StringSink, a title and a Composition, then compares everything the sink collected, so line
 * ends, indents and rule lengths all count. The sink supplies the line end: "\n" when asked for,
 * "\r\n" by default.
 */
#include "engine/composition_report.h"

#include <gtest/gtest.h>

#include "engine/line_sink.h"

namespace kq::engine {
namespace {

// Nucleotide total first, then the four base counts, with the molar mass last.
const Composition kGaattc{6, 2, 2, 1, 1, 1952};

TEST(CompositionReport, ScreenForm) {
    StringSink out("\n");
    WriteScreenComposition(out, "Counts for single strand DNA", kGaattc);
    EXPECT_EQ(out.Text(),
              "\n"
              "-----\n"
              "Counts for single strand DNA\n"
              "Molar mass: 1952 g/mol\n"
              "Total number of nucleotides: 6\n"
              "Base count:\n"
              "     Adenine: 2\n"
              "     Thymine: 2\n"
              "     Guanine: 1\n"
              "     Cytosine: 1\n"
              "-------------------------\n");
}

// Bases and mass are double those of kGaattc (2 * 1952 = 3904) while the total stays 6, so the
// printed total is not the sum of the bases, 12.
TEST(CompositionReport, DailyForm) {
    StringSink out;
    WriteDailyComposition(out, "Counts for double strand DNA", Composition{6, 4, 4, 2, 2, 3904});
    EXPECT_EQ(out.Text(),
              "\r\n"
              "Counts for double strand DNA\r\n"
              "Molar mass: 3904 g/mol\r\n"
              "Total number of nucleotides: 6\r\n"
              "Base count:\r\n"
              "     Adenine: 4\r\n"
              "     Thymine: 4\r\n"
              "     Guanine: 2\r\n"
              "     Cytosine: 2\r\n"
              "-----\r\n");
}

// An empty title still takes up its line, hence two line ends at the top.
TEST(CompositionReport, PrintFormHasNoUnitAndKeepsTheMinusSign) {
    StringSink out;
    WritePrintComposition(out, "", Composition{6, 0, 0, 0, 0, -90});
    EXPECT_EQ(out.Text(),
              "\r\n"
              "\r\n"
              "Molar mass: -90\r\n"
              "Total number of nucleotides: 6\r\n"
              "Base count:\r\n"
              "     Adenine: 0\r\n"
              "     Thymine: 0\r\n"
              "     Guanine: 0\r\n"
              "     Cytosine: 0\r\n"
              "-----\r\n");
}

}  // namespace
}  // namespace kq::engine
