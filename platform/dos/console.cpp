#include "dos/console.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "dos/environment.h"
#include "dos/interruption.h"
#include "dos/posix_io.h"
#include "dos/runtime_error.h"

namespace kq::dos {

namespace {

// Output is handed to the system in blocks of this size: an analysis that
// writes millions of short lines then costs a few thousand writes.
constexpr std::size_t kOutputBlock = 1 << 20;

// A text at least this long is written at once rather than buffered.
constexpr std::size_t kDirectWrite = std::size_t{1} << 18;

// A typed line stops after this many bytes without a line end, as if it
// ended there, so no input (such as /dev/zero) keeps a read going forever.
constexpr std::size_t kLongestTypedLine = std::size_t{1} << 20;

// The name a failing write of the screen reports.
constexpr std::string_view kOutputName = "standard output";

// DOS colour numbers by meaning onto the ANSI colour order (black, red,
// green, yellow, blue, magenta, cyan, white).
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

struct Console::Impl {
    int in = 0;
    int out = 1;
    bool outputTerminal = false;
    bool inputTerminal = false;
    bool colours = false;
    bool colourWritten = false;
    bool inputEnded = false;
    bool inputNeverBlocks = false;   // a regular file
    bool inputSeekable = false;      // a regular file or a device like /dev/zero
    std::size_t knownAvailable = 0;  // bytes the input holds past the next one
    std::string buffer;

    // Returns 0 or the errno of the failing write.
    int WriteBuffer() {
        if (buffer.empty())
            return 0;
        const int err = posix::WriteAll(out, buffer.data(), buffer.size());
        buffer.clear();
        return err;
    }

    void FlushOrFail() {
        std::fflush(stdout);  // anything written through stdio goes first
        if (WriteBuffer() != 0)
            Fail(kDiskWriteError, kOutputName);
    }

    void Put(std::string_view text) {
        if (text.size() >= kDirectWrite) {
            // A large block goes straight to the descriptor, after what the
            // buffer holds: it is not copied into the buffer first.
            FlushOrFail();
            if (posix::WriteAll(out, text.data(), text.size()) != 0)
                Fail(kDiskWriteError, kOutputName);
            return;
        }
        buffer.append(text);
        if (buffer.size() >= kOutputBlock)
            FlushOrFail();
    }

    // Waits until the input has a byte (or its end) to give. An
    // interrupting signal ends the wait by throwing Interrupted; the signal's
    // wake descriptor is polled beside the input, so a signal that comes
    // just before the wait ends it too.
    void WaitForInput() {
        ThrowIfInterrupted();
        const int wake = InterruptionWakeDescriptor();
        if (wake < 0 || inputNeverBlocks)
            return;
        // Bytes a pipe or terminal was seen to hold are read without another
        // wait: a long line through a pipe costs one read per byte, not two
        // calls.
        if (knownAvailable > 0) {
            --knownAvailable;
            return;
        }
        pollfd fds[2] = {{in, POLLIN, 0}, {wake, POLLIN, 0}};
        for (;;) {
            const int ready = ::poll(fds, 2, -1);
            ThrowIfInterrupted();
            if (ready < 0 && errno != EINTR)
                return;  // the read reports what is wrong
            if (ready > 0 && (fds[0].revents != 0 || fds[1].revents != 0))
                break;
        }
        int available = 0;
        if (::ioctl(in, FIONREAD, &available) == 0 && available > 1)
            knownAvailable = static_cast<std::size_t>(available) - 1;
    }

    // A line of seekable input, read in blocks: the bytes past the line end
    // are given back by moving the offset back, so the descriptor is left
    // just past the line, as the byte-by-byte read leaves it. Keeps at most
    // `maxLength` bytes in `line` (with a CR before the LF); returns true
    // when bytes were dropped.
    bool ReadLineInBlocks(std::string& line, std::size_t maxLength) {
        constexpr std::size_t kBlock = 64 * 1024;
        char block[kBlock];
        bool dropped = false;
        for (std::size_t taken = 0; !inputEnded && taken < kLongestTypedLine;) {
            ThrowIfInterrupted();
            const ssize_t n = ::read(in, block, std::min(kBlock, kLongestTypedLine - taken));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                inputEnded = true;
                break;
            }
            const auto got = static_cast<std::size_t>(n);
            const void* lineEnd = std::memchr(block, '\n', got);
            const std::size_t length =
                lineEnd == nullptr
                    ? got
                    : static_cast<std::size_t>(static_cast<const char*>(lineEnd) - block);
            const std::size_t keep = std::min(length, maxLength - std::min(maxLength, line.size()));
            line.append(block, keep);
            dropped = dropped || keep < length;
            taken += length;
            if (lineEnd != nullptr) {
                const auto unused = static_cast<off_t>(got - length - 1);
                if (unused > 0)
                    ::lseek(in, -unused, SEEK_CUR);
                break;
            }
        }
        return dropped;
    }

