#pragma once
// Running a child program with the whole terminal handed over: the engine,
// the command interpreter and the system editor.
//
// RunChild, in order: the windowed screen is suspended (the terminal is
// given back in its normal modes) and the plain screen cleared; the text, if any, is written on the
// plain screen with a line end; the folder to make current before, if any,
// is made current; the child runs and is waited for; for the engine, an
// exit code other than 0 keeps the plain screen until Enter, so that the
// engine's "Runtime error" line can be read; the installation root is made
// current when asked; the screen is taken back and every view repaints from
// its own data.
//
// The lines under a failed engine run say how it ended (EngineEndingText),
// after a line end of their own, since the engine's last line may have
// none. A child that cannot be started (a missing engine, a COMSPEC or
// VISUAL that names no program) is reported once the screen is back, in an
// error box with an OK button that names the program and the reason
// (CannotStartText). The child's exit code is not examined otherwise.
// Making a folder current is checked: a
// missing installation root or database folder ends the program through the
// runtime-error path (3, path not found) with the terminal already given
// back.
//
// The engine is "program.exe", the executable "program" of the current
// folder (the installation root), with its mode as one argument. The command
// interpreter and the editor are reached through a DOS command line
// (kq::dos::RunCommandLine): "" runs the interpreter (COMSPEC, else SHELL,
// else /bin/sh), "/C edit" and "/C edit NAME" run the system editor with
// NAME as one argument, never inside a shell command string.

#include <functional>
#include <string>

#include "dos/child_program.h"
#include "shared/install_paths.h"
#include "tv/views/program.h"

namespace kq::shell {

struct ChildRun {
    enum class Program { Engine, CommandInterpreter };
    Program program = Program::Engine;
    std::string commandLine;   // the engine's argument, or the interpreter's line
    std::string folderBefore;  // empty: the current folder stays
    bool rootAfter = true;     // make the installation root current afterwards
    std::string textBefore;    // empty: nothing is written
};

void RunChild(tv::TProgram& app, const kq::InstallPaths& paths, const ChildRun& run);

// The text written before the command interpreter starts.
inline constexpr const char* kShellGreeting = "Type \"exit\" to return to KQ V6.01";
// The line written under a failed engine run while it waits for Enter.
inline constexpr const char* kPressEnter = "Press Enter to return to KQ V6.01";

// How a failed engine run ended: "The analysis was ended by signal 9
// (Killed)." or "The analysis ended with exit code 2.".
std::string EngineEndingText(const kq::dos::ChildOutcome& outcome);
// The text of the box for a child that could not be started, centred:
// "Cannot start ./program: no such file" (the name as the runtime's reports
// show names).
std::string CannotStartText(const kq::dos::ChildOutcome& outcome);

// Commands 203, 205, 206: the engine with "1", "2" or "3" from the root.
void RunEngine(tv::TProgram& app, const kq::InstallPaths& paths, const std::string& mode);
// Command 204: the command interpreter in the current folder.
void RunCommandInterpreter(tv::TProgram& app, const kq::InstallPaths& paths);
// Command 219: the editor without a file, in the current folder.
void RunDosEditor(tv::TProgram& app, const kq::InstallPaths& paths);
// Command 217: the editor on "rslist" from the database folder.
void EditSiteList(tv::TProgram& app, const kq::InstallPaths& paths);
// A result file in the editor, by its full path.
void EditFile(tv::TProgram& app, const kq::InstallPaths& paths, const std::string& fullPath);

// How a failed engine run waits for Enter (default: a line of standard
// input); tests put their own here. Returns the previous one.
using EnterWaiter = std::function<void()>;
EnterWaiter SetEnterWaiter(EnterWaiter waiter);

}  // namespace kq::shell
