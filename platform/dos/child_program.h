#pragma once
// Running a child program with the terminal handed over.
//
// The windowing layer installs hooks that suspend its screen before the
// child starts and resume (repaint) it afterwards. Arguments are passed as
// they are, each one argument; nothing is spliced into a shell command line.

#include <functional>
#include <string>
#include <vector>

namespace kq::dos {

struct ChildHooks {
    std::function<void()> suspend;  // give the terminal back
    std::function<void()> resume;   // take it again and repaint
};
// Replaces the hooks (empty functions: nothing is done).
void SetChildHooks(ChildHooks hooks);

// Runs `program` (a path, or a bare name looked up on PATH) with `args`,
// waits for it and returns its exit code (128 + signal when it was killed,
// 127 when it could not be started). The hooks run around it.
int RunProgram(const std::string& program, const std::vector<std::string>& args);

// The command interpreter: COMSPEC, else SHELL, else /bin/sh.
std::string CommandInterpreter();

// Runs the command interpreter with a DOS-style command line: "" runs it with
// no arguments; "/C edit" or "/C edit NAME" runs the system editor (VISUAL,
// else EDITOR, else the first of editor, nano, vi on PATH) with NAME as one
// argument. Other "/C ..." lines are not run (returns 127).
int RunCommandLine(const std::string& commandLine);

}  // namespace kq::dos
