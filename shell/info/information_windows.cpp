/*
 * Builds the about box, the two restriction site windows and the protein info window. Each list
 * window follows one path: open the folder, make it current, fill a LineList and hand its
 * ownership to OpenTextViewer. The message boxes hold the call until they are answered, while the
 * viewer windows stay on the desktop after it returns.
 */
#include "shell/info/information_windows.h"

#include <memory>

#include "dos/directory_search.h"
#include "dos/environment.h"
#include "dos/folders.h"
#include "shell/children/current_folder.h"
#include "shell/viewer/line_list.h"
#include "shell/viewer/open_text_viewer.h"
#include "tv/controls/text_layout.h"
#include "tv/dialogs/message_box.h"

namespace kq::shell {

namespace {

// The bare name of a site file: no folder, no extension. Names longer than
// eight characters are shown whole.
std::string SiteName(const std::string& entryName) {
    std::string name = entryName;
    // Only the last dot counts: "a.long.name.rs" gives "a.long.name".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

}  // namespace

std::string AboutText() {
    std::string text;
    // The mark is repeated for each line, because centring applies line by line.
    text += tv::kCentreMark;
    text += "KQ\n";
    text += tv::kCentreMark;
    text += "Version 6.01\n";
    text += tv::kCentreMark;
    text += "Dos Vesion: " + dos::OsRelease();
    return text;
}

void ShowAbout(tv::TProgram&) {
    tv::MessageBoxRect(tv::TRect(20, 6, 60, 17), AboutText(), tv::mfInformation | tv::mfOKButton);
}

void ShowSiteLists(tv::TProgram& app, const kq::InstallPaths& paths) {
    // The reminder is one plain text, wrapped by the box (not centred).
    tv::MessageBoxRect(tv::TRect(15, 5, 70, 15),
                       "To change the restriction sites search list change the \"rslist\" "
                       "file in database directory",
                       tv::mfInformation | tv::mfOKButton);
    const dos::Folder database = paths.Database();
    // A missing folder ends the program here, after the reminder box but before either window is
    // opened.
    LeaveCurrent(database);
    auto searched =
        std::make_unique<LineList>(ReadLinesOrNoAccess(database, "rslist", "\"rslist\""));
    OpenTextViewer(DesktopOf(app), tv::TRect(0, 0, 80, 12),
                   "Following restriction sites will be searched:", tv::wnNoNumber,
                   std::move(searched));

    const dos::Folder inBaseFolder = paths.Database();
    LeaveCurrent(inBaseFolder);
    auto inBase = std::make_unique<LineList>();
    for (const dos::DirEntry& entry : dos::FindEntries(inBaseFolder, "*.rs")) {
        // Tested before adding, so the note appears only when at least one more entry exists; a
        // list filled exactly gets none.
        if (inBase->Full()) {
            inBase->AddNote(kRestNotShown);
            break;
        }
        inBase->Add(SiteName(entry.name));
    }
    OpenTextViewer(DesktopOf(app), tv::TRect(0, 12, 80, 23),
                   "Following restriction sites are in base:", 1, std::move(inBase));
}

void ShowProteinInfo(tv::TProgram& app, const kq::InstallPaths& paths) {
    const dos::Folder root = paths.Root();
    LeaveCurrent(root);
    // The lines are read now and kept in the list, so the window does not follow later changes to
    // the file.
    auto list = std::make_unique<LineList>(ReadLinesOrNoAccess(root, "info.txt", "\"info.txt\""));
    tv::TGroup& desktop = DesktopOf(app);
    OpenTextViewer(desktop, desktop.GetExtent(), "Protein info", tv::wnNoNumber, std::move(list));
}

}  // namespace kq::shell
