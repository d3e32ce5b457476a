/*
 * Turns the site list of the database folder into the enzymes a map draws. ReadSiteListEnzymes
 * takes in all names and closes the list before it opens a site file, then hands each name with
 * its first line to EnzymeOfSite. The first file that can't be read ends the work: `problem` is
 * set and the enzymes found so far stay in the result.
 */
#include "shell/map/site_list_enzymes.h"

#include <optional>

#include "dos/runtime_error.h"
#include "dos/text_file.h"
#include "restriction/enzyme_table.h"
#include "restriction/iupac.h"

namespace kq::shell {

namespace {
constexpr std::size_t kMaxLine = 255;
}

bool EnzymeOfSite(const std::string& name, const std::string& site,
                  kq::restriction::Enzyme& enzyme) {
    const std::optional<std::string> normal = kq::restriction::NormalizedSite(site);
    if (!normal || normal->empty())
        return false;
    const kq::restriction::Enzyme* known = kq::restriction::FindEnzyme(name);
    // Both must agree: HindIII listed with "gaattc" becomes the typed site GAATTC, without the
    // table's cut position.
    if (known != nullptr && known->site == *normal)
        enzyme = *known;
    else
        enzyme = kq::restriction::TypedSiteEnzyme(*normal);
    return true;
}

SiteListEnzymes ReadSiteListEnzymes(const kq::dos::Folder& database) {
    SiteListEnzymes result;
    std::vector<std::string> names;
    try {
        kq::dos::TextFile list = kq::dos::TextFile::OpenRead(database, "rslist");
        while (!list.Eof()) names.push_back(list.ReadLine(kMaxLine));
        list.Close();
    } catch (const kq::dos::RuntimeError&) {
        result.problem = "No access to \"rslist\" file";
        return result;
    }
    for (const std::string& name : names) {
        std::string site;
        try {
            kq::dos::TextFile file = kq::dos::TextFile::OpenRead(database, name + ".rs");
            site = file.Eof() ? std::string() : file.ReadLine(kMaxLine);
            file.Close();
        } catch (const kq::dos::RuntimeError&) {
            result.problem = "No access to \"" + name + ".rs\" file";
            return result;
        }
        kq::restriction::Enzyme enzyme;
        if (!EnzymeOfSite(name, site, enzyme))
            continue;
        bool seen = false;
        // Compares the resulting names, not the listed ones, so a typed site is matched by the
        // name TypedSiteEnzyme gave it.
        for (const kq::restriction::Enzyme& e : result.enzymes)
            seen = seen || e.name == enzyme.name;
        if (!seen)
            result.enzymes.push_back(std::move(enzyme));
    }
    return result;
}

}  // namespace kq::shell
