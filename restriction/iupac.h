#pragma once
// The letters of recognition sites and how they match sequence bytes.
//
// A site is written in the IUPAC nucleotide letters A C G T and the
// ambiguity codes R (A/G), Y (C/T), S (C/G), W (A/T), K (G/T), M (A/C),
// B (not A), D (not C), H (not G), V (not T) and N (any), in either case.
// In a sequence, a, c, g and t of either case are bases; every other byte
// (N included) is matched only by N in a site, so an unknown base never makes
// a site that names a base.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kq::restriction {

// Class bits of a sequence byte: one of A, C, G, T, or Other.
enum : std::uint8_t {
    kClassA = 1,
    kClassC = 2,
    kClassG = 4,
    kClassT = 8,
    kClassOther = 16,
};

// The class bit of each byte value.
extern const std::array<std::uint8_t, 256> kSequenceClass;

// The classes a site letter accepts (N: all five, Other included); 0 for a
// byte that is no site letter.
std::uint8_t SiteLetterMask(char letter);

// The site in upper case when every letter is a site letter and it is not
// empty; nothing otherwise.
std::optional<std::string> NormalizedSite(std::string_view text);

// The reverse complement of a site in upper-case IUPAC letters (R <-> Y,
// K <-> M, B <-> V, D <-> H; S, W and N stay).
std::string ReverseComplement(std::string_view site);

// True when the site equals its reverse complement (GAATTC, GCNNNNNNNGC).
bool IsPalindromic(std::string_view site);

}  // namespace kq::restriction
