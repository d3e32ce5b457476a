#pragma once
// The printer device "LPT1".
//
// The device is the file or device named by KQ_LPT1; when that is unset the
// lines of one run are collected and handed to the spooler command "lp" as
// one job when the channel closes. Nothing is opened until the first line is
// printed. A failure to open or write is RuntimeError 160.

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
    bool WasOpened() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kq::dos
