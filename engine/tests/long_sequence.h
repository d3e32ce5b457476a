#pragma once
// A long test sequence for the counting and translation kernels.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kq::engine::testing {

// A pseudo-random mix of the four letters, with a bad byte every `badEvery`
// bytes (0: none); the same for the same arguments on every run.
inline std::string LongSequence(std::size_t size, std::size_t badEvery) {
    std::string sequence(size, 'a');
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        sequence[i] = "acgt"[(state >> 16) & 3];
        if (badEvery != 0 && i % badEvery == badEvery - 1)
            sequence[i] = "NA\r\n"[(state >> 20) & 3];
    }
    return sequence;
}

}  // namespace kq::engine::testing
