#pragma once
// The enzyme table compiled into the library: about 1,000 enzymes of REBASE
// with their sites, cuts and suppliers (restriction/data/enzyme_table.inc,
// made by restriction/data/make_enzyme_table.py), and the ways to choose
// from it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "restriction/enzyme.h"

namespace kq::restriction {

struct Supplier {
    char code;
    std::string_view name;
};

// Every enzyme, by name (case-insensitive order).
std::span<const Enzyme> AllEnzymes();
// The suppliers, by code.
std::span<const Supplier> Suppliers();

// The enzyme of that name, any case; null when there is none.
const Enzyme* FindEnzyme(std::string_view name);

// Up to `count` names of the table nearest to `name` (fewest letter edits,
// case ignored; ties in table order), for "did you mean" hints.
std::vector<std::string> NearestEnzymeNames(std::string_view name, std::size_t count = 3);

// The supplier of that code (one letter, any case) or name (any case);
// null when there is none.
const Supplier* FindSupplier(std::string_view codeOrName);

// Enzymes with at least one supplier; with the supplier `code`.
std::vector<const Enzyme*> CommercialEnzymes();
std::vector<const Enzyme*> EnzymesOfSupplier(char code);

}  // namespace kq::restriction
