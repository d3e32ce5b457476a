#pragma once
// The one-line progress display on standard error: bytes done of the total
// where it is known, the rate, the record being read. It shows only when
// standard error is a terminal (never in a pipe or a log), only once the
// work has taken more than a second, at most five times a second, and is
// wiped at the end so that no trace of it stays on the screen.

#include <chrono>
#include <cstdint>
#include <string>

namespace kq::cli {

class Progress {
  public:
    // `enabled`: the caller allows it (not -q); the terminal test is made here.
    explicit Progress(bool enabled);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // A new input begins: its bytes count from 0 again.
    void StartInput(const std::string& shownName);
    // `done` bytes of `total` (0: unknown) of the input have been worked.
    void Update(std::uint64_t done, std::uint64_t total, const std::string& record);
    // Wipes the line.
    void Finish();

    // The line for these figures, without the leading CR: exposed for tests.
    static std::string Line(std::uint64_t done, std::uint64_t total, double seconds,
                            const std::string& file, const std::string& record, std::size_t width);

  private:
    using Clock = std::chrono::steady_clock;
    bool enabled_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point last_;
    std::string file_;
};

}  // namespace kq::cli
