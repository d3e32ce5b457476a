#pragma once
// The bytes of one input: a file or standard input, plain or gzip-compressed.
//
// Compression is told by the first bytes (the gzip magic 1f 8b), never by the
// name; zlib reads the compressed members one after another. Large reads go
// straight into the caller's buffer, so a plain file costs one read() per
// block.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kq::input {

// Input that cannot be read as a sequence: damaged or cut compressed data,
// binary data, a read failure. `file` is the shown name, `record` the id of
// the record being read ("" before the first), `line` the line (0 unknown).
class InputError : public std::runtime_error {
  public:
    InputError(std::string file, std::string record, std::uint64_t line, std::string what);
    const std::string& File() const { return file_; }
    const std::string& Record() const { return record_; }
    std::uint64_t Line() const { return line_; }
    const std::string& What() const { return what_; }
    // For damaged compressed data, zlib's own words ("unexpected end of
    // file"); for a failed read, the errno (else 0).
    const std::string& Detail() const { return detail_; }
    int Errno() const { return errno_; }

    static InputError Damaged(std::string file, std::string detail);
    static InputError ReadFailed(std::string file, int error);

  private:
    std::string file_;
    std::string record_;
    std::uint64_t line_;
    std::string what_;
    std::string detail_;
    int errno_ = 0;
};

class InputStream {
  public:
    // Opens `name`; "-" is standard input. A missing or unreadable file
    // throws kq::dos::RuntimeError (2 file not found, 3, 5).
    explicit InputStream(const std::string& name);
    // Reads the open descriptor `fd` (which it takes over), shown as `name`.
    InputStream(int fd, const std::string& name);
    ~InputStream();
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    // Reads up to `size` bytes of text (decompressed); 0 at the end.
    std::size_t Read(std::uint8_t* data, std::size_t size);

    // The name for messages: "standard input" for "-", control bytes escaped.
    const std::string& ShownName() const { return shown_; }
    // The name as given ("-" for standard input).
    const std::string& Name() const { return name_; }
    // The size of the file on disk, 0 when unknown (a pipe).
    std::uint64_t Size() const { return size_; }
    // Bytes of the file on disk consumed so far (compressed bytes for gzip).
    std::uint64_t Consumed() const;
    // The input is gzip-compressed (known after the first Read).
    bool Compressed() const;
    // A regular file that is not compressed: its blocks can be read by
    // position (ReadAt), on any thread, instead of one after another.
    bool Positional() const;
    // Reads `size` bytes at `offset` of such a file; a file that has become
    // shorter throws InputError.
    void ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const;
    // The descriptor read, for telling whether an output is the same file.
    int Descriptor() const { return fd_; }

  private:
    void Open();

    std::string name_;
    std::string shown_;
    int fd_ = -1;
    void* gz_ = nullptr;  // gzFile
    std::uint64_t size_ = 0;
    bool positional_ = false;
};

// The name a record without a header takes from its file: the last part of
// the path without ".gz" and then one more extension ("lambda.prt.gz" gives
// "lambda"); "stdin" for standard input.
std::string StemOf(const std::string& name);

}  // namespace kq::input
