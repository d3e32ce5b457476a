// The runtime's error report and its exit code. The failures of every kind
// of checked operation are in failure_paths_test.cpp.

#include "dos/runtime_error.h"

#include <gtest/gtest.h>

#include <string>

namespace kq::dos {
namespace {

TEST(RuntimeError, ReportGivesNumberReasonAndName) {
    EXPECT_EQ(RuntimeError(2, "file not found", "rslist").Report(),
              "Runtime error 2: file not found: rslist");
    // An empty name also drops the ": " before it, so the report ends with the reason.
    EXPECT_EQ(RuntimeError(106, "invalid numeric format", "").Report(),
              "Runtime error 106: invalid numeric format");
}

TEST(RuntimeError, ReportGoesToStandardErrorAndTheNumberIsTheExitCode) {
    ::testing::internal::CaptureStderr();
    // The returned number is what the program exits with; 160 fits the 8 bits of an exit status.
    const int code = ReportRuntimeError(RuntimeError(160, "device write fault", "LPT1"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Runtime error 160: device write fault: LPT1\n");
    EXPECT_EQ(code, 160);
}

TEST(RuntimeError, NamesShowControlBytesEscaped) {
    // Control bytes become their short C escape or three octal digits: 0x1f shows as \037. A
    // backslash is doubled so that a literal "\r" in a name differs from an escaped CR. Valid
    // UTF-8 stays, except the control character U+009B; a stray, cut short, overlong or surrogate
    // sequence is escaped byte by byte. The name with a NUL needs its explicit length, as a plain
    // literal would end there.
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"lambda.prt", "lambda.prt"},
        {"lam\033[31mbda", "lam\\033[31mbda"},
        {"over\rwrite", "over\\rwrite"},
        {"\a\b\t\n\v\f", "\\a\\b\\t\\n\\v\\f"},
        {std::string("nul\0", 4) + "\x01\x1f\x7f", "nul\\000\\001\\037\\177"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\xac", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\xac"},
        {"c1 \xc2\x9b", "c1 \\302\\233"},
        {"bad \xff \xc3 \xe0\x80\x80 \xed\xa0\x80",
         "bad \\377 \\303 \\340\\200\\200 \\355\\240\\200"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapedName(c.name), c.shown);
        // Report does the escaping itself, so callers pass the raw name; one escaped beforehand
        // would get its backslashes doubled.
        EXPECT_EQ(RuntimeError(2, "file not found", c.name).Report(),
                  "Runtime error 2: file not found: " + c.shown);
    }
}

TEST(RuntimeError, UnknownNumbersStillReport) {
    EXPECT_EQ(ErrorReason(4), "too many open files");
    // A number with no reason of its own gets the general word "error" and does not fail.
    EXPECT_EQ(ErrorReason(999), "error");
}

}  // namespace
}  // namespace kq::dos
