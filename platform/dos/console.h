#pragma once
// The console of the engine: standard output and standard input.
//
// Colours are DOS colour numbers 0..15 mapped by meaning onto ANSI SGR codes,
// written only when standard output is a terminal and NO_COLOR is unset.
// Clearing is written only to a terminal. Output is buffered in large blocks
// and flushed before every read from the keyboard, at Flush and at exit, so
// an analysis that reports every position stays fast; a text of 256 KiB or
// more is written straight to the descriptor, after what the buffer holds.
//
// A failure to write the output (a redirection onto a full disk, a closed
// pipe) throws RuntimeError 101 naming "standard output", except at exit,
// when nothing can be reported. The process console ignores SIGPIPE, so a closed pipe is such a
// failure rather than a silent death (child programs get the default back).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kq::dos {

class Console {
  public:
    // The process's console (standard output and input); flushed at exit.
    static Console& Instance();

    // A console on other descriptors (not owned), for tests and pipes.
    Console(int inputFd, int outputFd);
    ~Console();  // flushes; a colour left set is reset on a terminal
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // DOS colour numbers: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
    // 6 brown, 7 light grey, 8..15 their bright forms (15 bright white).
    void SetColor(int dosColor);       // foreground, 0..15
    void SetBackground(int dosColor);  // background, 0..7 (8..15 as 0..7)
    void ClearScreen();
    void Write(std::string_view text);
    void WriteLine(std::string_view text = {});  // text + "\n"
    void Flush();

    // One line of standard input: at most 255 bytes kept, the rest of a
    // longer line dropped, the line end (LF, a CR before it too) removed; end
    // of input reads as "", at once and every time after. After 1 MiB without
    // a line end the line ends there (the next read goes on from that byte).
    // An interrupting signal (interruption.h) ends the wait: Interrupted.
    // When standard input is not a terminal, the line read and "\n" are
    // written to the output as a terminal's echo would have shown them.
    std::string ReadLine(std::size_t maxLength = 255);
    // Waits for one key press (a terminal in raw mode for one byte; otherwise
    // one byte of input). End of input returns at once. An interrupting
    // signal ends the wait with the terminal's modes given back.
    void ReadKey();

    bool OutputIsTerminal() const;
    bool InputIsTerminal() const;
    bool ColoursEnabled() const;

  private:
    friend void FlushStandardOutput() noexcept;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes out what the process console holds, if it was ever used; a
// failure is ignored. The runtime-error report and child programs call it
// first, so the screen shows everything in the order it was written.
void FlushStandardOutput() noexcept;

}  // namespace kq::dos
