#pragma once
// Random installations for the differential test, each made from one seed
// alone, so that any case can be made again from the seed it printed.

#include <cstdint>
#include <string>

#include "reference_engine.h"

namespace kq::reference {

enum class CaseKind {
    kProtein,         // argument "1"
    kAminoAcids,      // argument "2"
    kSourceCheck,     // argument "3"
    kOtherArgument,   // no argument, or one that names no analysis
    kStartUpFailure,  // a missing folder or options file, a bad number line
};

// The day every case runs on and the daily result file name it gives.
inline constexpr const char* kCaseDate = "2026-12-22";
inline constexpr const char* kCaseDailyName = "22-12-26.res";

RunInput MakeCase(CaseKind kind, std::uint64_t seed);

// A readable account of a case: argument, typed name and every file, with
// control bytes escaped.
std::string Describe(const RunInput& input);

// `bytes` with control and high bytes written as \r, \n, \xNN.
std::string Escaped(const std::string& bytes);

}  // namespace kq::reference
