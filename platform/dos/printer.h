#pragma once
// The printer device "LPT1".
//
// The device is the file or device named by KQ_LPT1, opened for appending
// (a file named there collects every job, as paper would), created when
// missing. When KQ_LPT1 is unset or empty, the lines are collected in an
// unnamed temporary file and handed to the spooler command "lp" (found on
// PATH, its standard output discarded) as one job when the channel closes.
// Nothing is opened until the first text is printed. A failure to open or
// to write the device, or a spooler that cannot be started or ends with a
// non-zero exit code, throws RuntimeError 160 naming the device (the
// KQ_LPT1 path, or "lp").
//
// A named device gets every line as it is printed (WriteLine), so a failing
// printer stops the run at the line that failed; text without a line end
// waits for the next line or Close. The spooler's job is handed over whole
// at Close (or destruction, which cannot report a failure: callers that care
// Close explicitly). Printing again after Close opens the device anew (a new
// job).

#include <memory>
#include <string_view>

namespace kq::dos {

class PrinterDevice {
  public:
    PrinterDevice();
    ~PrinterDevice();  // closes (spooling the job) unless already closed
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    void Write(std::string_view text);
    void WriteLine(std::string_view text = {});  // text + CR LF
    void Close();
    // True once something was printed (the device was opened).
    bool WasOpened() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kq::dos
