// The run context: the daily result file keeps its name for the whole run.
#include "engine/engine_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>

#include "dos/console.h"
#include "dos/runtime_error.h"
#include "engine/startup.h"
#include "testing/file_bytes.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace kq::engine {
namespace {

// The date is read from KQ_DATE when the daily file is first opened, giving day, month and
// two-digit year without leading zeros: 2026-03-05 becomes 5-3-26.res. Reopening must use that
// stored name and not ask for the date again.
TEST(EngineContext, ReopeningTheDailyFileAfterMidnightKeepsTheFileOfTheStart) {
    kq::testing::TestFolder folder;
    std::filesystem::create_directories(folder.Path() / "kq" / "results");
    kq::testing::ScopedEnv root("KQD", (folder.Path() / "kq").string());
    // Held in an optional so that the date can be replaced in the middle of the test; emplace
    // destroys the old setting before it makes the new one.
    std::optional<kq::testing::ScopedEnv> date(std::in_place, "KQ_DATE", "2026-03-05");

    EngineContext context(kq::dos::Console::Instance());
    context.LocateInstallation();
    context.OpenDailyResultFile();
    EXPECT_EQ(context.DailyResultFileName(), "5-3-26.res");
    context.Daily().WriteLine("before");

    date.emplace("KQ_DATE", "2026-03-06");  // the run goes on past midnight
    context.ReopenDailyResultFile();
    context.Daily().WriteLine("after");
    context.CloseDailyResultFile();

    const auto results = folder.Path() / "kq" / "results";
    // Both lines in one file, in order, show that reopening appends and does not truncate.
    EXPECT_EQ(kq::testing::ReadBytes(results / "5-3-26.res"), "before\r\nafter\r\n");
    EXPECT_FALSE(std::filesystem::exists(results / "6-3-26.res"));
}

TEST(EngineContext, EveryExceptionEndsTheRunWithARuntimeReportAndItsNumber) {
    // What the run wrote before it reaches the daily result file first.
    struct Case {
        // Lambdas without captures convert to a plain function pointer, so what a case needs must
        // come through the context argument.
        void (*run)(EngineContext&);
        int exitCode;
        const char* report;
    } cases[] = {
        {[](EngineContext& c) { c.Daily().WriteLine("before"); }, 0, ""},
        {[](EngineContext& c) {
             c.Daily().WriteLine("before");
             throw std::bad_alloc();
         },
         203, "Runtime error 203: heap overflow\n"},
        {[](EngineContext& c) {
             c.Daily().WriteLine("before");
             throw std::out_of_range("at");
         },
         201, "Runtime error 201: range check error\n"},
        {[](EngineContext& c) {
             // std::out_of_range derives from std::logic_error, so this case and the one before it
             // check together that a range error keeps its own number, 201, and does not fall to
             // the general 217.
             c.Daily().WriteLine("before");
             throw std::logic_error("other");
         },
         217, "Runtime error 217: unhandled exception\n"},
        {[](EngineContext& c) {
             c.Daily().WriteLine("before");
             kq::dos::Fail(kq::dos::kFileNotFound, "rslist");
         },
         2, "Runtime error 2: file not found: rslist\n"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case; in a shared one the daily file would gather a "before"
        // from every earlier case.
        kq::testing::TestFolder folder;
        std::filesystem::create_directories(folder.Path() / "kq" / "results");
        kq::testing::ScopedEnv root("KQD", (folder.Path() / "kq").string());
        kq::testing::ScopedEnv date("KQ_DATE", "2026-03-05");
        EngineContext context(kq::dos::Console::Instance());
        context.LocateInstallation();
        context.OpenDailyResultFile();
        ::testing::internal::CaptureStderr();
        // The exception must come back as a return value here; if it escaped, the checks of the
        // report and the file below would not run.
        EXPECT_EQ(RunEngineReported(context, c.run), c.exitCode) << c.report;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.report);
        context.CloseDailyResultFile();
        EXPECT_EQ(kq::testing::ReadBytes(folder.Path() / "kq/results/5-3-26.res"), "before\r\n")
            << c.report;
    }
}

}  // namespace
}  // namespace kq::engine
