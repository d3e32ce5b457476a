/*
 * Shows files in viewer windows that cover the desktop, or hands a chosen result file to the
 * caller's editor function. Both entry points work through the process's current folder, which
 * they change and do not restore, so a caller that depends on it must set it again.
 */
#include "shell/results/result_files.h"

#include <memory>

#include "dos/folders.h"
#include "shared/options.h"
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
    dos::ChangeDir(paths.results);
    tv::TFileDialog dialog("*.res", "Choose result file:", "Name of file:", tv::fdOpenButton, 0);
    const std::uint16_t result = DesktopOf(app).ExecView(dialog);
    if (result != tv::cmFileOpen && result != tv::cmOK)
        return;
    // The chosen path is used whole: cut at 79 characters it would name
    // another file.
    const std::string path = dialog.GetFileName();
    // "advopt" is read on every call, so a changed option counts from the next file chosen. The
    // result file is still found after this change of folder because `path` is a full path.
    dos::ChangeDir(paths.options);
    const AdvancedOptions advanced = ReadAdvancedOptions(4);
    if (advanced.OpenInEditor == 1) {
        // With an empty `runEditor` the choice has no effect: the viewer is not used instead.
        if (runEditor)
            runEditor(path);
        return;
    }
    auto list = std::make_unique<LineList>(ReadLinesOrNoAccess(path, path));
    OpenOnWholeDesktop(app, ResultFileTitle(path), std::move(list));
}

void ViewTextFile(tv::TProgram& app, const kq::InstallPaths& paths, const std::string& fileToShow) {
    dos::ChangeDir(paths.root);
    auto list = std::make_unique<LineList>(ReadLinesOrNoAccess(fileToShow, fileToShow));
    OpenOnWholeDesktop(app, fileToShow, std::move(list));
}

}  // namespace kq::shell
