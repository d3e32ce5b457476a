#pragma once
// The width of the figures the reports print.
//
// Every count, total and position is a 64-bit integer: a file holds at most
// 2^63 - 1 bytes, so no count of its bytes, letters or triplets can pass
// that. A mass is a sum of small weights over up to that many positions and
// may pass 2^63, so it is kept in 128 bits (signed: the link correction can
// take the mass of a stretch without letters below zero). Nothing wraps:
// every figure is exact whatever the size of the file.

#include <cstdint>
#include <string>

namespace kq {

// A count, a total or a position.
using Count = std::int64_t;

// A molar mass in g/mol.
__extension__ typedef __int128 Mass;

// The decimal text of a mass: no leading blanks or zeros, a minus sign only
// when negative.
std::string MassText(Mass mass);

}  // namespace kq
