// The run context: the daily result file keeps its name for the whole run.
#include "engine/engine_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "dos/console.h"
#include "testing/file_bytes.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace kq::engine {
namespace {

TEST(EngineContext, ReopeningTheDailyFileAfterMidnightKeepsTheFileOfTheStart) {
    kq::testing::TestFolder folder;
    std::filesystem::create_directories(folder.Path() / "kq" / "results");
    kq::testing::ScopedEnv root("KQD", (folder.Path() / "kq").string());
    // Held in an optional so the date can change mid-test: emplace destroys the first ScopedEnv
    // before it builds the second.
    std::optional<kq::testing::ScopedEnv> date(std::in_place, "KQ_DATE", "2026-03-05");

    EngineContext context(kq::dos::Console::Instance());
    context.LocateInstallation();
    context.OpenDailyResultFile();
    // Day, month and two-digit year, without leading zeros.
    EXPECT_EQ(context.DailyResultFileName(), "5-3-26.res");
    context.Daily().WriteLine("before");

    date.emplace("KQ_DATE", "2026-03-06");  // the run goes on past midnight
    context.ReopenDailyResultFile();
    context.Daily().WriteLine("after");
    context.CloseDailyResultFile();

    const auto results = folder.Path() / "kq" / "results";
    // Both lines in one file show that reopening appends; an open that truncated would leave only
    // "after".
    EXPECT_EQ(kq::testing::ReadBytes(results / "5-3-26.res"), "before\r\nafter\r\n");
    // Would exist if reopening built the name again from the changed date.
    EXPECT_FALSE(std::filesystem::exists(results / "6-3-26.res"));
}

}  // namespace
}  // namespace kq::engine
