/*
 * Parses the enzyme table in one pass. ParseEnzymes cuts off a line at a time, skips blank and
 * comment lines, splits the others at a tab and checks name, site and repetition in that order.
 * The first fault ends the parse and empties the list, so a caller looks at error before it uses
 * enzymes.
 */
#include "kqdist/enzymes.h"

#include <set>

namespace kq::tools {

namespace {

bool IsSite(std::string_view site) {
    if (site.empty())
        return false;
    for (const char c : site) {
        if (c != 'a' && c != 'c' && c != 'g' && c != 't')
            return false;
    }
    return true;
}

bool IsName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        // The cast keeps bytes from 128 up, negative where char is signed, from counting as
        // control bytes.
        if (c == '/' || c == ' ' || c == '\t' || static_cast<unsigned char>(c) < 32)
            return false;
    }
    return true;
}

}  // namespace

EnzymeTable ParseEnzymes(std::string_view text) {
    EnzymeTable table;
    std::set<std::string> seen;
    int number = 0;
    auto fault = [&](const std::string& why) {
        table.enzymes.clear();
        table.error = "line " + std::to_string(number) + ": " + why;
        return table;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before any line is skipped, so the number in a fault is the line's place in the
        // file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return fault("no tab between name and site");
        Enzyme enzyme{std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))};
        if (!IsName(enzyme.name))
            return fault("bad name \"" + enzyme.name + "\"");
        if (!IsSite(enzyme.site))
            return fault("site of " + enzyme.name + " is not a, c, g, t");
        if (!seen.insert(enzyme.name).second)
            return fault(enzyme.name + " given twice");
        table.enzymes.push_back(std::move(enzyme));
    }
    return table;
}

}  // namespace kq::tools
