/*
 * Lets the user choose a result file and shows it in a viewer window or hands it to the editor,
 * and shows a named text file from the installation root. Each folder opened here is also passed
 * to LeaveCurrent, so the last one passed is what stays current when a function returns. Both
 * viewing paths read the lines first and then give the finished list away to the window.
 */
#include "shell/results/result_files.h"

#include <memory>

#include "dos/folders.h"
#include "shared/options.h"
#include "shell/children/current_folder.h"
#include "shell/viewer/line_list.h"
#include "shell/viewer/open_text_viewer.h"
#include "tv/dialogs/file_dialog.h"

namespace kq::shell {

namespace {

void OpenOnWholeDesktop(tv::TProgram& app, const std::string& title,
                        std::unique_ptr<LineList> list) {
    tv::TGroup& desktop = DesktopOf(app);
    OpenTextViewer(desktop, desktop.GetExtent(), title, tv::wnNoNumber, std::move(list));
}

}  // namespace

std::string ResultFileTitle(const std::string& fullPath) {
    return "Viewing result file " + fullPath;
}

void ViewResultFile(tv::TProgram& app, const kq::InstallPaths& paths, const RunEditor& runEditor) {
    const dos::Folder results = paths.Results();
    LeaveCurrent(results);
    tv::TFileDialog dialog("*.res", "Choose result file:", "Name of file:", tv::fdOpenButton, 0,
                           results.FullPath());
    const std::uint16_t result = DesktopOf(app).ExecView(dialog);
    if (result != tv::cmFileOpen && result != tv::cmOK)
        return;
    // The chosen path is used whole: cut at 79 characters it would name
    // another file.
    const std::string path = dialog.GetFileName();
    const dos::Folder options = paths.Options();
    LeaveCurrent(options);
    const AdvancedOptions advanced = ReadAdvancedOptions(options, 4);
    if (advanced.OpenInEditor == 1) {
        // Calling an empty std::function throws, so without an editor the choice is dropped, and
        // no viewer opens either.
        if (runEditor)
            runEditor(path);
        return;
    }
    // The path is passed twice: as the file to open and as the name in the no-access line.
    auto list = std::make_unique<LineList>(ReadLinesOrNoAccess(options, path, path));
    OpenOnWholeDesktop(app, ResultFileTitle(path), std::move(list));
}

void ViewTextFile(tv::TProgram& app, const kq::InstallPaths& paths, const std::string& fileToShow) {
    const dos::Folder root = paths.Root();
    LeaveCurrent(root);
    auto list = std::make_unique<LineList>(ReadLinesOrNoAccess(root, fileToShow, fileToShow));
    OpenOnWholeDesktop(app, fileToShow, std::move(list));
}

}  // namespace kq::shell
