// The runtime's error report and its exit code. The failures of every kind
// of checked operation are in failure_paths_test.cpp.

#include "dos/runtime_error.h"

#include <gtest/gtest.h>

namespace kq::dos {
namespace {

TEST(RuntimeError, ReportGivesNumberReasonAndName) {
    EXPECT_EQ(RuntimeError(2, "file not found", "rslist").Report(),
              "Runtime error 2: file not found: rslist");
    EXPECT_EQ(RuntimeError(106, "invalid numeric format", "").Report(),
              "Runtime error 106: invalid numeric format");
}

TEST(RuntimeError, ReportGoesToStandardErrorAndTheNumberIsTheExitCode) {
    ::testing::internal::CaptureStderr();
    const int code = ReportRuntimeError(RuntimeError(160, "device write fault", "LPT1"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Runtime error 160: device write fault: LPT1\n");
    EXPECT_EQ(code, 160);
}

TEST(RuntimeError, UnknownNumbersStillReport) {
    EXPECT_EQ(ErrorReason(4), "too many open files");
    EXPECT_EQ(ErrorReason(999), "error");
}

}  // namespace
}  // namespace kq::dos
