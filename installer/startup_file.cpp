#include "installer/startup_file.h"

#include "dos/folders.h"
#include "dos/runtime_error.h"
#include "dos/text_file.h"

namespace kq::installer {
namespace {

constexpr std::string_view kKqdMark = "SET KQD";

// Creates every missing folder of `path`, the first missing one first.
void MakeFolderChain(std::string_view path) {
    if (path.empty() || dos::FolderExists(path))
        return;
    std::size_t slash = path.find_last_not_of('/');
    slash = slash == std::string_view::npos ? std::string_view::npos : path.rfind('/', slash);
    if (slash != std::string_view::npos && slash > 0)
        MakeFolderChain(path.substr(0, slash));
    dos::MakeDir(path);
}

}  // namespace

std::string InstallationLine(std::string_view installationFolder) {
    std::string line = "SET KQD=";
    line += installationFolder;
    line += "/ruziv";
    return line;
}

bool HasInstallationLine(std::string_view path) {
    dos::TextFile file;
    try {
        file = dos::TextFile::OpenRead(path);
    } catch (const dos::RuntimeError& error) {
        if (error.Number() == dos::kFileNotFound || error.Number() == dos::kPathNotFound)
            return false;  // no start-up file yet: nothing installed
        throw;
    }
    bool found = false;
    while (!found && !file.Eof()) found = file.ReadLine(kKqdMark.size()) == kKqdMark;
    file.Close();
    return found;
}

void AppendStartupLine(std::string_view driveFolder, std::string_view line) {
    MakeFolderChain(driveFolder);
    dos::ChangeDir(driveFolder);
    dos::TextFile file = dos::FileExists(kStartupFileName)
                             ? dos::TextFile::Append(kStartupFileName)
                             : dos::TextFile::Create(kStartupFileName);
    file.WriteLine(line);
    file.Close();
}

}  // namespace kq::installer
