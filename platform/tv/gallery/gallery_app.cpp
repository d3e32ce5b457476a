/*
 * Runs the gallery's desktop: the menu bar and status line send commands, and the event handler
 * passes each to a method that opens a dialog, message box, viewer, help window or shell. Dialogs
 * and help run modally and die with the method that made them, while viewers are handed over to
 * stay on the desktop. Viewers and opened files share one window count, and the last answer given
 * in a dialog is kept as text.
 */
#include "gallery/gallery_app.h"

#include <fstream>
#include <vector>

#include "dos/child_program.h"
#include "gallery/controls_dialog.h"
#include "gallery/gallery_commands.h"
#include "gallery/text_window.h"
#include "tv/controls/text_layout.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/message_box.h"
#include "tv/help/dos_stream.h"
#include "tv/help/help_file.h"
#include "tv/help/help_window.h"
#include "tv/menus/menu.h"
#include "tv/menus/menu_view.h"
#include "tv/menus/status_line.h"

namespace gallery {

using tv::TRect;

namespace {
// Differs from 11 and 12, the ids of the name and city boxes, so file names get a history list of
// their own.
constexpr std::uint8_t kFileHistory = 13;
}  // namespace

// The path is only stored here; the file is opened each time help is asked for.
TGalleryApp::TGalleryApp(tv::TBackend& backend, std::string helpPath)
    : TApplication(backend), helpPath_(std::move(helpPath)) {}

std::unique_ptr<tv::TView> TGalleryApp::InitMenuBar(TRect r) {
    // Cuts the rectangle to its top row; the lower bound is exclusive.
    r.b.y = r.a.y + 1;
    tv::TMenu menu{
        tv::SubMenu(
            "~F~ile",
            {tv::MenuItem("~O~pen...", cmOpenFile, tv::kbF3, tv::hcNoContext, "F3"),
             tv::MenuItem("~V~iewer", cmViewer), tv::MenuLine(), tv::MenuItem("~S~hell", cmShell),
             tv::MenuItem("E~x~it", tv::cmQuit, tv::kbAltX, tv::hcNoContext, "Alt-X")}),
        tv::SubMenu("~C~ontrols", {tv::MenuItem("~D~ialog...", cmControls)}),
        tv::SubMenu("~M~essages",
                    {tv::MenuItem("~W~arning", cmWarningBox), tv::MenuItem("~E~rror", cmErrorBox),
                     tv::MenuItem("~I~nformation", cmInformationBox),
                     tv::MenuItem("~C~onfirmation", cmConfirmationBox)}),
        tv::SubMenu("~W~indow",
                    {tv::MenuItem("~N~ext", tv::cmNext, tv::kbF6, tv::hcNoContext, "F6"),
                     tv::MenuItem("~Z~oom", tv::cmZoom, tv::kbF5, tv::hcNoContext, "F5"),
                     tv::MenuItem("~C~lose", tv::cmClose)}),
        tv::SubMenu("~P~alette", {tv::MenuItem("~C~olour", cmColorPalette),
                                  tv::MenuItem("~B~lack and white", cmBlackWhitePalette),
                                  tv::MenuItem("~M~onochrome", cmMonochromePalette)}),
        tv::SubMenu("~H~elp", {tv::MenuItem("~C~ontents", cmHelpContents)}),
    };
    return std::make_unique<tv::TMenuBar>(r, std::move(menu));
}

std::unique_ptr<tv::TView> TGalleryApp::InitStatusLine(TRect r) {
    // Keeps the bottom row only: with a lower bound of 25 the line stands on row 24.
    r.a.y = r.b.y - 1;
    // The one definition spans help contexts 0 to 0xFFFF, so the same items show in each of them.
    // F3 and Alt-X send the same commands as their menu items; F1 and F10 are bound only here.
    return std::make_unique<tv::TStatusLine>(
        r, std::vector<tv::TStatusDef>{
               tv::StatusDef(0, 0xFFFF,
                             {tv::StatusItem("~F1~ Help", tv::kbF1, cmHelpContents),
                              tv::StatusItem("~F3~ Open", tv::kbF3, cmOpenFile),
                              tv::StatusItem("~F10~ Menu", tv::kbF10, tv::cmMenu),
                              tv::StatusItem("~Alt-X~ Exit", tv::kbAltX, tv::cmQuit)})});
}

void TGalleryApp::HandleEvent(tv::TEvent& event) {
    // The base class goes first; an event it has used up and cleared is no longer a command and
    // stops at the test below.
    TApplication::HandleEvent(event);
    if (event.what != tv::evCommand)
        return;
    switch (event.message.command) {
        case cmControls:
            Controls();
            break;
        case cmViewer:
            Viewer();
            break;
        case cmWarningBox:
        case cmErrorBox:
        case cmInformationBox:
        case cmConfirmationBox:
            Box(event.message.command);
            break;
        case cmOpenFile:
            OpenFile();
            break;
        case cmHelpContents:
            Help();
            break;
        case cmShell:
            Shell();
            break;
        case cmColorPalette:
        case cmBlackWhitePalette:
        case cmMonochromePalette:
            appPalette = event.message.command == cmColorPalette        ? tv::apColor
                         : event.message.command == cmBlackWhitePalette ? tv::apBlackWhite
                                                                        : tv::apMonochrome;
            // Views already on the screen keep their old colours until they are drawn again.
            RepaintAll();
            break;
        default:
            // Returns without clearing the event, so a command unknown here is not marked as
            // handled.
            return;
    }
    ClearEvent(event);
}

void TGalleryApp::Controls() {
    TControlsDialog d = MakeControlsDialog();
    const std::uint16_t result = desktop->ExecView(*d.dialog);
    if (result == tv::cmOK) {
        // The summary reads the controls after the modal run, which works because d still owns the
        // dialog.
        lastResult_ = Summary(d);
        // The mark centres one line only, so the second line needs its own.
        tv::MessageBox(tv::Centred("You entered:") + "\n" + tv::kCentreMark + lastResult_,
                       tv::mfInformation | tv::mfOKButton);
    } else {
        lastResult_ = "cancelled";
    }
}

void TGalleryApp::Viewer() {
    ++windows_;
    // Windows 1 to 9 carry a number, later ones none; the title goes on counting.
    const short number = windows_ <= 9 ? windows_ : tv::wnNoNumber;
    TRect r = desktop->GetExtent();
    r.Grow(-2, -1);
    // Steps each new viewer down and right by one cell, starting over after five: the third is
    // shifted by 2, the sixth by 0.
    const int shift = (windows_ - 1) % 5;
    r.Move(shift, shift);
    InsertWindow(MakeTextWindow(r, "Viewer " + std::to_string(windows_), SampleText(200), number));
}

void TGalleryApp::Box(std::uint16_t command) {
    switch (command) {
        case cmWarningBox:
            tv::MessageBox(tv::Centred("This is a warning box.") + "\n" +
                               tv::Centred("It has no button: Esc closes it."),
                           tv::mfWarning);
            break;
        case cmErrorBox:
            tv::MessageBox(tv::Centred("This is an error box."), tv::mfError | tv::mfOKButton);
            break;
        case cmInformationBox:
            tv::MessageBox(tv::Centred("This is an information box."),
                           tv::mfInformation | tv::mfOKButton);
            break;
        // Takes the confirmation command, the only one of the four passed in that has no case
        // above.
        default: {
            const std::uint16_t answer = tv::MessageBox(tv::Centred("Do you like this gallery?"),
                                                        tv::mfConfirmation | tv::mfYesNoCancel);
            // Esc and the close icon also end the box with cmCancel, so whatever is neither Yes
            // nor No counts as "Cancel".
            lastResult_ = answer == tv::cmYes ? "Yes" : answer == tv::cmNo ? "No" : "Cancel";
            // At 40 by 7 cells the box has its text in (3, 2, 38, 4), two rows, which is enough
            // for this one line.
            tv::MessageBoxRect(TRect(20, 5, 60, 12),
                               tv::Centred("You answered ") + lastResult_ + ".",
                               tv::mfInformation | tv::mfOKButton);
            break;
        }
    }
}

void TGalleryApp::OpenFile() {
    // With only the Open button, a double click ends the dialog with cmFileOpen. An empty start
    // folder means the current one.
    tv::TFileDialog dialog("*.txt", "Open a text file", "~N~ame", tv::fdOpenButton, kFileHistory,
                           openFolder_);
    const std::uint16_t result = desktop->ExecView(dialog);
    if (result != tv::cmFileOpen && result != tv::cmOK)
        return;
    // The dialog does not end on a wildcard or an existing folder, so this is a file's full path,
    // though the file need not exist; the stream test below covers that.
    const std::string path = dialog.GetFileName();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        tv::MessageBox(tv::Centred("Cannot open the file."), tv::mfError | tv::mfOKButton);
        return;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode can leave the "\r" of a "\r\n" ending on the line, so one is dropped: "ab\r"
        // becomes "ab".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    // Counted only once the file has been read, so a cancelled or failed opening uses up no window
    // number.
    ++windows_;
    TRect r = desktop->GetExtent();
    r.Grow(-4, -2);
    const std::size_t slash = path.rfind('/');
    // The title is the part after the last slash, "a.txt" for "/docs/a.txt".
    InsertWindow(MakeTextWindow(r, slash == std::string::npos ? path : path.substr(slash + 1),
                                std::move(lines), windows_ <= 9 ? windows_ : tv::wnNoNumber));
}

void TGalleryApp::Help() {
    // Ownership runs in a chain: the file takes the stream and the window takes the file, so all
    // three go together when the method ends, after the modal run.
    auto file = std::make_unique<tv::THelpFile>(
        std::make_unique<tv::TDosStream>(helpPath_, tv::stOpenRead));
    auto window = std::make_unique<tv::THelpWindow>(std::move(file), tv::hcNoContext);
    desktop->ExecView(*window);
}

// Resume has to follow Suspend once the interpreter is done, or the gallery would not get its
// screen back.
void TGalleryApp::Shell() {
    // The terminal is handed over whole while the interpreter runs.
    Suspend();
    kq::dos::RunProgram(kq::dos::CommandInterpreter(), {});
    Resume();
}

}  // namespace gallery
