// The runtime's error report and its exit code. The failures of every kind
// of checked operation are in failure_paths_test.cpp.

#include "dos/runtime_error.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace kq::dos {
namespace {

// An empty name drops the separator as well: the 106 report ends right after its reason, with no
// trailing ": ".
TEST(RuntimeError, ReportGivesNumberReasonAndName) {
    EXPECT_EQ(RuntimeError(2, "file not found", "rslist").Report(),
              "Runtime error 2: file not found: rslist");
    EXPECT_EQ(RuntimeError(106, "invalid numeric format", "").Report(),
              "Runtime error 106: invalid numeric format");
}

TEST(RuntimeError, ReportGoesToStandardErrorAndTheNumberIsTheExitCode) {
    ::testing::internal::CaptureStderr();
    const int code = ReportRuntimeError(RuntimeError(160, "device write fault", "LPT1"));
    // The captured text is the Report() form plus one line feed, which Report() itself does not
    // add.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Runtime error 160: device write fault: LPT1\n");
    EXPECT_EQ(code, 160);
}

// A backslash in a name is doubled, so a real one can't be mistaken for the start of an escape.
// Bytes without a short form become three octal digits, as 0x7f gives \177. Well-formed UTF-8
// stays, but C1 controls and malformed sequences are escaped byte by byte.
TEST(RuntimeError, NamesShowControlBytesEscaped) {
    const struct {
        // A std::string can hold a NUL byte; that case passes the length 4 because a plain literal
        // would end at the NUL.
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
        // Report() must apply the same escaping itself, so callers pass the raw name.
        EXPECT_EQ(RuntimeError(2, "file not found", c.name).Report(),
                  "Runtime error 2: file not found: " + c.shown);
    }
}

// Unlike EscapedName, this leaves backslashes and malformed bytes such as 0xe9 alone. Bytes 0x80
// to 0x9f are escaped when they stand alone, yet 0x91 stays in "\xc5\x91", where it continues a
// valid character.
TEST(RuntimeError, ScreenNamesEscapeOnlyControlBytes) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"lambda", "lambda"},
        {"\033]2;PWNED\a.prt", "\\033]2;PWNED\\a.prt"},
        {"lam\033[31mbda", "lam\\033[31mbda"},
        {"line\r\nend", "line\\r\\nend"},
        {std::string("nul\0", 4) + "\t\x7f", "nul\\000\\t\\177"},
        // Everything that is no control stays byte for byte.
        {"back\\slash \\033", "back\\slash \\033"},
        {"caf\xc3\xa9 \xe2\x82\xac \xc5\x91", "caf\xc3\xa9 \xe2\x82\xac \xc5\x91"},
        {"latin \xe9\xff \xc3", "latin \xe9\xff \xc3"},
        // C1 controls, in UTF-8 or as single bytes.
        {"c1 \xc2\x9b \x9b \x80", "c1 \\302\\233 \\233 \\200"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapedControls(c.name), c.shown) << c.shown;
}

TEST(RuntimeError, OtherExceptionsGetTheRuntimeNumberThatMatches) {
    const auto reportOf = [](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            // The call has to be made inside the handler, since only there is a current exception
            // to examine.
            return RuntimeErrorOfCurrentException().Report();
        }
    };
    EXPECT_EQ(reportOf(std::bad_alloc()), "Runtime error 203: heap overflow");
    EXPECT_EQ(reportOf(std::length_error("x")), "Runtime error 203: heap overflow");
    EXPECT_EQ(reportOf(std::out_of_range("x")), "Runtime error 201: range check error");
    // std::overflow_error derives from std::runtime_error, so it must be matched before the
    // general case or it would give 217.
    EXPECT_EQ(reportOf(std::overflow_error("x")), "Runtime error 215: arithmetic overflow");
    EXPECT_EQ(reportOf(std::runtime_error("x")), "Runtime error 217: unhandled exception");
    // A thrown int has no std::exception base, so this needs a catch-all.
    EXPECT_EQ(reportOf(42), "Runtime error 217: unhandled exception");
    // A RuntimeError keeps its own number and name.
    EXPECT_EQ(reportOf(RuntimeError(2, "file not found", "x")),
              "Runtime error 2: file not found: x");
}

TEST(RuntimeError, UnknownNumbersStillReport) {
    EXPECT_EQ(ErrorReason(4), "too many open files");
    EXPECT_EQ(ErrorReason(999), "error");
}

}  // namespace
}  // namespace kq::dos
