#include "shared/file_kinds.h"

namespace kq {

namespace {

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

kq::dos::RecordFile OpenSequenceFile(const kq::dos::Folder& database, std::string_view name) {
    return kq::dos::RecordFile::OpenRead(database, SequenceFileName(name));
}

kq::dos::TextFile OpenSiteList(const kq::dos::Folder& database) {
    return kq::dos::TextFile::OpenRead(database, kSiteListName);
}

std::vector<std::string> ReadSiteList(const kq::dos::Folder& database) {
    kq::dos::TextFile file = OpenSiteList(database);
    std::vector<std::string> names;
    while (!file.Eof()) names.push_back(file.ReadLine(kMaxLineLength));
    file.Close();
    return names;
}

std::string ReadSite(const kq::dos::Folder& database, std::string_view site) {
    kq::dos::TextFile file = kq::dos::TextFile::OpenRead(database, SiteFileName(site));
    std::string line = file.ReadLine(kMaxLineLength);
    file.Close();
    return line;
}

OutputFile CreateProteinResultFile(const kq::dos::Folder& results, std::string_view name) {
    return OutputFile::CreateOwn(results, ProteinResultFileName(name));
}

OutputFile CreateMistakesFile(const kq::dos::Folder& results, std::string_view name) {
    return OutputFile::CreateOwn(results, MistakesFileName(name));
}

OutputFile CreateCounterSaveFile(const kq::dos::Folder& results, std::string_view name) {
    return OutputFile::ReplaceOwn(results, CounterSaveFileName(name));
}

}  // namespace kq
