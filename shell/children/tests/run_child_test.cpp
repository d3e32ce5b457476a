// Child runs: the engine from the installation root with its mode, the
// command interpreter and the editor with their folders and arguments, the
// wait after a failed engine run, and the screen handed over and taken back.
#include "shell/children/run_child.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "dos/folders.h"
#include "shell/app/tests/install_fixture.h"
#include "testing/runtime_error_of.h"
#include "testing/scoped_env.h"

namespace kq::shell {
namespace {

using kq::testing::ScopedEnv;
using testing::InstallTree;

// Each test builds a fresh fixture: a temporary installation whose fake programs write a record
// instead of doing work, and an application drawing into memory. The members are built in the
// order of their declaration, so tree has to stay first: comspec and visual take their paths from
// it, and app needs backend.
struct ChildFixture {
    ChildFixture()
        : comspec("COMSPEC", tree.paths.root + "/fakeshell"),
          visual("VISUAL", tree.paths.root + "/fakeeditor"),
          backend(40, 10),
          app(backend) {
        // The record these programs leave holds the folder they were started in on its first line
        // and then one line for each argument, as the expected texts below spell out.
        tree.FakeChildPrograms();
        app.Init();
        waits = 0;
        // The counting waiter stands in for reading a line of standard input, so a failed engine
        // run does not block the tests. The destructor puts the previous waiter back.
        old = SetEnterWaiter([] { ++waits; });
        // The tests start in the utilities folder, not in the root, so that a current folder equal
        // to the root afterwards shows that RunChild changed it.
        kq::dos::ChangeDir(tree.paths.utils);
    }
    ~ChildFixture() { SetEnterWaiter(old); }
    // An empty text means that no child left a record; the missing file is not an error here.
    std::string Record() const {
        return std::filesystem::exists(tree.Record()) ? InstallTree::Read(tree.Record()) : "";
    }
    InstallTree tree;
    ScopedEnv comspec;
    ScopedEnv visual;
    tv::TMemoryBackend backend;
    tv::TApplication app;
    EnterWaiter old;
    // Static, so that the waiter reaches it without capturing the fixture. It outlives each
    // fixture, which is why the constructor sets it to 0.
    static inline int waits = 0;
};

TEST(RunChild, TheEngineRunsFromTheRootWithItsModeAndTheScreenComesBack) {
    for (const char* mode : {"1", "2", "3"}) {
        ChildFixture f;
        RunEngine(f.app, f.tree.paths, mode);
        // The fixture began in another folder, so the root on the first line shows that the folder
        // was changed before the engine started, not only afterwards.
        EXPECT_EQ(f.Record(), f.tree.paths.root + "\n" + mode + "\n");
        EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.root);
        EXPECT_EQ(f.backend.Suspends(), 1);
        EXPECT_EQ(f.backend.Resumes(), 1);
        EXPECT_FALSE(f.app.Suspended());
        EXPECT_EQ(ChildFixture::waits, 0);
    }
}

TEST(RunChild, AFailedEngineRunWaitsForEnterBeforeTheScreenComesBack) {
    struct Case {
        int code;
        // How often the waiter is called: 0 for exit code 0, once for the others. 127 is among
        // them because shells use it for a command not found, yet here it is simply the exit code
        // of an engine that did run.
        int waits;
    } cases[] = {{0, 0}, {2, 1}, {3, 1}, {134, 1}, {127, 1}};
    for (const Case& c : cases) {
        ChildFixture f;
        InstallTree::FakeProgram(f.tree.paths.root + "/program", f.tree.Record(), c.code);
        RunEngine(f.app, f.tree.paths, "1");
        EXPECT_EQ(ChildFixture::waits, c.waits) << c.code;
        EXPECT_EQ(f.backend.Resumes(), 1);
    }
}

// What a run writes on the plain screen, with standard output going to a
// file for the run.
std::string PlainScreenOf(ChildFixture& f, const std::function<void()>& run) {
    const std::string out = (f.tree.folder.Path() / "out").string();
    // A copy of descriptor 1 is kept so that standard output can be put back after the run. The
    // redirection is made on the descriptor, not on a stream, because a child inherits
    // descriptors; its output and the lines of RunChild therefore meet in one file in the order
    // written.
    const int saved = ::dup(1);
    FILE* file = std::fopen(out.c_str(), "w");
    if (file == nullptr)
        return "<no file>";
    ::dup2(::fileno(file), 1);
    run();
    ::dup2(saved, 1);
    ::close(saved);
    std::fclose(file);
    return InstallTree::Read(out);
}

// The line end before the ending text is added in every failed run. After "Processing", which has
// none, it only ends the line; after an echo, which has one, it leaves an empty line, hence the
// two line ends in those expected texts. Exit code 130 is reported as a code and not as a signal,
// because the script itself exits with it. Exit code 0 adds nothing.
TEST(RunChild, AFailedEngineRunSaysHowItEndedOnALineOfItsOwn) {
    const std::string enter = "Press Enter to return to KQ V6.01\n";
    const struct {
        const char* script;
        std::string screen;
    } cases[] = {
        // Killed at its name prompt, whose line has no line end yet.
        {"printf 'Your entiry: '; kill -KILL $$",
         "Your entiry: \nThe analysis was ended by signal 9 (Killed).\n" + enter},
        {"printf 'Processing'; kill -SEGV $$",
         "Processing\nThe analysis was ended by signal 11 (Segmentation fault).\n" + enter},
        {"echo 'Runtime error 2: file not found: x.prt'; exit 2",
         "Runtime error 2: file not found: x.prt\n\nThe analysis ended with exit code 2.\n" +
             enter},
        {"echo Interrupted; exit 130",
         "Interrupted\n\nThe analysis ended with exit code 130.\n" + enter},
        {"echo done; exit 0", "done\n"},
    };
    for (const auto& c : cases) {
        ChildFixture f;
        InstallTree::Write(f.tree.paths.root + "/program", std::string("#!/bin/sh\n") + c.script);
        ::chmod((f.tree.paths.root + "/program").c_str(), 0755);
        EXPECT_EQ(PlainScreenOf(f, [&] { RunEngine(f.app, f.tree.paths, "1"); }), c.screen)
            << c.script;
    }
}

TEST(RunChild, AChildThatCannotStartIsNamedInABoxWithTheReason) {
    struct Case {
        const char* what;
        // Runs after the fixture is complete, so it can spoil one thing in an installation that
        // otherwise works.
        std::function<void(ChildFixture&)> setUp;
        std::function<void(ChildFixture&)> run;
        std::string text;  // the box's text as the 40-column screen wraps it
    };
    const Case cases[] = {
        {"no engine",
         [](ChildFixture& f) { std::filesystem::remove(f.tree.paths.root + "/program"); },
         [](ChildFixture& f) { RunEngine(f.app, f.tree.paths, "1"); },
         "Cannot start ./program: no such"},
        {"an engine that is no program",
         [](ChildFixture& f) { ::chmod((f.tree.paths.root + "/program").c_str(), 0644); },
         [](ChildFixture& f) { RunEngine(f.app, f.tree.paths, "3"); },
         "Cannot start ./program: access"},
        {"COMSPEC naming nothing", [](ChildFixture&) { ::setenv("COMSPEC", "nosuchshell", 1); },
         [](ChildFixture& f) { RunCommandInterpreter(f.app, f.tree.paths); },
         "Cannot start nosuchshell: no such"},
        {"VISUAL naming nothing", [](ChildFixture&) { ::setenv("VISUAL", "/no/edit", 1); },
         [](ChildFixture& f) { EditSiteList(f.app, f.tree.paths); },
         "Cannot start /no/edit: no such file"},
    };
    // No run here got as far as a child, so the waiter is never called, even for the engine. One
    // resume is expected because the box is drawn on the screen after it has been taken back.
    for (const Case& c : cases) {
        ChildFixture f;
        c.setUp(f);
        c.run(f);  // the script ends in the box
        EXPECT_NE(f.backend.Dump().find(c.text), std::string::npos) << c.what << "\n"
                                                                    << f.backend.Dump();
        EXPECT_NE(f.backend.Dump().find("Error"), std::string::npos) << c.what;
        EXPECT_EQ(ChildFixture::waits, 0) << c.what;
        EXPECT_EQ(f.backend.Resumes(), 1) << c.what;
    }
    // A child that started shows no box, whatever its exit code.
    ChildFixture f;
    // 127 is what a shell would return for a command it cannot find. The missing box shows that a
    // failed start is not guessed from the exit code.
    InstallTree::FakeProgram(f.tree.paths.root + "/fakeshell", f.tree.Record(), 127);
    RunCommandInterpreter(f.app, f.tree.paths);
    EXPECT_EQ(f.backend.Dump().find("Cannot start"), std::string::npos) << f.backend.Dump();
}

TEST(RunChild, InterpreterAndEditorStartInTheirFoldersWithTheNameAsOneArgument) {
    {
        ChildFixture f;
        RunCommandInterpreter(f.app, f.tree.paths);
        EXPECT_EQ(f.Record(), f.tree.paths.utils + "\n");  // no arguments
        // The interpreter is the one run that leaves the current folder as it was; the editor runs
        // below end in the root.
        EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.utils);
    }
    {
        ChildFixture f;
        RunDosEditor(f.app, f.tree.paths);
        EXPECT_EQ(f.Record(), f.tree.paths.utils + "\n");
        EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.root);
    }
    {
        ChildFixture f;
        EditSiteList(f.app, f.tree.paths);
        EXPECT_EQ(f.Record(), f.tree.paths.database + "\nrslist\n");
        EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.root);
    }
    {
        ChildFixture f;
        // The name holds blanks, a semicolon and a command substitution. A shell command string
        // would split it or run parts of it; the record must show it unchanged on a single line,
        // which means one argument.
        const std::string path = f.tree.paths.results + "/a b; rm -rf x $(id).res";
        EditFile(f.app, f.tree.paths, path);
        // The first line is still the utilities folder: a file given by its full path needs no
        // change of folder before the editor starts.
        EXPECT_EQ(f.Record(), f.tree.paths.utils + "\n" + path + "\n");
        EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.root);
    }
}

