#include "shell/help/shell_help.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "dos/folders.h"
#include "shell/children/current_folder.h"
#include "shell/viewer/open_text_viewer.h"
#include "tv/help/dos_stream.h"

namespace kq::shell {

TShellHelpWindow::TShellHelpWindow(std::unique_ptr<tv::THelpFile> file, std::uint16_t context)
    : THelpWindow(std::move(file), context) {}

const tv::TPalette& TShellHelpWindow::GetPalette() const {
    static const tv::TPalette shellHelpPalette{16, 17, 18, 19, 20, 47, 21, 13};
    return shellHelpPalette;
}

void ShowHelp(tv::TProgram& app, const kq::InstallPaths& paths) {
    const dos::Folder root = paths.Root();
    LeaveCurrent(root);
    // Only a plain file is read: opening a pipe would wait for a writer for
    // ever. Anything else counts as unreadable, which shows nothing.
    const std::string helpPath = root.PathOf(kHelpFileName);
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(helpPath, error).type();
    if (type != std::filesystem::file_type::regular)
        return;
    auto stream = std::make_unique<tv::TDosStream>(helpPath, tv::stOpenRead);
    auto file = std::make_unique<tv::THelpFile>(std::move(stream));
    if (file->Stream()->status != tv::stOk)
        return;  // no help file: nothing is shown
    const std::uint16_t context = app.GetHelpCtx();
    auto window = app.ValidView(std::make_unique<TShellHelpWindow>(std::move(file), context));
    if (!window)
        return;
    tv::TGroup& owner = DesktopOf(app);
    // On a desktop smaller than the window the window takes the desktop's
    // size, so that its frame, close icon and scroll bars stay in view.
    const tv::TPoint room = owner.size;
    if (room.x < window->size.x || room.y < window->size.y)
        window->Locate(
            tv::TRect(0, 0, std::min(room.x, window->size.x), std::min(room.y, window->size.y)));
    owner.ExecView(*window);
}

}  // namespace kq::shell
