#pragma once
// Running the built kq (and the peer programs it is held against) from a
// test: arguments as a list, never through a shell; standard input from
// given bytes; standard output and error kept whole.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/file_bytes.h"

extern char** environ;

namespace kq::cli::testing {

struct ProcessRun {
    int exitCode = -1;  // -1: it did not end by exit()
    std::string out;
    std::string err;
};

// Runs `program` with `args` in the current folder, `input` on its
// standard input. The output files are made in the current folder.
inline ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& args,
                             const std::string& input = "") {
    kq::testing::WriteBytes("process-stdin", input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "process-stdin", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "process-stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "process-stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ProcessRun run;
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0) {
        }
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = kq::testing::ReadBytes("process-stdout");
    run.err = kq::testing::ReadBytes("process-stderr");
    return run;
}

// Runs the kq under test.
inline ProcessRun RunKq(const std::vector<std::string>& args, const std::string& input = "") {
    return RunProcess(KQ_PATH, args, input);
}

// The full path of a peer program on PATH, "" when it is not installed
// (the test then skips).
inline std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= folders.size()) {
        const std::size_t colon = std::min(folders.find(':', from), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(from, colon - from)) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        from = colon + 1;
    }
    return "";
}

}  // namespace kq::cli::testing
