#pragma once
// The expectation that a call fails through the one runtime-error path.
// Only for test programs that link the DOS services layer (kq_dos).

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "dos/runtime_error.h"

namespace kq::testing {

// Runs `call` and returns the report of the kq::dos::RuntimeError it throws
// ("Runtime error 2: file not found: rslist"); "" and a test failure when it
// throws none.
template <class Call>
std::string RuntimeErrorOf(Call&& call) {
    try {
        call();
    } catch (const kq::dos::RuntimeError& error) {
        return error.Report();
    }
    ADD_FAILURE() << "no runtime error";
    return "";
}

// The number of the kq::dos::RuntimeError that `call` throws; 0 and a test
// failure when it throws none.
template <class Call>
int RuntimeErrorNumberOf(Call&& call) {
    try {
        call();
    } catch (const kq::dos::RuntimeError& error) {
        return error.Number();
    }
    ADD_FAILURE() << "no runtime error";
    return 0;
}

// Root ignores permission bits, so tests of "no permission" skip under it.
inline bool RunningAsRoot() {
    return ::geteuid() == 0;
}

}  // namespace kq::testing
