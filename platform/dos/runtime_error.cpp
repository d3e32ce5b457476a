/*
 * Turns failures into RuntimeError objects and those into one line of text on standard error. An
 * errno value enters through ThrowErrno, is mapped to a runtime number and passes to Fail, which
 * adds the reason text and throws. At the top, RuntimeErrorOfCurrentException converts whatever
 * was caught, and ReportRuntimeError prints it and yields the exit code. Names are stored raw and
 * escaped only when the report is built, so Name() still gives the exact bytes.
 */
#include "dos/runtime_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "dos/console.h"

namespace kq::dos {

// what() carries just the number; the reason and the name appear only through Report().
RuntimeError::RuntimeError(int number, std::string reason, std::string name)
    : std::runtime_error("Runtime error " + std::to_string(number)),
      number_(number),
      reason_(std::move(reason)),
      name_(std::move(name)) {}

// An empty reason or name is left out together with its colon, so an error 217 without a name
// reads "Runtime error 217: unhandled exception".
std::string RuntimeError::Report() const {
    std::string out = "Runtime error " + std::to_string(number_);
    if (!reason_.empty())
        out += ": " + reason_;
    if (!name_.empty())
        out += ": " + EscapedName(name_);
    return out;
}

namespace {

// Three digits are written even for small values, so a digit that follows in the name can't be
// read as part of the escape. Byte 0x1B splits into 0, 3, 3 and gives \033.
void AppendOctal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

// The length of the UTF-8 sequence at the start of `text` when it is a
// well-formed one for a printable character (not overlong, not a surrogate,
// at most U+10FFFF, not a C1 control); 0 otherwise.
std::size_t PrintableSequenceLength(std::string_view text) {
    // `text` must not be empty; Escaped calls this only with a byte of 0x80 or more at the front.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length;
    std::uint32_t code;
    // C0 and C1 could only start overlong forms, and F5 upwards would exceed U+10FFFF, so neither
    // range is accepted as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        code = (code << 6) | (next & 0x3Fu);
    }
    // Indexed by sequence length, so entries 0 and 1 are mere padding. E0 80 80 decodes to 0,
    // below the 0x800 that three bytes require, and is refused.
    constexpr std::uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    if (code <= 0x9F)
        return 0;  // a C1 control
    return length;
}

}  // namespace

namespace {

// EscapedName, or with `controlsOnly` EscapedControls.
std::string Escaped(std::string_view name, bool controlsOnly) {
    std::string out;
    out.reserve(name.size());
    // The loop header does not advance `i`; every branch must step over exactly the bytes it
    // consumed.
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            // Doubling keeps a real backslash distinct from the start of an escape. With
            // `controlsOnly` that distinction is given up, so the result can't be reliably turned
            // back into the name.
            if (byte == '\\' && !controlsOnly)
                out += '\\';
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        if (byte >= 0x80) {
            if (const std::size_t length = PrintableSequenceLength(name.substr(i)); length > 0) {
                out.append(name.substr(i, length));
                i += length;
                continue;
            }
            // Both bytes are handled as a pair. Taken singly under `controlsOnly`, the lead 0xC2
            // is above 0x9F and would be kept raw, with only the second byte escaped.
            const bool c1Control = byte == 0xC2 && i + 1 < name.size() &&
                                   static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                                   static_cast<unsigned char>(name[i + 1]) <= 0x9F;
            if (c1Control) {
                AppendOctal(out, byte);
                AppendOctal(out, static_cast<unsigned char>(name[i + 1]));
                i += 2;
                continue;
            }
            // Not UTF-8: kept when the byte is no 8-bit C1 control.
            if (controlsOnly && byte > 0x9F)
                out += static_cast<char>(byte);
            else
                AppendOctal(out, byte);
            ++i;
            continue;
        }
        static constexpr char kLetters[] = "abtnvfr";  // bytes 7 to 13
        // Byte 10 picks index 3, the letter n. The other control bytes and DEL fall to the octal
        // form.
        if (byte >= 7 && byte <= 13) {
            out += '\\';
            out += kLetters[byte - 7];
        } else {
            AppendOctal(out, byte);
        }
        ++i;
    }
    return out;
}

}  // namespace

std::string EscapedName(std::string_view name) {
    return Escaped(name, false);
}

std::string EscapedControls(std::string_view name) {
    return Escaped(name, true);
}

// The views refer to string literals, so they stay valid for the whole run.
std::string_view ErrorReason(int number) {
    switch (number) {
        case kFileNotFound:
            return "file not found";
        case kPathNotFound:
            return "path not found";
        case kTooManyOpenFiles:
            return "too many open files";
        case kAccessDenied:
            return "access denied";
        case kDiskReadError:
            return "disk read error";
        case kDiskWriteError:
            return "disk write error";
        case kFileNotOpen:
            return "file not open";
        case kFileNotOpenForInput:
            return "file not open for input";
        case kFileNotOpenForOutput:
            return "file not open for output";
        case kInvalidNumericFormat:
            return "invalid numeric format";
        case kDeviceWriteFault:
            return "device write fault";
        case kRangeCheckError:
            return "range check error";
        case kHeapOverflow:
            return "heap overflow";
        case kArithmeticOverflow:
            return "arithmetic overflow";
        case kUnhandledException:
            return "unhandled exception";
        default:
            return "error";
    }
}

namespace {

// A missing entry is "file not found" when the folder that should hold it
// exists, and "path not found" when a folder on the way is missing.
bool ParentFolderExists(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    if (slash == std::string_view::npos)
        return true;  // the current folder
    if (slash == 0)
        return true;  // the root
    // For "a/b/c" the folder checked is "a/b". stat() follows symbolic links, so a link to a
    // folder counts as one.
    const std::string parent(name.substr(0, slash));
    struct stat st {};
    return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// `err` is a copy, so the stat() made for ENOENT may overwrite errno without changing the result.
// `writing` matters only for the default case.
int NumberForErrno(int err, std::string_view name, bool writing) {
    switch (err) {
        case ENOENT:
            return ParentFolderExists(name) ? kFileNotFound : kPathNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kPathNotFound;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case EEXIST:
        case ETXTBSY:
        case EBUSY:
            return kAccessDenied;
        default:
            // ENOSPC, EDQUOT, EIO and anything unexpected: the disk failed.
            return writing ? kDiskWriteError : kDiskReadError;
    }
}

}  // namespace

void ThrowErrno(int err, std::string_view name, bool writing) {
    Fail(NumberForErrno(err, name, writing), name);
}

void Fail(int number, std::string_view name) {
    throw RuntimeError(number, std::string(ErrorReason(number)), std::string(name));
}

// Must run while an exception is being handled: a bare `throw` with none active ends the program
// through std::terminate. The result is returned by value, so it outlives the caught exception.
RuntimeError RuntimeErrorOfCurrentException() {
    const auto of = [](int number) {
        return RuntimeError(number, std::string(ErrorReason(number)), std::string());
    };
    try {
        throw;
    } catch (const RuntimeError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return of(kHeapOverflow);
    } catch (const std::length_error&) {
        return of(kHeapOverflow);
    } catch (const std::out_of_range&) {
        return of(kRangeCheckError);
    } catch (const std::overflow_error&) {
        return of(kArithmeticOverflow);
    } catch (...) {
        return of(kUnhandledException);
    }
}

// The defined error numbers go up to 217 and so fit the 8 bits of a POSIX exit status.
int ReportRuntimeError(const RuntimeError& error) {
    // What the screen was shown before the failure comes first.
    FlushStandardOutput();
    std::string line = error.Report() + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return error.Number();
}

}  // namespace kq::dos
