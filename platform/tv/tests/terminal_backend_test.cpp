#include "tv/backends/terminal_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

namespace tv {
namespace {

// The back end in a real terminal is driven by the end-to-end tests; here
// only what needs no terminal.
TEST(TerminalBackend, RefusesStandardStreamsThatAreNoTerminal) {
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
        GTEST_SKIP() << "run from a terminal; the test would take it over";
    EXPECT_THROW(TTerminalBackend backend, std::runtime_error);
    // Nothing was left half taken: a second try fails the same way.
    EXPECT_THROW(TTerminalBackend backend, std::runtime_error);
}

}  // namespace
}  // namespace tv
