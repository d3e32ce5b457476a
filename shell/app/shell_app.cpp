/*
 * Turns menu and status line choices into work: the items built by InitStatusLine and InitMenuBar
 * carry command numbers, and HandleEvent matches a number to a function of the shell's other parts
 * or to one of the small methods below. These pass on the application itself and the install paths
 * held in startup_. FileToShow and counter_ carry data from one step to the next.
 */
#include "shell/app/shell_app.h"

#include <vector>

#include "shell/app/commands.h"
#include "shell/children/run_child.h"
#include "shell/help/shell_help.h"
#include "shell/info/information_windows.h"
#include "shell/options/options_dialogs.h"
#include "shell/results/result_files.h"
#include "tv/dialogs/message_box.h"
#include "tv/menus/menu.h"
#include "tv/menus/menu_view.h"
#include "tv/menus/status_line.h"

namespace kq::shell {

using tv::MenuItem;
using tv::MenuLine;
using tv::SubMenu;

TShellApp::TShellApp(tv::TBackend& backend, StartupInfo startup)
    : TApplication(backend), startup_(std::move(startup)) {}

std::unique_ptr<tv::TView> TShellApp::InitStatusLine(tv::TRect r) {
    // The lower bound is exclusive: on 25 rows the status line gets 0 to 1 and the menu bar, cut
    // from the other end, 24 to 25.
    r.b.y = r.a.y + 1;
    return std::make_unique<tv::TStatusLine>(
        r, std::vector<tv::TStatusDef>{
               tv::StatusDef(0, 0xFFFF,
                             {tv::StatusItem("Help ~F1~", tv::kbF1, cmShowHelp),
                              tv::StatusItem("~V~iew results files", tv::kbAltV, cmViewResults),
                              tv::StatusItem("~L~ist of site search", tv::kbAltL, cmSiteLists),
                              // Not shown: Alt-F3 closes the focused window
                              // (a viewer window; a dialog or box as its
                              // close icon would).
                              tv::StatusItem("", tv::kbAltF3, tv::cmClose)})});
}

std::unique_ptr<tv::TView> TShellApp::InitMenuBar(tv::TRect r) {
    r.a.y = r.b.y - 1;
    tv::TMenu menu{
        SubMenu("~A~nalyses", {MenuItem("~P~rotein analysis", cmRunProtein),
                               MenuItem("~A~mino acids analysis", cmRunAminoAcids),
                               MenuItem("~M~olar mass counter", cmMolarMass), MenuLine(),
                               MenuItem("Protein info", cmProteinInfo),
                               MenuItem("Edit list of site search", cmEditSiteList)}),
        MenuItem("~C~heck source", cmRunCheckSource),
        SubMenu("~D~os", {MenuItem("Dos call", cmShell), MenuItem("Dos editor", cmDosEditor)}),
        SubMenu("~O~ptions", {MenuItem("General Options", cmGeneralOptions),
                              MenuItem("Advanced Options", cmAdvancedOptions)}),
        SubMenu("A~b~out", {MenuItem("Install information", cmInstallInfo), MenuLine(),
                            MenuItem("Readme", cmReadme), MenuItem("Help", cmShowHelp),
                            MenuItem("About the program", cmAbout)}),
        MenuItem("~Q~uit", tv::cmQuit),
    };
    return std::make_unique<tv::TMenuBar>(r, std::move(menu));
}

void TShellApp::HandleEvent(tv::TEvent& event) {
    // The base class goes first. cmQuit is on the menu but has no case below, as the base takes
    // care of it, and an event already used up no longer reads as a command.
    TApplication::HandleEvent(event);
    if (event.what != tv::evCommand)
        return;
    const kq::InstallPaths& paths = Paths();
    switch (event.message.command) {
        case cmRunProtein:
            RunEngine(*this, paths, "1");
            break;
        case cmShell:
            RunCommandInterpreter(*this, paths);
            break;
        case cmRunAminoAcids:
            RunEngine(*this, paths, "2");
            break;
        case cmRunCheckSource:
            RunEngine(*this, paths, "3");
            break;
        case cmGeneralOptions:
            RunGeneralOptions(*this, paths);
            break;
        case cmAbout:
            ShowAbout(*this);
            break;
        case cmInstallInfo:
            // The box is handed the result of the scan made at start, not of a new one.
            ShowInstallInfo(startup_);
            break;
        case cmShowHelp:
            ShowHelp(*this, paths);
            break;
        case cmReadme:
            // ViewTextFile takes no argument and reads this member, so the name has to be set
            // before the call.
            FileToShow = "readme.txt";
            ViewTextFile();
            break;
        case cmViewResults:
            ViewResultFile();
            break;
        case cmSiteLists:
            ShowSiteLists();
            break;
        case cmProteinInfo:
            ShowProteinInfo();
            break;
        case cmMolarMass:
            MolarMassCounter();
            break;
        case cmEditSiteList:
            EditSiteList(*this, paths);
            break;
        case cmAdvancedOptions:
            RunAdvancedOptions(*this, paths);
            break;
        case cmDosEditor:
            RunDosEditor(*this, paths);
            break;
        default:
            // Leaves without ClearEvent, so a command not listed here stays open to other
            // handlers.
            return;
    }
    ClearEvent(event);
}

void TShellApp::MolarMassCounter() {
    // A fresh state keeps the last count's entries out of this one. When ChooseSequenceFile
    // returns false, no calculation follows.
    counter_ = CounterState();
    if (ChooseSequenceFile(*this, Paths(), counter_))
        CalculateMolarMass();
}

void TShellApp::CalculateMolarMass() {
    // The qualified name is needed: inside the class the plain name finds the member, which hides
    // the namespace's function and takes no arguments.
    kq::shell::CalculateMolarMass(*this, Paths(), counter_);
}

void TShellApp::ViewTextFile() {
    kq::shell::ViewTextFile(*this, Paths(), FileToShow);
}

void TShellApp::ViewResultFile() {
    // The editor is passed as a callback, to be used when the options ask for it, as with a 1 on
    // the fourth line of "advopt".
    kq::shell::ViewResultFile(*this, Paths(), [this](const std::string& fullPath) {
        EditFile(*this, Paths(), fullPath);
    });
}

void TShellApp::ShowSiteLists() {
    kq::shell::ShowSiteLists(*this, Paths());
}

void TShellApp::ShowProteinInfo() {
    kq::shell::ShowProteinInfo(*this, Paths());
}

void ShowClosingBox() {
    // main calls this after Run has returned but while the application object still exists, so the
    // box has a screen to stand on.
    tv::MessageBox(kClosingText, 0);
}

}  // namespace kq::shell
