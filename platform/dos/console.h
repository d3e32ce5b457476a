#pragma once
// The console of the engine: standard output and standard input.
//
// Colours are DOS colour numbers 0..15 mapped by meaning onto ANSI SGR codes,
// written only when standard output is a terminal and NO_COLOR is unset.
// Clearing is written only to a terminal. Output is buffered in large blocks
// and flushed before every read from the keyboard, at Flush and at exit, so
// an analysis that reports every position stays fast.

#include <string>
#include <string_view>

namespace kq::dos {

class Console {
public:
    // The process's console (standard output and input).
    static Console& Instance();

    void SetColor(int dosColor);   // foreground, 0..15
    void ClearScreen();
    void Write(std::string_view text);
    void WriteLine(std::string_view text = {});  // text + "\n"
    void Flush();

    // One line of standard input: at most 255 bytes kept, the rest of a
    // longer line dropped, the line end removed; end of input reads as "".
    // When standard input is not a terminal, the line read and "\n" are
    // written to the output as a terminal's echo would have shown them.
    std::string ReadLine(std::size_t maxLength = 255);
    // Waits for one key press (a terminal in raw mode for one byte; otherwise
    // one byte of input). End of input returns at once.
    void ReadKey();

    bool OutputIsTerminal() const;
    bool ColoursEnabled() const;

private:
    Console();
    struct Impl;
    Impl* impl_;
};

}  // namespace kq::dos
