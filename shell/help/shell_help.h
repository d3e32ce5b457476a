#pragma once
// Help: command 210 opens "helpdos.hlp" of the installation root in a help
// window and runs it modally until the user closes it.
//
// Every use opens the file anew and the window owns it, so closing the
// window leaves no descriptor open. A missing or unreadable file shows
// nothing at all; a file that does not parse shows "No help available in
// this context.". The installation root stays current afterwards (making it
// current is checked: a failure ends the program through the runtime-error
// path).

#include <cstdint>
#include <memory>

#include "shared/install_paths.h"
#include "tv/help/help_window.h"
#include "tv/views/program.h"

namespace kq::shell {

inline constexpr const char* kHelpFileName = "helpdos.hlp";

// The help window of the shell: its eight colour slots map onto the entries
// 16, 17, 18, 19, 20, 47, 21 and 13 of the standard application palette.
class TShellHelpWindow : public tv::THelpWindow {
  public:
    TShellHelpWindow(std::unique_ptr<tv::THelpFile> file, std::uint16_t context);
    const tv::TPalette& GetPalette() const override;
};

// Command 210. The help context is the application's (GetHelpCtx).
void ShowHelp(tv::TProgram& app, const kq::InstallPaths& paths);

}  // namespace kq::shell
