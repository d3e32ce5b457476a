#pragma once
// A text output of the engine: the screen, a result file or a print channel.
//
// Reports are written against this interface, so one writer serves every
// channel and tests can collect the bytes in memory. Write adds text without
// ending the line; WriteLine adds the text and the channel's own line end
// ("\n" on the screen, CR LF in files and on the printer).

#include <string>
#include <string_view>

namespace kq {
class OutputFile;
}

namespace kq::dos {
class Console;
class PrinterDevice;
}  // namespace kq::dos

namespace kq::engine {

class LineSink {
  public:
    virtual ~LineSink() = default;
    virtual void Write(std::string_view text) = 0;
    virtual void WriteLine(std::string_view text = {}) = 0;
    // The channel's line end, for writers that gather many lines into one
    // Write.
    virtual std::string_view LineEnd() const { return "\r\n"; }
};

// The console (buffered; "\n" line ends).
class ConsoleSink final : public LineSink {
  public:
    explicit ConsoleSink(kq::dos::Console& console) : console_(console) {}
    void Write(std::string_view text) override;
    void WriteLine(std::string_view text = {}) override;
    std::string_view LineEnd() const override { return "\n"; }

  private:
    kq::dos::Console& console_;
};

// A result file (CR LF line ends). The file must outlive the sink.
class OutputFileSink final : public LineSink {
  public:
    explicit OutputFileSink(kq::OutputFile& file) : file_(file) {}
    void Write(std::string_view text) override;
    void WriteLine(std::string_view text = {}) override;

  private:
    kq::OutputFile& file_;
};

// The printer device (CR LF line ends).
class PrinterSink final : public LineSink {
  public:
    explicit PrinterSink(kq::dos::PrinterDevice& printer) : printer_(printer) {}
    void Write(std::string_view text) override;
    void WriteLine(std::string_view text = {}) override;

  private:
    kq::dos::PrinterDevice& printer_;
};

// Collects everything in memory, with a chosen line end (tests, buffers).
class StringSink final : public LineSink {
  public:
    explicit StringSink(std::string lineEnd = "\r\n") : lineEnd_(std::move(lineEnd)) {}
    void Write(std::string_view text) override { text_.append(text); }
    void WriteLine(std::string_view text = {}) override {
        text_.append(text);
        text_.append(lineEnd_);
    }
    std::string_view LineEnd() const override { return lineEnd_; }
    const std::string& Text() const { return text_; }

  private:
    std::string lineEnd_;
    std::string text_;
};

}  // namespace kq::engine
