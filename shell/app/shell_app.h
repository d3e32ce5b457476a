#pragma once
// TShellApp: the front end's application. The status line stands on the top
// row, the menu bar on the bottom row and the desktop between them.
//
// Status line (every help context): "Help ~F1~" (F1, 210), "~V~iew results
// files" (Alt-V, 212), "~L~ist of site search" (Alt-L, 214), and the unshown
// key Alt-F3 (cmClose: the focused window closes, a modal dialog or box ends
// as by its close icon). Menu bar:
// "~A~nalyses", "~C~heck source" (206), "~D~os", "~O~ptions", "A~b~out",
// "~Q~uit" (cmQuit). There is no key for F10 or Alt-X: the bar is reached
// with Alt and a highlighted letter, or the mouse, and the program is left
// only through "~Q~uit".
//
// HandleEvent hands every event to the application first, then runs the
// command of the table (203 to 212, 214 to 219) and marks it handled; any
// other command is left alone. Each command leaves the folder it made
// current: the engine runs, the editor, the readme, help and protein info
// the installation root; the options dialogs the options folder; the site
// lists the database folder; the command interpreter and the information
// boxes change nothing (a folder changed inside the interpreter is the
// interpreter's own: a child process cannot change its parent's folder).

#include <memory>
#include <string>

#include "shell/counter/molar_mass_counter.h"
#include "shell/startup/startup_scan.h"
#include "tv/views/program.h"

namespace kq::shell {

class TShellApp : public tv::TApplication {
  public:
    TShellApp(tv::TBackend& backend, StartupInfo startup);

    std::unique_ptr<tv::TView> InitMenuBar(tv::TRect r) override;
    std::unique_ptr<tv::TView> InitStatusLine(tv::TRect r) override;
    void HandleEvent(tv::TEvent& event) override;

    // The application's own operations.
    virtual void MolarMassCounter();    // command 216: chooses a file, then CalculateMolarMass
    virtual void ViewTextFile();        // command 211: the file named by FileToShow
    virtual void ViewResultFile();      // command 212
    virtual void ShowSiteLists();       // command 214
    virtual void ShowProteinInfo();     // command 215
    virtual void CalculateMolarMass();  // the counter's parameters step

    const StartupInfo& Startup() const { return startup_; }
    const kq::InstallPaths& Paths() const { return startup_.paths; }

    // The file ViewTextFile shows (at most 255 characters); empty at start.
    std::string FileToShow;

  private:
    StartupInfo startup_;
    CounterState counter_;
};

// The text of the closing box.
inline constexpr const char* kClosingText =
    "\x03"
    "KQ V6.01 program will now stop its execution";

// The closing box after the event loop: a warning box without buttons,
// closed with Esc or its close icon.
void ShowClosingBox();

}  // namespace kq::shell
