#pragma once
// Running a child program with the terminal handed over.
//
// The windowing layer installs hooks that suspend its screen before the
// child starts and resume (repaint) it afterwards. The console's buffered
// output is written out before the child starts. Arguments are passed as
// they are, each one argument; nothing is spliced into a shell command line.
// While the child runs the parent ignores the terminal's interrupt and quit
// keys (as the child's own keys, they reach the child); the child starts
// with the signal dispositions the parent had. kill -TERM and kill -HUP sent
// to the parent alone while the child runs are passed on to the child before
// they end the parent, also when they come at the very moment the child is
// started: no child is left behind.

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

// Tests only: called in the parent just after each fork with the child's
// process id, before the passing on of signals begins (nullptr: none).
using ForkObserver = void (*)(int childPid);
void SetForkObserverForTesting(ForkObserver observer);

// How a child program ended, or why it could not start.
struct ChildOutcome {
    // The exit code; 128 + the signal when a signal ended it; 127 when it
    // could not be started.
    int exitCode = 0;
    int signal = 0;      // the signal that ended it, 0 when it exited
    int startError = 0;  // the errno of a start that failed (fork, exec), 0 when it started
    // The name the start was tried under: "./program" for "program.exe",
    // else the name as given.
    std::string program;
    bool Started() const { return startError == 0; }
};

// Runs `program` with `args`, waits for it and returns how it ended. The
// hooks run around it. A name ending in ".exe" names the executable without
// that ending, and when it has no folder part it is the one in the current
// folder (as DOS finds "program.exe"); any other name without a "/" is
// looked up on PATH; a name with a "/" is used as it is. An empty name
// names no program (ENOENT).
ChildOutcome Exec(const std::string& program, const std::vector<std::string>& args);
// Exec(program, args).exitCode.
int RunProgram(const std::string& program, const std::vector<std::string>& args);

// The short reason a start failed for: "no such file" (ENOENT), "access
// denied" (EACCES, EPERM), "path not found" (ENOTDIR, ELOOP, ENAMETOOLONG),
// "not a program" (ENOEXEC), "not enough memory" (ENOMEM, E2BIG), "too many
// processes" (EAGAIN), "file in use" (ETXTBSY), else the system's text.
std::string StartFailureReason(int err);

// The command interpreter: COMSPEC, else SHELL, else /bin/sh (an empty
// variable counts as unset).
std::string CommandInterpreter();

// The system editor's command words: VISUAL, else EDITOR (split at blanks,
// so "emacs -nw" gives two words; no shell is involved), else the first of
// editor, nano, vi found on PATH, else "vi".
std::vector<std::string> EditorCommand();

// Runs the command interpreter with a DOS-style command line: "" runs it with
// no arguments; "/C edit" or "/C edit NAME" runs the system editor with NAME
// (the rest of the line after "edit" and its blanks, inner blanks kept) as
// one argument. "/C" and "edit" are matched regardless of case. Other lines
// are not run (exit code 127, no start error).
ChildOutcome ExecCommandLine(const std::string& commandLine);
// ExecCommandLine(commandLine).exitCode.
int RunCommandLine(const std::string& commandLine);

// The full path of `name` on PATH when it is an executable file there, ""
// when it is not (unchecked).
std::string FindOnPath(const std::string& name);

}  // namespace kq::dos
