#include "dos/console.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "dos/environment.h"
#include "dos/posix_io.h"
#include "dos/runtime_error.h"

namespace kq::dos {

namespace {

// Output is handed to the system in blocks of this size: an analysis that
// writes millions of short lines then costs a few thousand writes.
constexpr std::size_t kOutputBlock = 1 << 20;

// A text at least this long is written at once rather than buffered.
constexpr std::size_t kDirectWrite = std::size_t{1} << 18;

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
            Fail(kDiskWriteError, "");
    }

    void Put(std::string_view text) {
        if (text.size() >= kDirectWrite) {
            // A large block goes straight to the descriptor, after what the
            // buffer holds: it is not copied into the buffer first.
            FlushOrFail();
            if (posix::WriteAll(out, text.data(), text.size()) != 0)
                Fail(kDiskWriteError, "");
            return;
        }
        buffer.append(text);
        if (buffer.size() >= kOutputBlock)
            FlushOrFail();
    }

    // One byte of input, or -1 at the end of input (a read error, a closed
    // descriptor and a hang-up all end the input for good).
    int ReadByte() {
        if (inputEnded)
            return -1;
        unsigned char c = 0;
        // One byte at a time: nothing past the line is taken from the
        // descriptor, which a child program may inherit.
        if (posix::ReadSome(in, &c, 1) != 1) {
            inputEnded = true;
            return -1;
        }
        return c;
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
    for (;;) {
        const int c = impl_->ReadByte();
        if (c < 0 || c == '\n')
            break;
        if (line.size() < maxLength) {
            line.push_back(static_cast<char>(c));
        } else {
            dropped = true;
        }
    }
    // A CR before the LF is part of the line end, not of the line.
    if (!dropped && !line.empty() && line.back() == '\r')
        line.pop_back();
    if (!impl_->inputTerminal) {
        impl_->Put(line);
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
    impl_->ReadByte();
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
