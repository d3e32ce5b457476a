/*
 * Expands the enzyme data into constant arrays, builds the Enzyme list from them on first use and
 * answers lookups over it. Table() keeps that one constant list until the program ends, so the
 * enzyme spans and pointers handed out refer into it and callers never free them. Name lookups
 * lower the case of both sides and scan from the start, so the first match wins.
 */
#include "restriction/enzyme_table.h"

#include <algorithm>
#include <cctype>

#include "restriction/iupac.h"

namespace kq::restriction {

namespace {

struct Row {
    const char* name;
    const char* site;
    int cuts;
    int top1, bottom1, top2, bottom2;
    const char* suppliers;
};

// The same data is included again for kSuppliers with the other macro defined; the #undef keeps
// this row format out of that pass.
constexpr Row kRows[] = {
#define KQ_ENZYME(name, site, cuts, t1, b1, t2, b2, suppliers) \
    {name, site, cuts, t1, b1, t2, b2, suppliers},
#include "restriction/data/enzyme_table.inc"
#undef KQ_ENZYME
};

constexpr Supplier kSuppliers[] = {
#define KQ_SUPPLIER(code, name) {code, name},
#include "restriction/data/enzyme_table.inc"
#undef KQ_SUPPLIER
};

// The local static is filled once, even when several threads make the first call together.
const std::vector<Enzyme>& Table() {
    static const std::vector<Enzyme> table = [] {
        std::vector<Enzyme> enzymes;
        enzymes.reserve(std::size(kRows));
        for (const Row& row : kRows) {
            Enzyme e;
            e.name = row.name;
            e.site = row.site;
            e.cutCount = row.cuts;
            e.cuts = {CutPair{row.top1, row.bottom1}, CutPair{row.top2, row.bottom2}};
            e.suppliers = row.suppliers;
            // Derived from the site, as the rows carry no such column.
            e.palindromic = IsPalindromic(e.site);
            enzymes.push_back(std::move(e));
        }
        return enzymes;
    }();
    return table;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold;
    // hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Levenshtein distance in a single row: after round i, row[j] is the number of edits between the
// first i letters of a and the first j of b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Until it is overwritten, row[j] belongs to the previous round, and the next column
            // needs that value as its diagonal. For "ab" against "b" the last cell goes 1, 1, 1:
            // one deletion.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string_view EndTypeName(EndType type) {
    switch (type) {
        case EndType::Blunt: return "blunt";
        case EndType::FivePrime: return "5'";
        case EndType::ThreePrime: return "3'";
    }
    // Reached only by a value outside the enumerators.
    return "blunt";
}

Enzyme TypedSiteEnzyme(std::string_view site) {
    Enzyme e;
    // Text that is no valid site is kept as typed instead of being refused, so callers have to
    // check it first. cutCount stays 0 and suppliers empty.
    e.site = NormalizedSite(site).value_or(std::string(site));
    e.name = e.site;
    e.palindromic = IsPalindromic(e.site);
    return e;
}

std::span<const Enzyme> AllEnzymes() {
    return Table();
}

std::span<const Supplier> Suppliers() {
    return kSuppliers;
}

const Enzyme* FindEnzyme(std::string_view name) {
    const std::string wanted = Lower(name);
    for (const Enzyme& e : Table())
        if (Lower(e.name) == wanted)
            return &e;
    return nullptr;
}

std::vector<std::string> NearestEnzymeNames(std::string_view name, std::size_t count) {
    const std::string wanted = Lower(name);
    std::vector<std::pair<std::size_t, std::size_t>> scored;  // distance, index
    const auto& table = Table();
    for (std::size_t i = 0; i < table.size(); ++i)
        scored.emplace_back(EditDistance(wanted, Lower(table[i].name)), i);
    // Only the distance is compared; the stable sort leaves equal ones in index order.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < scored.size() && names.size() < count; ++i)
        names.push_back(table[scored[i].second].name);
    return names;
}

const Supplier* FindSupplier(std::string_view codeOrName) {
    const std::string wanted = Lower(codeOrName);
    for (const Supplier& s : kSuppliers) {
        // A one-letter text is tried as a code as well as a name; longer text can match only a
        // name.
        if ((wanted.size() == 1 && wanted[0] == std::tolower(static_cast<unsigned char>(s.code))) ||
            Lower(s.name) == wanted)
            return &s;
    }
    return nullptr;
}

std::vector<const Enzyme*> CommercialEnzymes() {
    std::vector<const Enzyme*> out;
    for (const Enzyme& e : Table())
        if (e.Commercial())
            out.push_back(&e);
    return out;
}

// The code is compared exactly as given, unlike in FindSupplier, so a letter in the other case
// finds nothing; Supplier::code has the right form.
std::vector<const Enzyme*> EnzymesOfSupplier(char code) {
    std::vector<const Enzyme*> out;
    for (const Enzyme& e : Table())
        if (e.suppliers.find(code) != std::string::npos)
            out.push_back(&e);
    return out;
}

}  // namespace kq::restriction
