#pragma once
// The sites a restriction map draws: those of the site list "rslist" in
// the database folder, read as the engine reads them (each line, up to 255
// characters, names a site file, the line followed by ".rs", whose first
// line is the site).
//
// A site whose name is an enzyme of the restriction library's table with
// that very site (any case) is that enzyme, so the map knows where it cuts;
// any other site of IUPAC letters is a typed site, marked where it begins.
// A name listed twice is taken once; a site that is empty or holds other
// letters is left out (the engine's search could never find it in a
// sequence of nucleotide letters on both strands either).

#include <string>
#include <vector>

#include "dos/folders.h"
#include "restriction/enzyme.h"

namespace kq::shell {

struct SiteListEnzymes {
    std::vector<kq::restriction::Enzyme> enzymes;
    // Empty, or what could not be read, for a warning box:
    // No access to "rslist" file / No access to "EcoRI.rs" file.
    std::string problem;
};

// Reads "rslist" and its site files from the database folder.
SiteListEnzymes ReadSiteListEnzymes(const kq::dos::Folder& database);

// The enzyme of a site list entry: the table's when the names and sites
// agree, else the typed site; false when `site` is no site of IUPAC letters.
bool EnzymeOfSite(const std::string& name, const std::string& site,
                  kq::restriction::Enzyme& enzyme);

}  // namespace kq::shell
