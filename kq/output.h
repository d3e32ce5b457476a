#pragma once
// The output of a run: standard output, or the file of -o.
//
// A file is written under a temporary name in its folder and takes its own
// name only when the run has succeeded (Commit), so a failed run leaves a
// file of that name as it was, and an output that is also an input is read
// whole before it is replaced. A path that is there but is not a plain file
// (a device such as /dev/null, a FIFO, a symbolic link) is opened and written
// in place instead. On standard output a failed run leaves what it wrote
// before the failure; an interrupted run (SIGINT, SIGTERM, SIGHUP) removes
// its temporary file before it ends by the signal. Writes are gathered in a
// 1 MiB buffer.

#include <cstdint>
#include <string>
#include <string_view>

namespace kq::cli {

class Output {
  public:
    // `path` "" or "-" is standard output.
    explicit Output(const std::string& path);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void Write(std::string_view bytes);
    // Writes `size` bytes of the file `fd` from `offset` (in the kernel where
    // it can: sendfile). Failures throw Failure.
    void CopyFrom(int fd, std::uint64_t offset, std::uint64_t size);
    // Writes out what is buffered (standard output is flushed as it goes).
    void Flush();
    // Flushes, and gives the file its name. Failures throw Failure.
    void Commit();

  private:
    void WriteOut(const char* data, std::size_t size);

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
    std::string buffer_;
};

}  // namespace kq::cli
