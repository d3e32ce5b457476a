// Child programs: exit codes, the hooks around a run, "program.exe" from the
// current folder, the command interpreter and the editor with its file name
// as one argument.

#include "dos/child_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace kq::dos {
namespace {

using testing::ReadBytes;
using testing::ScopedEnv;
using testing::TestFolder;
using testing::WriteBytes;

// A script that writes its arguments, one per line, to "args" in the test
// folder.
void ArgumentRecorder(const TestFolder& folder, const std::string& name, int exitCode = 0) {
    // The redirection belongs to the whole loop, so a run without arguments still creates an empty
    // "args". The path stands in single quotes in the script and must not contain one itself.
    WriteBytes(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                         (folder / "args") + "'\nexit " + std::to_string(exitCode) + "\n");
    ::chmod(name.c_str(), 0755);
}

// A program that can't be started gives 127, as in a shell, and so does an empty name. Death by a
// signal gives 128 plus its number, here 137.
TEST(RunProgram, ExitCodeOfTheChild) {
    EXPECT_EQ(RunProgram("/bin/sh", {"-c", "exit 3"}), 3);
    EXPECT_EQ(RunProgram("sh", {"-c", "exit 0"}), 0);
    EXPECT_EQ(RunProgram("/no/such/program", {}), 127);
    EXPECT_EQ(RunProgram("", {}), 127);
    EXPECT_EQ(RunProgram("/bin/sh", {"-c", "kill -9 $$"}), 128 + 9);
}

TEST(Exec, TellsAnExitFromASignalAndNamesAFailedStart) {
    TestFolder folder;
    WriteBytes("plain", "not a program\n");  // no execute permission
    ArgumentRecorder(folder, "program", 5);
    const struct {
        std::string program;
        std::vector<std::string> args;
        int exitCode, signal, startError;
        std::string shownAs;
    } cases[] = {
        {"/bin/sh", {"-c", "exit 3"}, 3, 0, 0, "/bin/sh"},
        {"/bin/sh", {"-c", "exit 137"}, 137, 0, 0, "/bin/sh"},
        {"/bin/sh", {"-c", "kill -9 $$"}, 137, 9, 0, "/bin/sh"},
        {"program.exe", {}, 5, 0, 0, "./program"},
        {"/no/such/program", {}, 127, 0, ENOENT, "/no/such/program"},
        {"no-such-program-of-kq", {}, 127, 0, ENOENT, "no-such-program-of-kq"},
        {"none.exe", {}, 127, 0, ENOENT, "./none"},
        {"./plain", {}, 127, 0, EACCES, "./plain"},
        {"", {}, 127, 0, ENOENT, ""},
    };
    for (const auto& c : cases) {
        const ChildOutcome outcome = Exec(c.program, c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.program;
        EXPECT_EQ(outcome.signal, c.signal) << c.program;
        EXPECT_EQ(outcome.startError, c.startError) << c.program;
        EXPECT_EQ(outcome.Started(), c.startError == 0) << c.program;
        EXPECT_EQ(outcome.program, c.shownAs) << c.program;
    }
    EXPECT_EQ(StartFailureReason(ENOENT), "no such file");
    EXPECT_EQ(StartFailureReason(EACCES), "access denied");
    EXPECT_EQ(StartFailureReason(ENOEXEC), "not a program");
}

TEST(RunProgram, HooksSurroundTheRun) {
    TestFolder folder;
    std::vector<std::string> calls;
    SetChildHooks({[&] { calls.push_back("suspend"); }, [&] { calls.push_back("resume"); }});
    RunProgram("/bin/sh", {"-c", "echo ran > ran"});
    // A run that fails to start must call both hooks too, or the caller would stay suspended.
    RunProgram("/no/such/program", {});
    // The hooks hold a reference to `calls`, so they are removed before it goes out of scope.
    SetChildHooks({});
    EXPECT_EQ(calls, (std::vector<std::string>{"suspend", "resume", "suspend", "resume"}));
    EXPECT_EQ(ReadBytes("ran"), "ran\n");
}

// kill -TERM or kill -HUP sent to the waiting program alone also reaches its
// child: the program still ends by the signal, and no child is left behind.
TEST(RunProgram, AnEndingSignalSentWhileAChildRunsIsPassedOnToIt) {
    for (const int sig : {SIGTERM, SIGHUP}) {
        // A new folder for each signal keeps the "got" of the first pass from satisfying the
        // second.
        TestFolder folder;
        const std::string name = sig == SIGTERM ? "TERM" : "HUP";
        // The child signals its parent, then waits up to 10 s for the signal
        // to come on to it.
        const std::string script = "trap 'echo " + name + " > got; exit 0' " + name + "; kill -" +
                                   name +
                                   " $PPID; i=0; while [ $i -lt 200 ]; do sleep 0.05; "
                                   "i=$((i+1)); done";
        // EXPECT_EXIT runs the statement in a process of its own. That process is the script's
        // $PPID, so the signal ends it and not the test runner.
        EXPECT_EXIT(RunProgram("/bin/sh", {"-c", script}), ::testing::KilledBySignal(sig), "");
        // The child may still be writing when its parent is already dead, so the file is polled
        // for up to 400 * 25 ms = 10 s.
        for (int i = 0; i < 400 && ReadBytes("got").empty(); ++i) ::usleep(25'000);
        EXPECT_EQ(ReadBytes("got"), name + "\n");
    }
}

// A kill -TERM that comes the moment the child has been forked, before the
// passing on has begun, is held back until then: it still reaches the
// child, and the program still ends by it.
void SignalAtFork(int child) {
    WriteBytes("child", std::to_string(child));
    ::kill(::getpid(), SIGTERM);
}

bool Gone(pid_t pid) {
    // Reparented once its parent ended; gone, or a zombie nobody reaped yet.
    const std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return stat.empty() || (close != std::string::npos && stat.compare(close, 3, ") Z") == 0);
}

TEST(RunProgram, AnEndingSignalAtTheMomentOfTheForkIsPassedOnToTheChild) {
    TestFolder folder;
    // Forked by hand, not as a death test, whose wait would last as long as
    // a child left behind holds its pipe.
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        SetForkObserverForTesting(SignalAtFork);
        RunProgram("/bin/sh", {"-c", "sleep 30"});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    const pid_t child = static_cast<pid_t>(std::stol(ReadBytes("child")));
    ASSERT_GT(child, 0);
    for (int i = 0; i < 200 && !Gone(child); ++i) ::usleep(25'000);
    EXPECT_TRUE(Gone(child)) << "the child " << child << " was left behind";
    if (!Gone(child))
        ::kill(child, SIGKILL);
}

// No file named "program.exe" exists here; the exit code 7 shows that "program" ran in its place,
// since a failed start would give 127.
TEST(RunProgram, ExeNameIsTheProgramInTheCurrentFolder) {
    TestFolder folder;
    ArgumentRecorder(folder, "program", 7);
    EXPECT_EQ(RunProgram("program.exe", {"1"}), 7);
    EXPECT_EQ(ReadBytes("args"), "1\n");
}

TEST(CommandInterpreter, ComspecThenShellThenBinSh) {
    {
        ScopedEnv comspec("COMSPEC", "/bin/dash");
        ScopedEnv shell("SHELL", "/bin/bash");
        EXPECT_EQ(CommandInterpreter(), "/bin/dash");
    }
    {
        // An empty COMSPEC is passed over in favour of SHELL, not taken as a program name.
        ScopedEnv comspec("COMSPEC", "");
        ScopedEnv shell("SHELL", "/bin/bash");
        EXPECT_EQ(CommandInterpreter(), "/bin/bash");
    }
    {
        ScopedEnv comspec("COMSPEC", std::nullopt);
        ScopedEnv shell("SHELL", std::nullopt);
        EXPECT_EQ(CommandInterpreter(), "/bin/sh");
    }
}

TEST(RunCommandLine, EmptyLineRunsTheInterpreterWithoutArguments) {
    TestFolder folder;
    ArgumentRecorder(folder, "shell", 4);
    ScopedEnv comspec("COMSPEC", folder / "shell");
    // The exit code 4 proves that the script ran; the empty "args" alone would not, as a file
    // never written may read as empty too.
    EXPECT_EQ(RunCommandLine(""), 4);
    EXPECT_EQ(ReadBytes("args"), "");
}

TEST(RunCommandLine, EditGetsTheNameAsOneArgumentNeverThroughAShell) {
    TestFolder folder;
    ArgumentRecorder(folder, "myeditor");
    // VISUAL is split into words, so "--wait" arrives as an argument of its own ahead of the file
    // name.
    ScopedEnv visual("VISUAL", (folder / "myeditor") + " --wait");
    // The word "edit" and the switch match in either case, and everything after them is one
    // argument. In the last case a shell would split at the semicolon and expand $(id); the
    // recorded line shows the text untouched.
    const struct {
        std::string line;
        std::string args;
    } cases[] = {
        {"/C edit rslist", "--wait\nrslist\n"},
        {"/C edit", "--wait\n"},
        {"/c EDIT /kq/ruziv/results/1-1-50.res", "--wait\n/kq/ruziv/results/1-1-50.res\n"},
        {"/C edit my results; rm -rf x $(id)", "--wait\nmy results; rm -rf x $(id)\n"},
    };
    for (const auto& c : cases) {
        // Without this, the record of the previous case could pass for this one if the editor
        // never ran.
        std::filesystem::remove("args");
        EXPECT_EQ(RunCommandLine(c.line), 0) << c.line;
        EXPECT_EQ(ReadBytes("args"), c.args) << c.line;
    }
    // Other commands are refused with 127, and so is "edit" without the leading /C.
    EXPECT_EQ(RunCommandLine("/C copy kqgen x"), 127);
    EXPECT_EQ(RunCommandLine("edit x"), 127);
}

TEST(EditorCommand, VisualThenEditorThenTheFirstOnPath) {
    TestFolder folder;
    std::filesystem::create_directory("bin");
    ArgumentRecorder(folder, "bin/nano");
    ArgumentRecorder(folder, "bin/vi");
    // PATH holds nothing but this folder, so editors installed on the machine can't influence the
    // result.
    ScopedEnv path("PATH", folder / "bin");
    {
        ScopedEnv visual("VISUAL", "emacs -nw");
        ScopedEnv editor("EDITOR", "ed");
        EXPECT_EQ(EditorCommand(), (std::vector<std::string>{"emacs", "-nw"}));
    }
    // Declared outside the inner blocks so that VISUAL stays unset for the rest of the test;
    // otherwise it would win over EDITOR.
    ScopedEnv visual("VISUAL", std::nullopt);
    {
        ScopedEnv editor("EDITOR", "ed");
        EXPECT_EQ(EditorCommand(), (std::vector<std::string>{"ed"}));
    }
    ScopedEnv editor("EDITOR", std::nullopt);
    EXPECT_EQ(EditorCommand(), (std::vector<std::string>{"nano"}));
    // With both present nano came first; removing it shows that vi is the next choice.
    std::filesystem::remove("bin/nano");
    EXPECT_EQ(EditorCommand(), (std::vector<std::string>{"vi"}));
    EXPECT_EQ(FindOnPath("vi"), folder / "bin/vi");
    // A name that isn't found gives an empty string, not an error.
    EXPECT_EQ(FindOnPath("nano"), "");
}

}  // namespace
}  // namespace kq::dos
