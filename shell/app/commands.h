#pragma once
// The front end's command numbers, beside the windowing library's cmQuit (1),
// cmOK (10) and cmCancel (11). None of them is ever disabled.

#include <cstdint>

namespace kq::shell {

enum : std::uint16_t {
    cmAccept = 201,           // "Update", "Next>>>", "Calculate>>>": ends a TChoiceDialog
    cmDialogCancel = 202,     // "Cancel" buttons: ends a TChoiceDialog
    cmRunProtein = 203,       // the engine with "1"
    cmShell = 204,            // the command interpreter
    cmRunAminoAcids = 205,    // the engine with "2"
    cmRunCheckSource = 206,   // the engine with "3"
    cmGeneralOptions = 207,   // the general options dialog
    cmAbout = 208,            // the about box
    cmInstallInfo = 209,      // the install information box
    cmShowHelp = 210,         // the help window
    cmReadme = 211,           // "readme.txt" in a viewer
    cmViewResults = 212,      // a result file in a viewer or the editor
    cmSetDefaults = 213,      // "Default" buttons: ends a TChoiceDialog
    cmSiteLists = 214,        // the two site list windows
    cmProteinInfo = 215,      // "info.txt" in a viewer
    cmMolarMass = 216,        // the molar mass counter
    cmEditSiteList = 217,     // the editor on "rslist"
    cmAdvancedOptions = 218,  // the advanced options dialog
    cmDosEditor = 219,        // the editor without a file
    cmRestrictionMap = 220,   // the restriction map of a sequence file
};

}  // namespace kq::shell
