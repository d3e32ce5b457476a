#pragma once
// Text files, as the DOS runtime's checked text I/O.
//
// Reading accepts CR LF, LF or a lone CR as a line end and stops at the
// end-of-file mark (character 26) as at the end of the file. Writing ends
// every line with CR LF. Reads are buffered in large blocks; writes are
// buffered and reach the file at Flush, Close or destruction (a write error
// found then is reported as 101, never silently lost, except in the
// destructor, which cannot throw: callers that care Close explicitly).
//
// Every failing operation throws RuntimeError (runtime_error.h) with the
// file's name. A relative name is opened from the folder `at` (Folder():
// the current folder).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dos/folders.h"

namespace kq::dos {

class TextFile {
  public:
    TextFile();
    ~TextFile();
    TextFile(TextFile&&) noexcept;
    TextFile& operator=(TextFile&&) noexcept;

    // Open an existing file for reading (missing: 2; missing folder: 3; no
    // permission, or anything but a regular file, such as a folder, a named
    // pipe or a device: 5, without waiting).
    static TextFile OpenRead(const Folder& at, std::string_view name);
    static TextFile OpenRead(std::string_view name) { return OpenRead(Folder(), name); }
    // Create or truncate for writing.
    static TextFile Create(const Folder& at, std::string_view name);
    static TextFile Create(std::string_view name) { return Create(Folder(), name); }
    // Open an existing file for appending (missing: 2). When the last 128
    // bytes hold an end-of-file mark the file is first cut at the first such
    // mark. When the file's last line has no line end, CR LF is written
    // first, so a new line never runs into it.
    static TextFile Append(const Folder& at, std::string_view name);
    static TextFile Append(std::string_view name) { return Append(Folder(), name); }
    // The daily-result opening rule: open for reading to test; when that
    // fails create it empty, otherwise Append.
    static TextFile OpenOrCreateForAppend(const Folder& at, std::string_view name);
    static TextFile OpenOrCreateForAppend(std::string_view name) {
        return OpenOrCreateForAppend(Folder(), name);
    }

    bool IsOpen() const;
    const std::string& Name() const;

    // --- reading ---
    // True at the end of the file or at an end-of-file mark.
    bool Eof();
    // Reads the rest of the current line, at most `maxLength` characters (the
    // rest of a longer line is skipped), and skips the line end. At the end
    // of the file: "".
    std::string ReadLine(std::size_t maxLength = 255);
    // Reads one number by the options rule: skip characters of code 32 or
    // less across lines, take up to 32 following characters of code above
    // 32; empty text (end of file) gives 0; text that is not a decimal
    // integer (optional sign, digits) throws 106. Then skips the rest of the
    // line with its line end. A value beyond 16 bits is held as the nearest
    // 16-bit value (32767 or -32768), so it never reads as 0 or 1 and the
    // following lines read as they are.
    std::int16_t ReadInteger();

    // --- writing ---
    void Write(std::string_view text);
    void WriteLine(std::string_view text = {});  // text + CR LF
    void Flush();

    void Close();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Deletes a file (missing: 2).
void EraseFile(const Folder& at, std::string_view name);
inline void EraseFile(std::string_view name) {
    EraseFile(Folder(), name);
}

}  // namespace kq::dos
