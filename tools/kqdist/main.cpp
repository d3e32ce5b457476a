// kqdist: makes the data files of the distribution at build time.
//
//   kqdist info OUT                   "info.txt" from the engine's tables
//   kqdist options FOLDER             "options" and "advopt" with the default
//                                     records, by the front end's own writer
//   kqdist sites TABLE FOLDER NAME... a site file NAME.rs for every enzyme
//                                     of TABLE and "rslist" listing the NAMEs
//   kqdist text IN OUT                IN with CR LF line ends
//
// Every text file is written with CR LF line ends. Exit codes: 0 done, 1
// wrong arguments or a faulty table, otherwise the runtime's error number.

#include <cstdio>
#include <string>
#include <vector>

#include "dos/folders.h"
#include "dos/runtime_error.h"
#include "dos/text_file.h"
#include "kqdist/enzymes.h"
#include "kqdist/info_text.h"
#include "shared/file_kinds.h"
#include "shared/options.h"

namespace {

// Source texts of the distribution have no line limit of their own.
constexpr std::size_t kLongestSourceLine = std::size_t{1} << 20;

int Fault(const std::string& text) {
    const std::string line = "kqdist: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 1;
}

std::vector<std::string> ReadLines(const std::string& name) {
    kq::dos::TextFile file = kq::dos::TextFile::OpenRead(name);
    std::vector<std::string> lines;
    while (!file.Eof()) lines.push_back(file.ReadLine(kLongestSourceLine));
    file.Close();
    return lines;
}

void WriteLines(const std::string& name, const std::vector<std::string>& lines) {
    kq::dos::TextFile file = kq::dos::TextFile::Create(name);
    for (const std::string& line : lines) file.WriteLine(line);
    file.Close();
}

int Sites(const std::string& tableName, const std::string& folder,
          const std::vector<std::string>& listed) {
    std::string text;
    for (const std::string& line : ReadLines(tableName)) text += line + "\n";
    const kq::tools::EnzymeTable table = kq::tools::ParseEnzymes(text);
    if (!table.error.empty())
        return Fault(tableName + ": " + table.error);
    for (const std::string& name : listed) {
        bool known = false;
        for (const kq::tools::Enzyme& e : table.enzymes) known = known || e.name == name;
        if (!known)
            return Fault(name + " is not in " + tableName);
    }
    for (const kq::tools::Enzyme& e : table.enzymes) {
        WriteLines(folder + "/" + kq::SiteFileName(e.name), {e.site});
    }
    WriteLines(folder + "/" + std::string(kq::kSiteListName), listed);
    return 0;
}

int Run(const std::vector<std::string>& args) {
    const std::string command = args.empty() ? "" : args[0];
    if (command == "info" && args.size() == 2) {
        WriteLines(args[1], kq::tools::InfoLines());
        return 0;
    }
    if (command == "options" && args.size() == 2) {
        const kq::dos::Folder folder = kq::dos::Folder::Open(args[1]);
        kq::WriteGeneralOptions(folder, kq::DefaultGeneralOptions());
        kq::WriteAdvancedOptions(folder, kq::DefaultAdvancedOptions());
        return 0;
    }
    if (command == "sites" && args.size() >= 3) {
        return Sites(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    }
    if (command == "text" && args.size() == 3) {
        WriteLines(args[2], ReadLines(args[1]));
        return 0;
    }
    return Fault(
        "usage: kqdist info OUT | options FOLDER | sites TABLE FOLDER NAME... | text IN OUT");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const kq::dos::RuntimeError& error) {
        return kq::dos::ReportRuntimeError(error);
    }
}
