#pragma once
// Running a built tool with its standard error kept.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "testing/file_bytes.h"

namespace kq::tools::testing {

struct ToolRun {
    int exitCode = -1;
    std::string errors;  // what it wrote to standard error
};

// Runs `command` (a test's own fixed text) through the shell with standard
// error going to a file of the current folder.
inline ToolRun RunTool(const std::string& command) {
    const int status = std::system((command + " 2>stderr.txt").c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = kq::testing::ReadBytes("stderr.txt");
    return run;
}

}  // namespace kq::tools::testing
