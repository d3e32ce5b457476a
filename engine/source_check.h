#pragma once
// The source check (mode "3"): does a sequence file hold nothing but the
// four lowercase nucleotide letters a, c, g and t?
//
// Every other byte is a mistake. For each one the speaker sounds, two lines
// go to the screen in red and to the mistakes file (the sequence name +
// ".mis" in the results folder, created or emptied at the first mistake of
// the run and never again in that run):
//   "MISTAKE: in " position " position"
//   "   MISTAKE: " then the byte itself, unchanged, right-aligned in 6
// The run ends with "Check succeded:" and the verdict: " NO MISTAKES" in
// green (no mistakes file is touched), or "  NUMBER OF MISTAKES: " and the
// count in red, also written to the mistakes file as its last line.
//
// The position and the mistakes are exact 64-bit counts: a file of any
// size reports every position and the whole count.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kq::engine {

// The check itself is RunSourceCheck (engine/analyses.h).

// The offset of the first byte of `bytes` at or after `from` that is not a
// lowercase nucleotide letter; bytes.size() when there is none.
std::size_t FindMistake(std::span<const std::uint8_t> bytes, std::size_t from = 0);

// The two lines of one mistake.
std::string MistakePositionLine(std::uint64_t position);
std::string MistakeByteLine(std::uint8_t byte);
// "  NUMBER OF MISTAKES: " and the count.
std::string MistakeCountLine(std::uint64_t mistakes);

}  // namespace kq::engine
