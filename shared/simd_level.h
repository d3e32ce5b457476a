#pragma once
// The widest vector instructions the kernels may use.
//
// Every kernel with vector code picks its form at run time through
// SimdAllows: AVX2 (32-byte shuffles and compares), SSSE3 (16-byte
// shuffles), SSE2 (16-byte compares) or plain scalar code. The level is what
// the processor has, capped by the environment variable KQ_SIMD
// ("avx2", "ssse3", "sse2" or "scalar", any case), so that the narrower
// forms a machine without AVX2 runs can be run and tested as whole runs
// here. A value that names no level caps nothing. The setting is read once,
// at the first question. Tests of the kernels cap the level further with
// LimitSimdLevel, the one place the level is set from code.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kq {

enum class SimdLevel : std::uint8_t { Scalar = 0, Sse2 = 1, Ssse3 = 2, Avx2 = 3 };

// The level the kernels run at: the processor's, capped by KQ_SIMD and by
// LimitSimdLevel.
SimdLevel ActiveSimdLevel();

// Caps the level from now on at `level` (SimdLevel::Avx2 lifts the cap), so
// that tests run each form of a kernel on the same input. A kernel object
// that picks its form when it is built keeps the form it picked.
void LimitSimdLevel(SimdLevel level);

// True when the kernels may use the instructions of `level`.
inline bool SimdAllows(SimdLevel level) {
    return ActiveSimdLevel() >= level;
}

// The widest level this processor has (Scalar off x86-64).
SimdLevel ProcessorSimdLevel();

// "avx2", "ssse3", "sse2", "scalar" in any case; nothing for another text.
std::optional<SimdLevel> SimdLevelNamed(std::string_view name);

// "avx2", "ssse3", "sse2", "scalar".
std::string_view SimdLevelName(SimdLevel level);

// `processor` capped by the setting's text (null when unset).
SimdLevel CappedSimdLevel(SimdLevel processor, const char* setting);

}  // namespace kq
