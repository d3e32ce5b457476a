// Child runs: the engine from the installation root with its mode, the
// command interpreter and the editor with their folders and arguments, the
// wait after a failed engine run, and the screen handed over and taken back.
#include "shell/children/run_child.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "dos/folders.h"
#include "shell/app/tests/install_fixture.h"
#include "testing/runtime_error_of.h"
#include "testing/scoped_env.h"

namespace kq::shell {
namespace {

using kq::testing::ScopedEnv;
using testing::InstallTree;

// Runs the child functions against a plain TApplication on a small in-memory screen, without the
// shell's menus. The waiter for Enter is replaced by a counter, so a failed engine run is counted
// instead of blocking on standard input. Tests begin in utils, which lets them tell a folder that
// was set from one left alone.
struct ChildFixture {
    ChildFixture()
        : comspec("COMSPEC", tree.paths.root + "/fakeshell"),
          visual("VISUAL", tree.paths.root + "/fakeeditor"),
          backend(40, 10),
          app(backend) {
        tree.FakeChildPrograms();
        app.Init();
        waits = 0;
        old = SetEnterWaiter([] { ++waits; });
        kq::dos::ChangeDir(tree.paths.utils);
    }
    // The waiter is shared by the whole process, so the previous one must go back before another
    // test runs.
    ~ChildFixture() { SetEnterWaiter(old); }
    std::string Record() const {
        return std::filesystem::exists(tree.Record()) ? InstallTree::Read(tree.Record()) : "";
    }
    InstallTree tree;
    ScopedEnv comspec;
    ScopedEnv visual;
    tv::TMemoryBackend backend;
    tv::TApplication app;
    EnterWaiter old;
    // Static so that the lambda can count without capturing the fixture; the constructor therefore
    // sets it back to 0 for each new one.
    static inline int waits = 0;
};

TEST(RunChild, TheEngineRunsFromTheRootWithItsModeAndTheScreenComesBack) {
    for (const char* mode : {"1", "2", "3"}) {
        ChildFixture f;
        RunEngine(f.app, f.tree.paths, mode);
        // The folder line is the root although the fixture started in utils, because RunEngine
        // sets folderBefore.
        EXPECT_EQ(f.Record(), f.tree.paths.root + "\n" + mode + "\n");
        EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.root);
        EXPECT_EQ(f.backend.Suspends(), 1);
        EXPECT_EQ(f.backend.Resumes(), 1);
        EXPECT_FALSE(f.app.Suspended());
        EXPECT_EQ(ChildFixture::waits, 0);
    }
}

TEST(RunChild, AFailedEngineRunWaitsForEnterBeforeTheScreenComesBack) {
    // RunChild waits on a non-zero code except 127, which it takes to mean that the child did not
    // start. An engine that itself exits with 127 looks the same, so that row expects no wait.
    struct Case {
        int code;
        int waits;
    } cases[] = {{0, 0}, {2, 1}, {3, 1}, {134, 1}, {127, 0}};
    for (const Case& c : cases) {
        ChildFixture f;
        InstallTree::FakeProgram(f.tree.paths.root + "/program", f.tree.Record(), c.code);
        RunEngine(f.app, f.tree.paths, "1");
        EXPECT_EQ(ChildFixture::waits, c.waits) << c.code;
        // The screen is taken back exactly once, whether or not there was a wait.
        EXPECT_EQ(f.backend.Resumes(), 1);
    }
    // No engine at all: nothing is reported and the screen comes back.
    ChildFixture f;
    std::filesystem::remove(f.tree.paths.root + "/program");
    RunEngine(f.app, f.tree.paths, "1");
    EXPECT_EQ(ChildFixture::waits, 0);
    EXPECT_EQ(f.backend.Resumes(), 1);
}

TEST(RunChild, InterpreterAndEditorStartInTheirFoldersWithTheNameAsOneArgument) {
    {
        ChildFixture f;
        RunCommandInterpreter(f.app, f.tree.paths);
        EXPECT_EQ(f.Record(), f.tree.paths.utils + "\n");  // no arguments
        // The interpreter is the one run with rootAfter off, so the user's folder survives it; the
        // editor runs below end in the root.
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
        // A shell would split this name at the blanks and the semicolon and expand the $( ) part.
        // Arriving as one unchanged line in the record shows that it was passed as a single
        // argument.
        const std::string path = f.tree.paths.results + "/a b; rm -rf x $(id).res";
        EditFile(f.app, f.tree.paths, path);
        EXPECT_EQ(f.Record(), f.tree.paths.utils + "\n" + path + "\n");
        EXPECT_EQ(testing::CurrentFolder(), f.tree.paths.root);
    }
}

TEST(RunChild, TheInterpreterIsPrecededByItsLineOnThePlainScreen) {
    ChildFixture f;
    // Standard output goes to a file for the run.
    const std::string out = (f.tree.folder.Path() / "out").string();
    // Descriptor 1 is swapped, not a stream object, so output is caught however the console writes
    // it. The duplicate is kept to restore it before the file is closed and read.
    const int saved = ::dup(1);
    FILE* file = std::fopen(out.c_str(), "w");
    ASSERT_NE(file, nullptr);
    ::dup2(::fileno(file), 1);
    RunCommandInterpreter(f.app, f.tree.paths);
    ::dup2(saved, 1);
    ::close(saved);
    std::fclose(file);
    // Comparing the whole file also shows that clearing the plain screen before and after the
    // child adds nothing to redirected output.
    EXPECT_EQ(InstallTree::Read(out), "Type \"exit\" to return to KQ V6.01\n");
}

TEST(RunChild, AMissingRootOrDatabaseFolderEndsTheProgramWithTheScreenGivenBack) {
    {
        ChildFixture f;
        std::filesystem::rename(f.tree.paths.root, f.tree.paths.root + ".gone");
        EXPECT_EQ(kq::testing::RuntimeErrorOf([&] { RunEngine(f.app, f.tree.paths, "1"); }),
                  "Runtime error 3: path not found: " + f.tree.paths.root);
        // The failed folder change leaves RunChild through its catch block, which abandons the
        // resume, so the error can be reported on the normal terminal.
        EXPECT_TRUE(f.app.Suspended());
        EXPECT_EQ(f.backend.Resumes(), 0);
        // The root is put back while the fixture still exists, so the paths in tree are valid
        // again when it is destroyed.
        std::filesystem::rename(f.tree.paths.root + ".gone", f.tree.paths.root);
    }
    {
        ChildFixture f;
        std::filesystem::remove_all(f.tree.paths.database);
        EXPECT_EQ(kq::testing::RuntimeErrorNumberOf([&] { EditSiteList(f.app, f.tree.paths); }), 3);
        // The folder is changed before the child is started, so the failure leaves no record of an
        // editor run.
        EXPECT_EQ(f.Record(), "");
    }
}

}  // namespace
}  // namespace kq::shell
