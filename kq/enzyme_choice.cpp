/*
 * Turns the enzyme options of a command line into a list of distinct enzymes, and tests a record's
 * header for a circular molecule. WithEnzymeChoice puts the shared options into a command's table,
 * and ChosenEnzymes later reads the parsed Invocation by the same long names, so a name changed in
 * one place must change in the other. Names, typed sites and table sets all pass through one add
 * step, whose order of calls fixes the order of the result. A wrong name, site or supplier ends
 * the choice with an exception, so no partial list is returned.
 */
#include "kq/enzyme_choice.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <string>

#include "kq/errors.h"
#include "restriction/enzyme_table.h"
#include "restriction/iupac.h"

namespace kq::cli {

namespace {

constexpr OptionSpec kChoice[] = {
    {"enzymes", 'e', "LIST", "enzymes by name, comma-separated, any case (EcoRI,BamHI)"},
    {"enzyme-file", 0, "FILE", "enzyme names from FILE, one a line"},
    {"site", 's', "LIST", "typed sites in IUPAC letters (GANTC), named by their letters"},
    {"commercial", 0, "", "every enzyme with a supplier"},
    {"supplier", 0, "LIST", "the enzymes of these suppliers (letter code or name; see kq enzymes)"},
    {"all", 0, "", "every enzyme of the table"},
};

std::string Trimmed(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return std::string(text.substr(b, e - b));
}

// Returns only for a known name; otherwise the nearest names, joined by ", ", go into the
// UsageError.
const restriction::Enzyme& Named(const std::string& name) {
    const restriction::Enzyme* e = restriction::FindEnzyme(name);
    if (e == nullptr) {
        std::string hint;
        for (const auto& near : restriction::NearestEnzymeNames(name))
            hint += (hint.empty() ? "" : ", ") + near;
        throw UsageError("unknown enzyme '" + name + "' (did you mean " + hint + "?)");
    }
    return *e;
}

}  // namespace

std::vector<OptionSpec> WithEnzymeChoice(std::initializer_list<OptionSpec> own) {
    std::vector<OptionSpec> options(std::begin(kChoice), std::end(kChoice));
    options.insert(options.end(), own.begin(), own.end());
    return options;
}

std::vector<restriction::Enzyme> ChosenEnzymes(const Invocation& call) {
    std::vector<restriction::Enzyme> chosen;
    std::set<std::string> names;
    // insert().second is true only the first time a name is seen, so EcoRI given by -e and met
    // again under --all keeps its first place.
    auto add = [&](const restriction::Enzyme& e) {
        if (names.insert(e.name).second)
            chosen.push_back(e);
    };
    for (const std::string& name : call.List("enzymes"))
        if (!Trimmed(name).empty())
            add(Named(Trimmed(name)));
    for (const std::string& path : call.List("enzyme-file")) {
        std::ifstream file(path);
        if (!file)
            throw Failure(path + ": cannot open the enzyme file");
        std::string line;
        while (std::getline(file, line)) {
            // Trimming also removes the '\r' of a CRLF file and lets an indented # start a
            // comment. A # after a name is not cut off: the whole line is looked up.
            const std::string name = Trimmed(line);
            if (!name.empty() && name[0] != '#')
                add(Named(name));
        }
        // getline stops alike at the end of the file and at a read error; bad() tells them apart,
        // so a list cut short isn't taken as whole.
        if (file.bad())
            throw Failure(path + ": cannot read the enzyme file");
    }
    for (const std::string& text : call.List("site")) {
        const auto site = restriction::NormalizedSite(Trimmed(text));
        if (!site)
            throw UsageError("not a recognition site: '" + text +
                             "' (letters A C G T R Y S W K M B D H V N)");
        add(restriction::TypedSiteEnzyme(*site));
    }
    // Codes are gathered before the table is walked, so the order of the suppliers given does not
    // affect the result.
    std::vector<char> suppliers;
    for (const std::string& text : call.List("supplier")) {
        const restriction::Supplier* s = restriction::FindSupplier(Trimmed(text));
        if (s == nullptr)
            throw UsageError("unknown supplier '" + text + "' (kq enzymes --suppliers lists them)");
        suppliers.push_back(s->code);
    }
    const bool all = call.Has("all");
    const bool commercial = call.Has("commercial");
    if (all || commercial || !suppliers.empty()) {
        for (const restriction::Enzyme& e : restriction::AllEnzymes()) {
            const bool bySupplier = std::any_of(suppliers.begin(), suppliers.end(), [&](char c) {
                return e.suppliers.find(c) != std::string::npos;
            });
            if (all || (commercial && e.Commercial()) || bySupplier)
                add(e);
        }
    }
    // Also reached when an enzyme file holds nothing but blank lines and comments.
    if (chosen.empty())
        throw UsageError(
            "no enzymes chosen: use -e, -s, --enzyme-file, --commercial, --supplier or --all");
    return chosen;
}

// Compares whole lower-cased words: "pUC19 Circular" matches at its second word, "circularized"
// does not. Trailing blanks yield one empty word, which matches nothing and ends the loop.
bool HeaderSaysCircular(std::string_view header) {
    std::size_t i = 0;
    while (i < header.size()) {
        while (i < header.size() && std::isspace(static_cast<unsigned char>(header[i]))) ++i;
        std::size_t j = i;
        while (j < header.size() && !std::isspace(static_cast<unsigned char>(header[j]))) ++j;
        std::string word(header.substr(i, j - i));
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (word == "circular" || word == "topology=circular" || word == "[topology=circular]")
            return true;
        i = j;
    }
    return false;
}

}  // namespace kq::cli
