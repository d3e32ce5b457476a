/*
 * Makes a file name out of a record's word and numbers repeats, remembering every name given.
 */
#include "fasta2prt/record_names.h"

namespace kq::tools {

std::string SafeFileName(std::string_view word) {
    std::string name;
    for (const char ch : word.substr(0, kMaxSafeName)) {
        const bool safe = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                          (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
        name += safe ? ch : '_';
    }
    return name.empty() ? "record" : name;
}

std::string RecordFileNames::Take(std::string_view word) {
    const std::string base = SafeFileName(word);
    std::string name = base;
    // A base may itself look numbered: after "chr1" twice, the word "chr1-2" finds its name taken
    // and gives "chr1-2-2".
    for (int number = 2; taken_.count(name) != 0; ++number)
        name = base + "-" + std::to_string(number);
    taken_.insert(name);
    return name;
}

}  // namespace kq::tools
