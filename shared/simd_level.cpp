/*
 * Finds the vector level from three caps applied in turn: the processor, the KQ_SIMD setting and a
 * limit set from code. The first two are combined once, at the first call of ActiveSimdLevel,
 * while the limit is read again at each call. The caps are taken with std::min, so the enumerators
 * must stay ordered from narrowest to widest.
 */
#include "shared/simd_level.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>

namespace kq {

SimdLevel ProcessorSimdLevel() {
#if defined(__x86_64__)
    // The checks include the system's support of the wide registers.
    if (__builtin_cpu_supports("avx2"))
        return SimdLevel::Avx2;
    if (__builtin_cpu_supports("ssse3"))
        return SimdLevel::Ssse3;
    return SimdLevel::Sse2;  // every x86-64 processor has it
#else
    return SimdLevel::Scalar;
#endif
}

std::optional<SimdLevel> SimdLevelNamed(std::string_view name) {
    std::string lowered(name);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char ch) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    });
    // Comparing with SimdLevelName keeps one list of spellings for both directions. The whole text
    // must match, so "avx2 " with a space names no level.
    for (const SimdLevel level :
         {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Ssse3, SimdLevel::Avx2}) {
        if (lowered == SimdLevelName(level))
            return level;
    }
    return std::nullopt;
}

std::string_view SimdLevelName(SimdLevel level) {
    switch (level) {
        case SimdLevel::Avx2:
            return "avx2";
        case SimdLevel::Ssse3:
            return "ssse3";
        case SimdLevel::Sse2:
            return "sse2";
        case SimdLevel::Scalar:
            break;
    }
    return "scalar";
}

SimdLevel CappedSimdLevel(SimdLevel processor, const char* setting) {
    if (setting == nullptr)
        return processor;
    const std::optional<SimdLevel> cap = SimdLevelNamed(setting);
    // A setting can only lower the level: "avx2" on an SSSE3 processor still gives Ssse3.
    return cap ? std::min(processor, *cap) : processor;
}

namespace {

// Starts at the widest level, where the minimum changes nothing.
std::atomic<SimdLevel> g_limit{SimdLevel::Avx2};

}  // namespace

SimdLevel ActiveSimdLevel() {
    static const SimdLevel level = CappedSimdLevel(ProcessorSimdLevel(), std::getenv("KQ_SIMD"));
    // Relaxed order is enough because the limit is a single value that publishes no other data.
    return std::min(level, g_limit.load(std::memory_order_relaxed));
}

void LimitSimdLevel(SimdLevel level) {
    g_limit.store(level, std::memory_order_relaxed);
}

}  // namespace kq
