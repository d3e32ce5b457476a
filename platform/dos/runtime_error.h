#pragma once
// The one runtime-error path.
//
// Every checked file or folder operation that fails throws RuntimeError with
// the runtime's error number. Nothing deep in the libraries prints or exits:
// the error travels up to the program's main, which gives the terminal back
// (a windowed program's screen object is destroyed during unwinding) and then
// calls ReportRuntimeError, whose result is the exit code.
//
// Numbers: 2 file not found, 3 path not found, 4 too many open files,
// 5 access denied (also a folder opened as a file, a read-only file system),
// 100 disk read error, 101 disk write error (also disk full), 103 file not
// open, 104 file not open for input, 105 file not open for output, 106
// invalid numeric format, 160 device write fault (the printer or a port),
// 201 range check error, 203 heap overflow, 215 arithmetic overflow, 217
// unhandled exception (the last four for exceptions other than RuntimeError,
// see RuntimeErrorOfCurrentException).

#include <stdexcept>
#include <string>
#include <string_view>

namespace kq::dos {

enum ErrorNumber : int {
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kDiskReadError = 100,
    kDiskWriteError = 101,
    kFileNotOpen = 103,
    kFileNotOpenForInput = 104,
    kFileNotOpenForOutput = 105,
    kInvalidNumericFormat = 106,
    kDeviceWriteFault = 160,
    kRangeCheckError = 201,
    kHeapOverflow = 203,
    kArithmeticOverflow = 215,
    kUnhandledException = 217,
};

class RuntimeError : public std::runtime_error {
  public:
    // `reason` is a short text ("file not found"), `name` the file or folder.
    RuntimeError(int number, std::string reason, std::string name);
    int Number() const { return number_; }
    const std::string& Reason() const { return reason_; }
    const std::string& Name() const { return name_; }
    // "Runtime error 2: file not found: rslist"; the name as EscapedName
    // shows it.
    std::string Report() const;

  private:
    int number_;
    std::string reason_;
    std::string name_;
};

// A name as reports show it, the way ls -b and the GNU tools quote names:
// control bytes and bytes that are not UTF-8 become escapes ("\a", "\b",
// "\t", "\n", "\v", "\f", "\r", else three octal digits such as "\033"),
// a backslash becomes "\\", and the C1 controls U+0080 to U+009F have
// their bytes in octal. Everything else, UTF-8 letters too, stays as it is,
// so no name can move the cursor or recolour a terminal.
std::string EscapedName(std::string_view name);

// A name as the screen lines and result files show it: only the control
// bytes are escaped as EscapedName escapes them (C0 controls and DEL, the
// C1 controls U+0080 to U+009F, and a byte 0x80 to 0x9F that is not part of
// a UTF-8 character, which an 8-bit terminal takes for a C1 control).
// Everything else stays as it is, backslashes and other bytes that are not
// UTF-8 too, so a name without control bytes is shown byte for byte and no
// name can break a line, move the cursor or recolour a terminal.
std::string EscapedControls(std::string_view name);

// The short reason for a number ("file not found", "path not found", ...).
std::string_view ErrorReason(int number);

// Maps an errno value from an operation on `name` onto the runtime's number
// and throws: ENOENT 2, or 3 when the folder that should hold `name` is
// missing; ENOTDIR 3; EMFILE, ENFILE 4; EACCES, EPERM, EISDIR, EROFS, EEXIST
// 5; anything else (ENOSPC, EDQUOT, EIO, ...) 101 when `writing`, else 100.
[[noreturn]] void ThrowErrno(int err, std::string_view name, bool writing);

// Throws RuntimeError(number, ErrorReason(number), name).
[[noreturn]] void Fail(int number, std::string_view name);

// The runtime's error for the exception being handled, when it is not a
// RuntimeError (call inside a catch block): std::bad_alloc and
// std::length_error 203 "heap overflow", std::out_of_range 201 "range check
// error", std::overflow_error 215 "arithmetic overflow", any other 217
// "unhandled exception". A RuntimeError is given back as it is.
RuntimeError RuntimeErrorOfCurrentException();

// Writes error.Report() and a line end to standard error; returns the number,
// to be used as the exit code.
int ReportRuntimeError(const RuntimeError& error);

}  // namespace kq::dos
