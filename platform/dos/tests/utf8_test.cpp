// The one UTF-8 decoder: what each kind of sequence decodes as, and how many
// bytes it takes.

#include "dos/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kq::dos {
namespace {

TEST(Utf8, EachSequenceDecodesByTheOneRule) {
    using Kind = Utf8Step::Kind;
    struct Case {
        std::string_view bytes;
        Kind kind;
        char32_t code;
        std::size_t length;
    } const cases[] = {
        {"a", Kind::kChar, U'a', 1},
        {std::string_view("\0", 1), Kind::kChar, 0, 1},
        {"\xC3\xA9z", Kind::kChar, U'\u00E9', 2},
        {"\xE2\x94\x80", Kind::kChar, U'\u2500', 3},
        {"\xF0\x9F\x98\x80", Kind::kChar, U'\U0001F600', 4},
        {"\xF4\x8F\xBF\xBF", Kind::kChar, U'\U0010FFFF', 4},
        {"\xC2\x85", Kind::kChar, 0x85, 2},    // a C1 control is a character
        {"\x80", Kind::kMalformed, 0, 1},      // a continuation alone
        {"\xC1\xBF", Kind::kMalformed, 0, 1},  // a lead of overlong forms only
        {"\xF5\x80\x80\x80", Kind::kMalformed, 0, 1},
        {"\xFF", Kind::kMalformed, 0, 1},
        {"\xE2\x94z", Kind::kMalformed, 0, 2},  // broken at its third byte
        {"\xC3z", Kind::kMalformed, 0, 1},
        {"\xE0\x80\xAF", Kind::kMalformed, 0, 3},      // overlong "/"
        {"\xED\xA0\x80", Kind::kMalformed, 0, 3},      // a surrogate
        {"\xF4\x90\x80\x80", Kind::kMalformed, 0, 4},  // beyond U+10FFFF
        {"\xC3", Kind::kIncomplete, 0, 1},
        {"\xF0\x9F\x98", Kind::kIncomplete, 0, 3},
    };
    for (const Case& c : cases) {
        const Utf8Step step = DecodeUtf8Step(c.bytes);
        EXPECT_EQ(step.kind, c.kind) << testing::PrintToString(c.bytes);
        EXPECT_EQ(step.length, c.length) << testing::PrintToString(c.bytes);
        if (c.kind == Kind::kChar) {
            EXPECT_EQ(step.code, c.code) << testing::PrintToString(c.bytes);
        }
    }
}

}  // namespace
}  // namespace kq::dos