TEST(RunChild, TheInterpreterIsPrecededByItsLineOnThePlainScreen) {
    ChildFixture f;
    // Standard output goes to a file for the run.
    const std::string out = (f.tree.folder.Path() / "out").string();
    const int saved = ::dup(1);
    FILE* file = std::fopen(out.c_str(), "w");
    ASSERT_NE(file, nullptr);
    ::dup2(::fileno(file), 1);
    RunCommandInterpreter(f.app, f.tree.paths);
    ::dup2(saved, 1);
    ::close(saved);
    std::fclose(file);
    // The comparison is with the whole output, so the greeting must appear once, with its line
    // end, and nothing may follow it.
    EXPECT_EQ(InstallTree::Read(out), "Type \"exit\" to return to KQ V6.01\n");
}

TEST(RunChild, AMissingRootOrDatabaseFolderEndsTheProgramWithTheScreenGivenBack) {
    {
        ChildFixture f;
        // Renaming the root makes the folder change before the engine fails, after the screen has
        // been suspended. That is why the application stays suspended below and no resume is
        // counted.
        std::filesystem::rename(f.tree.paths.root, f.tree.paths.root + ".gone");
        EXPECT_EQ(kq::testing::RuntimeErrorOf([&] { RunEngine(f.app, f.tree.paths, "1"); }),
                  "Runtime error 3: path not found: " + f.tree.paths.root);
        EXPECT_TRUE(f.app.Suspended());
        EXPECT_EQ(f.backend.Resumes(), 0);
        // The root gets its name back while the fixture still exists, so that its members are
        // destroyed with the tree in place.
        std::filesystem::rename(f.tree.paths.root + ".gone", f.tree.paths.root);
    }
    {
        ChildFixture f;
        std::filesystem::remove_all(f.tree.paths.database);
        EXPECT_EQ(kq::testing::RuntimeErrorNumberOf([&] { EditSiteList(f.app, f.tree.paths); }), 3);
        // An empty record shows that the failed change of folder came before the start of the
        // editor.
        EXPECT_EQ(f.Record(), "");
    }
}

}  // namespace
}  // namespace kq::shell
