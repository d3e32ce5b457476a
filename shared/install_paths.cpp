#include "shared/install_paths.h"

#include <optional>

#include "dos/environment.h"
#include "dos/runtime_error.h"
#include "dos/text_file.h"

namespace kq {

namespace {

std::string CutPath(std::string path) {
    if (path.size() > kMaxPathLength)
        path.resize(kMaxPathLength);
    return path;
}

std::string FolderPath(const std::string& root, std::string_view folder) {
    std::string path = root;
    path += '/';
    path += folder;
    return CutPath(std::move(path));
}

constexpr std::string_view kSetLine = "SET KQD=";

// The root named by the last "SET KQD=" line of the start-up file, "" when
// there is none or no start-up file at all.
std::string RootFromStartupFile() {
    kq::dos::TextFile file;
    try {
        file = kq::dos::TextFile::OpenRead(kq::dos::StartupFilePath());
    } catch (const kq::dos::RuntimeError& error) {
        // No start-up file (or no system-drive folder) is a machine on
        // which nothing was installed yet: the root is empty.
        if (error.Number() == kq::dos::kFileNotFound || error.Number() == kq::dos::kPathNotFound) {
            return "";
        }
        throw;
    }
    std::string root;
    while (!file.Eof()) {
        // The root is cut at 79 later, so a line longer than the longest
        // line kept loses nothing that matters.
        std::string line = file.ReadLine();
        if (line.starts_with(kSetLine))
            root = line.substr(kSetLine.size());
    }
    file.Close();
    return root;
}

}  // namespace

InstallPaths MakeInstallPaths(std::string_view root) {
    InstallPaths paths;
    paths.root = CutPath(std::string(root));
    paths.database = FolderPath(paths.root, "database");
    paths.options = FolderPath(paths.root, "options");
    paths.results = FolderPath(paths.root, "results");
    paths.updates = FolderPath(paths.root, "updates");
    paths.utils = FolderPath(paths.root, "utils");
    return paths;
}

std::string FindInstallRoot() {
    // DOS has no empty variables ("SET KQD=" removes it), so an empty KQD
    // counts as unset.
    if (std::optional<std::string> kqd = kq::dos::GetEnv("KQD"); kqd && !kqd->empty())
        return *kqd;
    return RootFromStartupFile();
}

InstallPaths LocateInstallation() {
    return MakeInstallPaths(FindInstallRoot());
}

}  // namespace kq
