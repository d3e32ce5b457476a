// kq enzymes: the enzyme table (REBASE, as restriction/data/enzyme_table.inc
// holds it), or the part of it the filters choose.

#include <fnmatch.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kq/command.h"
#include "kq/errors.h"
#include "kq/formats/table.h"
#include "kq/output.h"
#include "restriction/enzyme_table.h"

namespace kq::cli {

namespace {

using restriction::Enzyme;

// Patterns are alternatives: one hit is enough, and an empty list accepts every name. fnmatch
// returns 0 on a match and compares the whole name, so 'bsa*' finds BsaI through FNM_CASEFOLD,
// while a bare 'bsa' does not.
bool Matches(const std::vector<std::string>& patterns, const std::string& name) {
    if (patterns.empty())
        return true;
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
        return ::fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    });
}

int Run(const Invocation& call) {
    Output output(call.OutputPath());
    // This listing returns before the patterns and filters below are read, so they have no effect
    // on it.
    if (call.Has("suppliers")) {
        auto rows = MakeRowWriter(call.OutputFormat(),
                                  {{"code", false, 4}, {"supplier", false, 36}, {"enzymes", true, 7}},
                                  output);
        for (const restriction::Supplier& s : restriction::Suppliers()) {
            const std::string code(1, s.code);
            rows->Row({Cell::Of(code), Cell::Of(s.name),
                       Cell::Of(static_cast<std::uint64_t>(restriction::EnzymesOfSupplier(s.code).size()))});
        }
        rows->Finish();
        output.Commit();
        return kExitSuccess;
    }
    std::vector<char> suppliers;
    // Names and letter codes both end up as one-letter codes, the form the table's own supplier
    // strings are searched for. An unknown entry throws before a row is written or the output
    // committed.
    for (const std::string& text : call.List("supplier")) {
        const restriction::Supplier* s = restriction::FindSupplier(text);
        if (s == nullptr)
            throw UsageError("unknown supplier '" + text + "' (kq enzymes --suppliers lists them)");
        suppliers.push_back(s->code);
    }
    std::vector<std::string> patterns;
    // A "-" is not a pattern. If it is the only input, the list stays empty and Matches lets every
    // name through.
    for (const std::string& input : call.Inputs())
        if (input != "-")
            patterns.push_back(input);
    // The default of 0 excludes no site, so the test in the loop needs no separate check for
    // whether the option was given.
    const auto minLength = static_cast<std::size_t>(call.Number("min-site-length", 0, 1000, 0));
    const bool blunt = call.Has("blunt");
    const bool sticky = call.Has("sticky");
    const bool commercial = call.Has("commercial");

    auto rows = MakeRowWriter(call.OutputFormat(),
                              {{"name", false, 12},
                               {"site", false, 16},
                               {"length", true, 6},
                               {"cut_top", false, 8},
                               {"cut_bottom", false, 10},
                               {"end", false, 5},
                               {"overhang", true, 8},
                               {"suppliers", false, 9}},
                              output);
    // Filters combine with AND: an enzyme gets a row only if it passes each one given. Rows keep
    // the table's order.
    for (const Enzyme& e : restriction::AllEnzymes()) {
        if (e.site.size() < minLength || !Matches(patterns, e.name) || (commercial && !e.Commercial()))
            continue;
        // One shared supplier is enough: with B and N chosen, an enzyme whose codes are "NX"
        // stays. Without --supplier the list is empty and this test is skipped.
        if (!suppliers.empty() && std::none_of(suppliers.begin(), suppliers.end(), [&](char c) {
                return e.suppliers.find(c) != std::string::npos;
            }))
            continue;
        // With a cutCount of 0 the first cut carries no information, so end may be used only where
        // known is true. The filters and columns below all check that first.
        const bool known = e.cutCount > 0;
        const auto end = restriction::EndTypeOf(e.cuts[0]);
        // An enzyme without a known cut counts as neither blunt nor sticky, so either option drops
        // it.
        if ((blunt || sticky) && !known)
            continue;
        // With both options given neither half of this test can be true, so --blunt --sticky
        // together keep every enzyme whose cut is known.
        if ((blunt && !sticky && end != restriction::EndType::Blunt) ||
            (sticky && !blunt && end == restriction::EndType::Blunt))
            continue;
        std::string top = ".", bottom = ".";
        if (known) {
            top = std::to_string(e.cuts[0].top);
            bottom = std::to_string(e.cuts[0].bottom);
            // A second cut is joined to the first strand by strand: cuts of -10/-15 and 23/18 give
            // "-10,23" for the top and "-15,18" for the bottom. The end column still describes the
            // first cut alone.
            if (e.cutCount > 1) {
                top += "," + std::to_string(e.cuts[1].top);
                bottom += "," + std::to_string(e.cuts[1].bottom);
            }
        }
        const std::string endName = known ? std::string(restriction::EndTypeName(end)) : ".";
        const std::string suppliersText = e.suppliers.empty() ? "." : e.suppliers;
        // The overhang is a number cell only when the cut is known. A blunt cutter's 0 thus stays
        // distinct from the "." of an unknown cut.
        rows->Row({Cell::Of(e.name), Cell::Of(e.site), Cell::Of(static_cast<std::uint64_t>(e.site.size())),
                   Cell::Of(top), Cell::Of(bottom), Cell::Of(endName),
                   known ? Cell::Of(static_cast<std::int64_t>(e.OverhangLength())) : Cell::Of("."),
                   Cell::Of(suppliersText)});
    }
    // The row writer writes through output, so it has to finish before the commit.
    rows->Finish();
    output.Commit();
    return kExitSuccess;
}

// Run looks these options up by the same strings, so a name changed here must change there too.
constexpr OptionSpec kOptions[] = {
    {"supplier", 0, "LIST", "only enzymes of these suppliers (letter code or name)"},
    {"commercial", 0, "", "only enzymes with a supplier"},
    {"min-site-length", 0, "N", "only sites of at least N letters"},
    {"blunt", 0, "", "only enzymes that leave blunt ends"},
    {"sticky", 0, "", "only enzymes that leave 5' or 3' overhangs"},
    {"suppliers", 0, "", "list the suppliers (code, name, enzymes) instead"},
};

}  // namespace

// A const at namespace scope is local to its file by default; this declaration gives the command
// external linkage so that other files can refer to it.
extern const Command kEnzymesCommand;
const Command kEnzymesCommand{
    "enzymes",
    "the enzyme table: sites, cuts, overhangs, suppliers",
    "[PATTERN...]",
    "The restriction enzymes kq knows: REBASE as Debian's python3-biopython\n"
    "ships it (1065 enzymes, 15 suppliers). PATTERNs choose names, any case,\n"
    "with * and ? as in the shell ('Bsa*'); the options narrow the list.\n"
    "\n"
    "Columns: name site length cut_top cut_bottom end overhang suppliers. The\n"
    "cuts count the bases from the site's first base to the cut in the top\n"
    "and the bottom strand (negative: before the site): EcoRI, G^AATT_C, is 1\n"
    "and 5; an enzyme that cuts on both sides has two of each (BaeI: -10,23\n"
    "and -15,18); '.' when REBASE knows no cut. end is blunt, 5' or 3' and\n"
    "overhang its length in bases; suppliers are letter codes (--suppliers).\n",
    kOptions,
    kTableFormats,
    Run,
};

}  // namespace kq::cli
