/*
 * Gathers the version, the last update and two file counts of an installation into a StartupInfo,
 * then formats and shows them. The scan visits the updates folder first and the database folder
 * second, so the database folder is the one left current. The text and the box work from the
 * struct alone and do not read the disk again.
 */
#include "shell/startup/startup_scan.h"

#include "dos/directory_search.h"
#include "dos/folders.h"
#include "dos/text_file.h"
#include "shell/children/current_folder.h"
#include "tv/controls/text_layout.h"
#include "tv/dialogs/message_box.h"

namespace kq::shell {

namespace {

constexpr std::size_t kMaxLine = 255;

std::int32_t CountEntries(const kq::dos::Folder& folder, std::string_view pattern) {
    return static_cast<std::int32_t>(kq::dos::FindEntries(folder, pattern).size());
}

}  // namespace

StartupInfo RunStartupScan() {
    return RunStartupScan(kq::LocateInstallation());
}

StartupInfo RunStartupScan(const kq::InstallPaths& paths) {
    StartupInfo info;
    info.paths = paths;

    const kq::dos::Folder updates = paths.Updates();
    LeaveCurrent(updates);
    kq::dos::TextFile log = kq::dos::TextFile::OpenRead(updates, "log.upd");
    info.version = log.ReadLine(kMaxLine);
    while (!log.Eof()) {
        // Each record overwrites the one before, also when it is cut short: the lines "7", "a",
        // "b", "c", "d" give version "7" and a last update of "d" and two empty strings.
        for (std::string& line : info.lastUpdate) line = log.ReadLine(kMaxLine);
    }
    log.Close();

    const kq::dos::Folder database = paths.Database();
    LeaveCurrent(database);
    info.sequenceFiles = CountEntries(database, "*.prt");
    info.siteFiles = CountEntries(database, "*.rs");
    return info;
}

std::string InstallInfoText(const StartupInfo& info) {
    const std::string lines[] = {
        "Install information:",
        "",
        "KQ Version " + info.version,
        "",
        "Number of proteins in base: " + std::to_string(info.sequenceFiles),
        "Number of restriction sites in base: " + std::to_string(info.siteFiles),
        "Last update: " + info.lastUpdate[0] + ":" + info.lastUpdate[1] + ":" + info.lastUpdate[2],
    };
    std::string text;
    for (const std::string& line : lines) {
        // The centre mark makes the text non-empty after the first line, so blank lines still get
        // their line break.
        if (!text.empty())
            text += '\n';
        text += tv::kCentreMark;
        text += line;
    }
    // The marks and line breaks count towards the limit too.
    if (text.size() > kMaxLine)
        text.resize(kMaxLine);
    return text;
}

void ShowInstallInfo(const StartupInfo& info) {
    tv::MessageBoxRect(tv::TRect(20, 3, 60, 20), InstallInfoText(info),
                       tv::mfInformation | tv::mfOKButton);
}

}  // namespace kq::shell
