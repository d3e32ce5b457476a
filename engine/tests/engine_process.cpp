/*
 * Runs the engine program as a child process inside a throwaway installation folder and collects
 * its exit code, output and errors. Start writes the input file, builds the environment and spawns
 * the child; Wait reaps it, reads the captured streams and removes their files; Run does both in
 * one go. Between Start and Wait a test may call ReadUntil on a piped run, which leaves the child
 * blocked on a full pipe while nobody reads.
 */
#include "engine/tests/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace kq::engine::testing {

namespace fs = std::filesystem;

std::vector<std::string> ProgramArguments(const std::vector<std::string>& args) {
    std::vector<std::string> all = {KQ_PROGRAM_PATH};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// The pointers lead into the strings' own buffers, so the vector must outlive the array and stay
// unchanged. The closing null is how posix_spawn finds the end.
std::vector<char*> PointerArray(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

Installation::Installation() {
    // mkdtemp replaces the X's in place, so root_ can only be taken from the pattern after the
    // call.
    std::string pattern = (fs::temp_directory_path() / "kq-engine-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp");
    root_ = pattern;
    for (const char* folder : {"database", "options", "results", "drive"})
        fs::create_directory(Path(folder));
    Put("options/options", Lines({"0", "0", "0", "0", "1", "0", "0"}));
    Put("options/advopt", Lines({"0", "0", "0", "0", "0"}));
}

Installation::~Installation() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor. A
    // symlink inside the folder is removed itself, not followed.
    fs::remove_all(root_, ignored);
}

void Installation::Put(const std::string& relative, const std::string& bytes) const {
    std::ofstream file(Path(relative), std::ios::binary | std::ios::trunc);
    file << bytes;
}

std::string Installation::Get(const std::string& relative) const {
    std::ifstream file(Path(relative), std::ios::binary);
    // A marker rather than "", so that a test can tell an absent file from an empty one.
    if (!file)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool Installation::Exists(const std::string& relative) const {
    return fs::exists(Path(relative));
}

void Installation::Remove(const std::string& relative) const {
    fs::remove_all(Path(relative));
}

std::vector<std::string> Installation::Environment(
    const std::map<std::string, std::string>& extraEnv) const {
    // This is the child's whole environment; nothing is inherited from the test process. The fixed
    // date makes the daily file's name predictable: 22-12-26.res.
    std::map<std::string, std::string> env = {
        {"PATH", "/usr/bin:/bin"},          {"KQD", root_},
        {"KQ_DATE", "2026-12-22"},          {"KQ_LPT1", Path("lpt1.out")},
        {"KQ_SYSTEM_DRIVE", Path("drive")}, {"TMPDIR", root_},
    };
    for (const auto& [name, value] : extraEnv) {
        // An override can only replace a value, so this special text is what drops a variable
        // altogether.
        if (value == "<unset>")
            env.erase(name);
        else
            env[name] = value;
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
    return envText;
}

ProcessResult Installation::Run(const std::vector<std::string>& args, const std::string& input,
                                const std::map<std::string, std::string>& extraEnv) const {
    StartedRun run = Start(args, input, extraEnv);
    return Wait(run);
}

StartedRun Installation::Start(const std::vector<std::string>& args, const std::string& input,
                               const std::map<std::string, std::string>& extraEnv,
                               const std::string& tag, bool outputOnPipe) const {
    std::vector<std::string> envText = Environment(extraEnv);
    std::vector<char*> envp = PointerArray(envText);
    std::vector<std::string> argText = ProgramArguments(args);
    std::vector<char*> argv = PointerArray(argText);

    // Input, output and errors go through files, so no pipe can fill up
    // (unless the test asks for a pipe).
    StartedRun run;
    run.tag = tag;
    // The tag keeps the stream files of runs in one folder apart; two live runs with the same tag
    // would overwrite each other's.
    Put("stdin" + tag + ".txt", input);
    int pipeEnds[2] = {-1, -1};
    // Close-on-exec keeps other children started meanwhile from inheriting the write end, which
    // would hold back the end of file. The adddup2 copy on descriptor 1 stays open in the child.
    if (outputOnPipe && ::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, Path("stdin" + tag + ".txt").c_str(), O_RDONLY,
                                     0);
    if (outputOnPipe)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, Path("stdout" + tag + ".txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, Path("stderr" + tag + ".txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or reading would never reach end of file after the
    // child exits.
    if (outputOnPipe) {
        ::close(pipeEnds[1]);
        run.outPipe = pipeEnds[0];
        run.onPipe = true;
    }
    if (rc == 0)
        run.pid = pid;
    return run;
}

// Everything read stays in run.out, and the search covers all of it, so a text split across two
// reads is still found. False means end of file, an error or 20 seconds of silence; the limit
// starts afresh with each read.
bool Installation::ReadUntil(StartedRun& run, const std::string& text) {
    char buffer[4096];
    while (run.out.find(text) == std::string::npos) {
        pollfd ready{run.outPipe, POLLIN, 0};
        if (run.outPipe < 0 || ::poll(&ready, 1, 20000) <= 0)
            return false;
        const ssize_t n = ::read(run.outPipe, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        run.out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

ProcessResult Installation::Wait(StartedRun& run) const {
    ProcessResult result;
    if (run.outPipe >= 0) {
        // A text the program is not expected to print, so this drains the pipe to its end.
        // Draining comes before waitpid because a child blocked on a full pipe would never exit.
        ReadUntil(run, std::string(1, '\0') + "<the end>");
        ::close(run.outPipe);
        run.outPipe = -1;
    }
    if (run.pid < 0)
        return result;
    int status = 0;
    while (::waitpid(run.pid, &status, 0) < 0) {
    }
    // The process is reaped, so a second Wait on this run returns early instead of waiting for a
    // pid that is gone.
    run.pid = -1;
    // -1 stands for a child that did not exit by itself, such as one killed by a signal.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = run.onPipe ? run.out : Get("stdout" + run.tag + ".txt");
    result.err = Get("stderr" + run.tag + ".txt");
    Remove("stdin" + run.tag + ".txt");
    Remove("stdout" + run.tag + ".txt");
    Remove("stderr" + run.tag + ".txt");
    return result;
}

}  // namespace kq::engine::testing
