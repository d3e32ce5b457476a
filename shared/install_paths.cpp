#include "shared/install_paths.h"

#include <climits>
#include <optional>

#include "dos/environment.h"
#include "dos/runtime_error.h"
#include "dos/text_file.h"

namespace kq {

namespace {

std::string FolderPath(const std::string& root, std::string_view folder) {
    std::string path = root;
    path += '/';
    path += folder;
    return path;
}

constexpr std::string_view kSetLine = "SET KQD=";

// The longest line of the start-up file read whole: "SET KQD=" and the
// longest path the system takes. A longer root keeps at least this much,
// which is already too long to name any folder, so it can never name
// another place.
constexpr std::size_t kLongestStartupLine = kSetLine.size() + PATH_MAX;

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
        std::string line = file.ReadLine(kLongestStartupLine);
        if (line.starts_with(kSetLine))
            root = line.substr(kSetLine.size());
    }
    file.Close();
    return root;
}

}  // namespace

InstallPaths MakeInstallPaths(std::string_view root) {
    InstallPaths paths;
    paths.root = std::string(root);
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
