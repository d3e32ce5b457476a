#pragma once
// Test helpers: a throw-away installation tree and a run of the real
// `program` in it, with standard input from a string.

#include <map>
#include <string>
#include <vector>

namespace kq::engine::testing {

struct ProcessResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// A run of `program` started and not yet waited for.
struct StartedRun {
    int pid = -1;
    std::string tag;  // names its input, output and error files
    bool onPipe = false;
    int outPipe = -1;  // its standard output, when started on a pipe
    std::string out;   // what was read from the pipe so far
};

// A temporary installation root with database, options and results
// folders, the default options records, removed at destruction.
class Installation {
  public:
    Installation();
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
    // Writes a file below the root (bytes as given).
    void Put(const std::string& relative, const std::string& bytes) const;
    // The file's bytes; "<missing>" when it cannot be read.
    std::string Get(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void Remove(const std::string& relative) const;
    // The daily result file of the fixed test date, 22-12-26.res.
    std::string Daily() const { return Get("results/22-12-26.res"); }

    // Runs `program` with `args`, KQD set to the root (unless `kqd` is
    // given), the date fixed to 2026-12-22, the printer device "LPT1" going
    // to the file lpt1.out below the root, and `input` on standard input.
    ProcessResult Run(const std::vector<std::string>& args, const std::string& input,
                      const std::map<std::string, std::string>& extraEnv = {}) const;
    // The environment of Run ("NAME=value" entries), for tests that start
    // the program themselves.
    std::vector<std::string> Environment(
        const std::map<std::string, std::string>& extraEnv = {}) const;

    // Starts `program` as Run does and returns at once. Several runs may be
    // started side by side, each with its own `tag`. With `outputOnPipe`,
    // standard output is a pipe that only ReadUntil and Wait read, so the
    // run stops in its writes while the test does not read.
    StartedRun Start(const std::vector<std::string>& args, const std::string& input,
                     const std::map<std::string, std::string>& extraEnv = {},
                     const std::string& tag = "", bool outputOnPipe = false) const;
    // Reads the run's pipe until its output holds `text` (false after 20
    // seconds or at the end of the output).
    static bool ReadUntil(StartedRun& run, const std::string& text);
    // Waits for the end of the run (reading the rest of its pipe).
    ProcessResult Wait(StartedRun& run) const;

  private:
    std::string root_;
};

// `program`'s path followed by `args`: the arguments a test starts it with.
std::vector<std::string> ProgramArguments(const std::vector<std::string>& args);
// The null-ended pointer array into `strings` that exec and posix_spawn
// take; valid while `strings` lives unchanged.
std::vector<char*> PointerArray(std::vector<std::string>& strings);

// Options file contents from their lines (each ended by CR LF).
std::string Lines(const std::vector<std::string>& lines);

}  // namespace kq::engine::testing
