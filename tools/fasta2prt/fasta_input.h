#pragma once
// The input of fasta2prt: a file or standard input, plain or
// gzip-compressed (told by its first bytes, not by its name), read in
// blocks through the sequence input's stream (sequence_input/input_stream.h,
// the reader kq uses too), and read again from its start when asked.
//
// A pipe, a terminal or another input that cannot be read twice is copied
// as it comes into an unnamed temporary file in $TMPDIR (else /tmp) when a
// second reading may be needed, and read from there.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace kq::tools {

class FastaInput {
  public:
    // Opens `name` ("-" is standard input). `rereadable`: Rewind will be
    // called. Failures throw kq::dos::RuntimeError for the file operations
    // ("Runtime error 2: file not found: NAME").
    FastaInput(const std::string& name, bool rereadable);
    ~FastaInput();
    FastaInput(const FastaInput&) = delete;
    FastaInput& operator=(const FastaInput&) = delete;

    // Reads the next block of text into `buffer`; an empty span at the end.
    // A read failure throws RuntimeError 100 (or the errno's number);
    // damaged or cut compressed data throws BadInput.
    std::span<const std::uint8_t> Read(std::span<std::uint8_t> buffer);
    // Back to the start of the text.
    void Rewind();

    // The descriptor of the file read (the temporary copy for a pipe), for
    // telling whether an output is that same file.
    int Descriptor() const;
    // The name for reports: "standard input" for "-", control bytes escaped.
    const std::string& ShownName() const { return shown_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string shown_;
};

// Compressed data that zlib cannot read: the input's shown name and what is
// wrong, in zlib's words ("unexpected end of file").
struct BadInput {
    std::string name;
    std::string what;
};

}  // namespace kq::tools
