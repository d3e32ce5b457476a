#include "shell/children/run_child.h"

#include <cstring>

#include "dos/console.h"
#include "dos/folders.h"
#include "dos/runtime_error.h"
#include "tv/dialogs/message_box.h"

namespace kq::shell {

namespace {

EnterWaiter& Waiter() {
    static EnterWaiter waiter;
    return waiter;
}

// The engine's last line may lack its line end (a run killed at its name
// prompt): the lines that say how it ended start on a line of their own.
void WaitForEnter(const kq::dos::ChildOutcome& outcome) {
    kq::dos::Console& console = kq::dos::Console::Instance();
    console.WriteLine();
    console.WriteLine(EngineEndingText(outcome));
    console.WriteLine(kPressEnter);
    console.Flush();
    if (Waiter()) {
        Waiter()();
    } else {
        console.ReadLine();
    }
}

// Takes the screen back even when a folder change fails on the way out, so
// the runtime error is reported on a terminal in its normal state (the
// program object gives the terminal back when it is destroyed).
class SuspendedScreen {
  public:
    explicit SuspendedScreen(tv::TProgram& app) : app_(app) { app_.Suspend(); }
    ~SuspendedScreen() {
        if (resume_)
            app_.Resume();
    }
    SuspendedScreen(const SuspendedScreen&) = delete;
    SuspendedScreen& operator=(const SuspendedScreen&) = delete;
    void Resume() {
        resume_ = false;
        app_.Resume();
    }
    void Abandon() { resume_ = false; }

  private:
    tv::TProgram& app_;
    bool resume_ = true;
};

}  // namespace

EnterWaiter SetEnterWaiter(EnterWaiter waiter) {
    EnterWaiter old = std::move(Waiter());
    Waiter() = std::move(waiter);
    return old;
}

std::string EngineEndingText(const kq::dos::ChildOutcome& outcome) {
    if (outcome.signal != 0) {
        const char* description = ::sigdescr_np(outcome.signal);
        return "The analysis was ended by signal " + std::to_string(outcome.signal) + " (" +
               (description != nullptr ? description : "unknown signal") + ").";
    }
    return "The analysis ended with exit code " + std::to_string(outcome.exitCode) + ".";
}

std::string CannotStartText(const kq::dos::ChildOutcome& outcome) {
    return "\x03"
           "Cannot start " +
           kq::dos::EscapedName(outcome.program) + ": " +
           kq::dos::StartFailureReason(outcome.startError);
}

void RunChild(tv::TProgram& app, const kq::InstallPaths& paths, const ChildRun& run) {
    kq::dos::ChildOutcome outcome;
    SuspendedScreen screen(app);
    try {
        // The child starts on a cleared plain screen, not under what an
        // earlier child left there.
        kq::dos::Console& console = kq::dos::Console::Instance();
        console.ClearScreen();
        if (!run.textBefore.empty())
            console.WriteLine(run.textBefore);
        console.Flush();
        if (!run.folderBefore.empty())
            kq::dos::ChangeDir(run.folderBefore);
        if (run.program == ChildRun::Program::Engine) {
            outcome = kq::dos::Exec("program.exe", {run.commandLine});
            if (outcome.Started() && outcome.exitCode != 0)
                WaitForEnter(outcome);
        } else {
            outcome = kq::dos::ExecCommandLine(run.commandLine);
        }
        if (run.rootAfter)
            kq::dos::ChangeDir(paths.root);
        // What the child left on the plain screen has been read (a failed
        // engine run waited for Enter): the screen left behind when kqmenu
        // ends is a clear one, not the last child's last lines.
        console.ClearScreen();
        console.Flush();
    } catch (...) {
        // The program ends: its screen stays given back.
        screen.Abandon();
        throw;
    }
    screen.Resume();
    // A child that never started would otherwise leave only a flicker.
    if (!outcome.Started())
        tv::MessageBox(CannotStartText(outcome), tv::mfError | tv::mfOKButton);
}

void RunEngine(tv::TProgram& app, const kq::InstallPaths& paths, const std::string& mode) {
    ChildRun run;
    run.commandLine = mode;
    run.folderBefore = paths.root;
    RunChild(app, paths, run);
}

void RunCommandInterpreter(tv::TProgram& app, const kq::InstallPaths& paths) {
    ChildRun run;
    run.program = ChildRun::Program::CommandInterpreter;
    run.rootAfter = false;
    run.textBefore = kShellGreeting;
    RunChild(app, paths, run);
}

void RunDosEditor(tv::TProgram& app, const kq::InstallPaths& paths) {
    ChildRun run;
    run.program = ChildRun::Program::CommandInterpreter;
    run.commandLine = "/C edit";
    RunChild(app, paths, run);
}

void EditSiteList(tv::TProgram& app, const kq::InstallPaths& paths) {
    ChildRun run;
    run.program = ChildRun::Program::CommandInterpreter;
    run.commandLine = "/C edit rslist";
    run.folderBefore = paths.database;
    RunChild(app, paths, run);
}

void EditFile(tv::TProgram& app, const kq::InstallPaths& paths, const std::string& fullPath) {
    ChildRun run;
    run.program = ChildRun::Program::CommandInterpreter;
    run.commandLine = "/C edit " + fullPath;
    RunChild(app, paths, run);
}

}  // namespace kq::shell
