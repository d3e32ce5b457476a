#pragma once
// The enzyme table of the distribution: "name<TAB>site" lines, "#" comment
// lines and blank lines ignored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kq::tools {

struct Enzyme {
    std::string name;  // the site file is name + ".rs"
    std::string site;  // lowercase a, c, g, t
};

struct EnzymeTable {
    std::vector<Enzyme> enzymes;
    std::string error;  // "line 3: ..." when the table is faulty; then no enzymes
};

// Parses the table text (CR LF or LF lines). A line without a tab, an empty
// name, a name with a "/" or blank, a name given twice, or a site that is
// not lowercase a, c, g, t only is a fault.
EnzymeTable ParseEnzymes(std::string_view text);

}  // namespace kq::tools
