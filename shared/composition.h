#pragma once
// The nucleotide composition and molar mass of a stretch of a sequence.
//
// Every byte of the stretch adds 1 to total. The lowercase letters add to the
// mass and the counts, a single strand as the file spells it:
//   "a" 347 adenine, "g" 348 guanine, "t" 338 thymine, "c" 324 cytosine;
// or the double-stranded molecule, each letter with its complement:
//   "a"/"t" 685 adenine + thymine, "g"/"c" 672 guanine + cytosine.
// Any other byte adds nothing but the position. At the end the link
// correction is taken off: mass = sum - 18 * (total - 1) for a single
// strand, sum - 36 * (total - 1) for a double strand (an empty stretch
// therefore weighs 18 or 36).
//
// The figures are exact at every size (shared/figures.h): the total and the
// base counts are 64-bit, the mass 128-bit (it passes 2^31 at about 3.1
// million positions of a double strand and could pass 2^63 on a file of
// some 13 PB).

#include <cstdint>
#include <span>
#include <string_view>

#include "shared/figures.h"

namespace kq {

enum class StrandKind : std::int16_t { Single = 0, Double = 1 };

struct Composition {
    Count total = 0;
    Count adenine = 0;
    Count thymine = 0;
    Count guanine = 0;
    Count cytosine = 0;
    Mass mass = 0;

    friend bool operator==(const Composition&, const Composition&) = default;
};

// Streams a stretch block by block. The strand kind is the option value as
// stored: 1 counts the double strand, any other value (0, or a stray 2 in
// "advopt") counts the single strand.
//
// The figures depend only on the length of the stretch and on how many of
// its bytes are "a", "c", "g" and "t", so Feed counts just those: 32-byte
// (AVX2) or 16-byte (SSE2) compares where the processor has them and the
// vector level allows them (simd_level.h), the rest of a block through a
// 256-entry table of byte classes; no branch per byte.
// Result forms the six figures from the counts by the rule above.
// Measured on 256 MiB from the page cache: 0.02-0.04 s with the compares,
// against 0.10 s for a count through 256-cell histograms.
class CompositionCounter {
  public:
    explicit CompositionCounter(std::int16_t strandKind);

    // Counts the bytes of `block`, which may be of any size.
    void Feed(std::span<const std::uint8_t> block);
    // The figures of everything fed so far, the link correction applied.
    Composition Result() const;

    bool IsDoubleStrand() const { return double_; }

    // The 32-byte compares are used when the processor has them; tests turn
    // them off to check the 16-byte form too.
    static void AllowWideCompares(bool allow);

  private:
    bool double_;
    // Running counts: every byte, and each letter as spelled.
    std::uint64_t total_ = 0;
    std::uint64_t a_ = 0, c_ = 0, g_ = 0, t_ = 0;
};

// One stretch at once.
Composition CountComposition(std::span<const std::uint8_t> stretch, std::int16_t strandKind);

// The heading of a composition block: "Counts for single strand DNA" for 0,
// "Counts for double strand DNA" for 1, "" for any other value.
std::string_view StrandHeading(std::int16_t strandKind);

}  // namespace kq
