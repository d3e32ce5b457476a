// The vector level cap: the names it takes and what a cap leaves.

#include "shared/simd_level.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// The result is the lower of the processor's level and the named one. Names match in either case,
// but must match whole: a leading space or an unknown name leaves the level uncapped, as an unset
// (null) setting does.
TEST(SimdLevel, SettingCapsTheProcessorsLevel) {
    struct {
        SimdLevel processor;
        const char* setting;
        SimdLevel level;
    } const cases[] = {
        {SimdLevel::Avx2, nullptr, SimdLevel::Avx2},
        {SimdLevel::Avx2, "avx2", SimdLevel::Avx2},
        {SimdLevel::Avx2, "ssse3", SimdLevel::Ssse3},
        {SimdLevel::Avx2, "SSE2", SimdLevel::Sse2},
        {SimdLevel::Avx2, "Scalar", SimdLevel::Scalar},
        {SimdLevel::Ssse3, "avx2", SimdLevel::Ssse3},  // a cap never raises the level
        {SimdLevel::Sse2, "ssse3", SimdLevel::Sse2},
        {SimdLevel::Scalar, "avx2", SimdLevel::Scalar},
        {SimdLevel::Avx2, "", SimdLevel::Avx2},  // no level named: no cap
        {SimdLevel::Avx2, "avx512", SimdLevel::Avx2},
        {SimdLevel::Avx2, " sse2", SimdLevel::Avx2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CappedSimdLevel(c.processor, c.setting), c.level)
            << (c.setting ? c.setting : "(unset)");
    }
}

// "sse3" is one letter short of "ssse3" and must name no level, rather than be taken for its
// neighbour.
TEST(SimdLevel, NamesGoBothWays) {
    for (const SimdLevel level :
         {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Ssse3, SimdLevel::Avx2}) {
        EXPECT_EQ(SimdLevelNamed(SimdLevelName(level)), level);
    }
    EXPECT_EQ(SimdLevelName(SimdLevel::Ssse3), "ssse3");
    EXPECT_FALSE(SimdLevelNamed("sse3").has_value());
}

// The machine running the test decides both levels, so only their order can be checked. Scalar is
// the lowest level, so it stays allowed under whatever cap is set.
TEST(SimdLevel, ActiveLevelIsAtMostTheProcessors) {
    EXPECT_LE(ActiveSimdLevel(), ProcessorSimdLevel());
    EXPECT_EQ(SimdAllows(SimdLevel::Scalar), true);
}

}  // namespace
}  // namespace kq
