/*
 * Builds file names by adding a fixed extension and opens each kind of file in its own mode.
 * Sequence and site files are opened for reading, result files through OutputFile. The Open and
 * Create functions hand the open file to the caller, while ReadSiteList and ReadSite close theirs
 * before returning.
 */
#include "shared/file_kinds.h"

namespace kq {

namespace {

// The extension is added without looking at the name, so callers pass it bare: "lambda.prt" would
// become "lambda.prt.prt".
std::string WithExtension(std::string_view name, std::string_view extension) {
    std::string full(name);
    full += extension;
    return full;
}

}  // namespace

std::string SequenceFileName(std::string_view name) {
    return WithExtension(name, kSequenceExtension);
}

std::string SiteFileName(std::string_view site) {
    return WithExtension(site, kSiteExtension);
}

std::string ProteinResultFileName(std::string_view name) {
    return WithExtension(name, kResultExtension);
}

std::string MistakesFileName(std::string_view name) {
    return WithExtension(name, kMistakesExtension);
}

std::string CounterSaveFileName(std::string_view name) {
    return WithExtension(name, kCounterSaveExtension);
}

kq::dos::RecordFile OpenSequenceFile(std::string_view name) {
    return kq::dos::RecordFile::OpenRead(SequenceFileName(name));
}

kq::dos::TextFile OpenSiteList() {
    return kq::dos::TextFile::OpenRead(kSiteListName);
}

std::vector<std::string> ReadSiteList() {
    kq::dos::TextFile file = OpenSiteList();
    std::vector<std::string> names;
    while (!file.Eof()) names.push_back(file.ReadLine(kMaxLineLength));
    file.Close();
    return names;
}

std::string ReadSite(std::string_view site) {
    kq::dos::TextFile file = kq::dos::TextFile::OpenRead(SiteFileName(site));
    // Read without asking for the end of the file first, so an empty site file relies on ReadLine
    // giving "" there.
    std::string line = file.ReadLine(kMaxLineLength);
    file.Close();
    return line;
}

OutputFile CreateProteinResultFile(std::string_view name) {
    return OutputFile::CreateOwn(ProteinResultFileName(name));
}

OutputFile CreateMistakesFile(std::string_view name) {
    return OutputFile::CreateOwn(MistakesFileName(name));
}

OutputFile CreateCounterSaveFile(std::string_view name) {
    return OutputFile::ReplaceOwn(CounterSaveFileName(name));
}

}  // namespace kq
