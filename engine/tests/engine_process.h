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

  private:
    std::string root_;
};

// Options file contents from their lines (each ended by CR LF).
std::string Lines(const std::vector<std::string>& lines);

}  // namespace kq::engine::testing
