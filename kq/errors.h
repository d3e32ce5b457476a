#pragma once
// How a subcommand fails. Everything travels up to main, which writes one
// line on standard error, "kq COMMAND: ...", and ends with the exit code:
//   0  success;
//   1  bad input (a damaged or binary file, a missing file, a write that
//      failed) or, for `kq check`, bytes that are not nucleotides;
//   2  a wrong command line (an unknown option, a bad value, a missing
//      argument).
// sequence_input's InputError and the runtime's RuntimeError (a file that
// cannot be opened) are exit code 1 as well.

#include <stdexcept>
#include <string>

namespace kq::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitUsage = 2;

// A wrong command line; main adds "Try 'kq COMMAND --help'."
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

// Bad input or a failed operation, in words for the user.
class Failure : public std::runtime_error {
  public:
    explicit Failure(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace kq::cli
