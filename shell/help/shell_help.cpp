#include "shell/help/shell_help.h"

#include "dos/folders.h"
#include "tv/help/dos_stream.h"

namespace kq::shell {

TShellHelpWindow::TShellHelpWindow(std::unique_ptr<tv::THelpFile> file, std::uint16_t context)
    : THelpWindow(std::move(file), context) {}

const tv::TPalette& TShellHelpWindow::GetPalette() const {
    static const tv::TPalette shellHelpPalette{16, 17, 18, 19, 20, 47, 21, 13};
    return shellHelpPalette;
}

void ShowHelp(tv::TProgram& app, const kq::InstallPaths& paths) {
    dos::ChangeDir(paths.root);
    auto stream = std::make_unique<tv::TDosStream>(kHelpFileName, tv::stOpenRead);
    auto file = std::make_unique<tv::THelpFile>(std::move(stream));
    if (file->Stream()->status != tv::stOk)
        return;  // no help file: nothing is shown
    const std::uint16_t context = app.GetHelpCtx();
    auto window = app.ValidView(std::make_unique<TShellHelpWindow>(std::move(file), context));
    if (!window)
        return;
    tv::TGroup& owner = app.desktop != nullptr ? static_cast<tv::TGroup&>(*app.desktop) : app;
    owner.ExecView(*window);
}

}  // namespace kq::shell
