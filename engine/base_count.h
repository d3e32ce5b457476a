#pragma once
// The composition count of the protein analysis at memory speed.
//
// The composition of a stretch depends only on how many of its bytes are
// "a", "c", "g" and "t" and how many bytes it has, so the four letters are
// counted with 16- or 32-byte compares and the figures are formed from the counts
// by the mass rule of shared/composition.h (whose CountComposition gives the
// same result, byte by byte; the tests hold the two together).
// Measured on 256 MiB from the page cache: 0.02-0.04 s with 16-byte
// compares, against 0.10 s for the byte-table count; a whole run with
// 32-byte compares takes 0.04 s where a bare read() loop takes 0.025 s.

#include <cstdint>
#include <span>

#include "shared/composition.h"

namespace kq::engine {

class BaseCounter {
  public:
    // 32-byte compares are used when the processor has them; tests switch
    // them off to check the 16-byte form too.
    static void AllowWideCompares(bool allow);

    // Counts the bytes of `block` (any size).
    void Feed(std::span<const std::uint8_t> block);
    // The figures of everything fed so far for the strand kind as stored in
    // "advopt" (1 double strand, anything else single), modulo 2^32.
    Composition Result(std::int16_t strandKind) const;

  private:
    std::uint64_t total_ = 0;
    std::uint64_t a_ = 0, c_ = 0, g_ = 0, t_ = 0;
};

}  // namespace kq::engine