    // One byte of input, or -1 at the end of input (a read error, a closed
    // descriptor and a hang-up all end the input for good).
    int ReadByte() {
        if (inputEnded)
            return -1;
        WaitForInput();
        unsigned char c = 0;
        // One byte at a time: nothing past the line is taken from the
        // descriptor, which a child program may inherit.
        for (;;) {
            const ssize_t n = ::read(in, &c, 1);
            if (n == 1)
                return c;
            if (n < 0 && errno == EINTR) {
                ThrowIfInterrupted();
                continue;
            }
            inputEnded = true;
            return -1;
        }
    }
};

namespace {
Console* processConsole = nullptr;
}  // namespace

Console& Console::Instance() {
    static Console console = [] {
        ::signal(SIGPIPE, SIG_IGN);
        return Console(STDIN_FILENO, STDOUT_FILENO);
    }();
    processConsole = &console;
    return console;
}

void FlushStandardOutput() noexcept {
    std::fflush(stdout);
    if (processConsole != nullptr)
        processConsole->impl_->WriteBuffer();
}

Console::Console(int inputFd, int outputFd) : impl_(std::make_unique<Impl>()) {
    impl_->in = inputFd;
    impl_->out = outputFd;
    impl_->outputTerminal = ::isatty(outputFd) == 1;
    impl_->inputTerminal = ::isatty(inputFd) == 1;
    struct stat input {};
    impl_->inputNeverBlocks = ::fstat(inputFd, &input) == 0 && S_ISREG(input.st_mode);
    impl_->inputSeekable = !impl_->inputTerminal && ::lseek(inputFd, 0, SEEK_CUR) >= 0;
    impl_->colours = impl_->outputTerminal && !GetEnv("NO_COLOR").has_value();
    impl_->buffer.reserve(kOutputBlock);
}

Console::~Console() {
    if (this == processConsole)
        processConsole = nullptr;
    if (!impl_)
        return;
    if (impl_->colourWritten)
        impl_->buffer += "\x1b[0m";
    impl_->WriteBuffer();
}

void Console::SetColor(int dosColor) {
    if (!impl_->colours)
        return;
    const int c = dosColor & 15;
    const int code = (c < 8 ? 30 : 90) + kAnsiOfDos[c & 7];
    impl_->Put("\x1b[" + std::to_string(code) + "m");
    impl_->colourWritten = true;
}

void Console::SetBackground(int dosColor) {
    if (!impl_->colours)
        return;
    const int code = 40 + kAnsiOfDos[dosColor & 7];
    impl_->Put("\x1b[" + std::to_string(code) + "m");
    impl_->colourWritten = true;
}

void Console::ClearScreen() {
    if (!impl_->outputTerminal)
        return;
    impl_->Put("\x1b[H\x1b[2J");
}

void Console::Write(std::string_view text) {
    impl_->Put(text);
}

void Console::WriteLine(std::string_view text) {
    impl_->Put(text);
    impl_->Put("\n");
}

void Console::Flush() {
    impl_->FlushOrFail();
}

std::string Console::ReadLine(std::size_t maxLength) {
    impl_->FlushOrFail();
    std::string line;
    bool dropped = false;  // a CR kept back in case LF follows
    if (impl_->inputSeekable) {
        dropped = impl_->ReadLineInBlocks(line, maxLength);
    } else {
        for (std::size_t taken = 0; taken < kLongestTypedLine; ++taken) {
            const int c = impl_->ReadByte();
            if (c < 0 || c == '\n')
                break;
            if (line.size() < maxLength) {
                line.push_back(static_cast<char>(c));
            } else {
                dropped = true;
            }
        }
    }
    // A CR before the LF is part of the line end, not of the line.
    if (!dropped && !line.empty() && line.back() == '\r')
        line.pop_back();
    if (!impl_->inputTerminal) {
        // The echo shows control bytes escaped, as names are shown.
        impl_->Put(EscapedControls(line));
        impl_->Put("\n");
    }
    return line;
}

void Console::ReadKey() {
    impl_->FlushOrFail();
    if (impl_->inputEnded)
        return;
    termios saved{};
    const bool raw = impl_->inputTerminal && ::tcgetattr(impl_->in, &saved) == 0;
    if (raw) {
        termios once = saved;
        once.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        once.c_cc[VMIN] = 1;
        once.c_cc[VTIME] = 0;
        ::tcsetattr(impl_->in, TCSANOW, &once);
    }
    try {
        impl_->ReadByte();
    } catch (const Interrupted&) {
        // The terminal is given back in its own modes first.
        if (raw)
            ::tcsetattr(impl_->in, TCSANOW, &saved);
        throw;
    }
    if (raw)
        ::tcsetattr(impl_->in, TCSANOW, &saved);
}

bool Console::OutputIsTerminal() const {
    return impl_->outputTerminal;
}
bool Console::InputIsTerminal() const {
    return impl_->inputTerminal;
}
bool Console::ColoursEnabled() const {
    return impl_->colours;
}

}  // namespace kq::dos
