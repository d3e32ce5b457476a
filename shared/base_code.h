#pragma once
// The one byte-code table of the nucleotides, shared by every counter,
// translator and check: "a" 0, "c" 1, "g" 2, "t" 3 (lower case only, as
// the sequence files spell them), every other byte kOtherBase.

#include <array>
#include <cstdint>

namespace kq {

inline constexpr std::uint8_t kOtherBase = 4;

inline constexpr std::array<std::uint8_t, 256> kBaseCode = [] {
    std::array<std::uint8_t, 256> code{};
    code.fill(kOtherBase);
    code['a'] = 0;
    code['c'] = 1;
    code['g'] = 2;
    code['t'] = 3;
    return code;
}();

}  // namespace kq
