/*
 * Draws a progress line on standard error and wipes it again. Update checks the switch and the
 * clock, has Line build the text, and draws it over the last one. shown_ ties drawing to wiping:
 * Finish writes nothing unless a line is on the screen.
 */
#include "kq/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "dos/runtime_error.h"

namespace kq::cli {

namespace {

std::string Megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

std::size_t TerminalWidth() {
    struct winsize size {};
    // A terminal may report 0 columns; that falls back to 80, as a failed call does.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

}  // namespace

Progress::Progress(bool enabled) : enabled_(enabled && ::isatty(STDERR_FILENO) == 1) {
    start_ = last_ = Clock::now();
}

Progress::~Progress() {
    Finish();
}

void Progress::StartInput(const std::string& shownName) {
    file_ = shownName;
}

std::string Progress::Line(std::uint64_t done, std::uint64_t total, double seconds, const std::string& file,
                           const std::string& record, std::size_t width) {
    std::string line = "kq: " + file + ": " + Megabytes(done);
    if (total > 0) {
        char percent[16];
        // The cast cuts and does not round: 999 of 1000 bytes shows 99%.
        std::snprintf(percent, sizeof percent, " (%d%%)",
                      static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total)));
        line += " of " + Megabytes(total) + percent;
    }
    if (seconds > 0)
        line += ", " + Megabytes(static_cast<std::uint64_t>(static_cast<double>(done) / seconds)) + "/s";
    if (!record.empty())
        line += ", " + kq::dos::EscapedName(record);
    // The last column stays free so that the line does not wrap, which a CR could not undo: a
    // width of 80 keeps 79 bytes.
    if (width > 1 && line.size() > width - 1)
        line.resize(width - 1);
    return line;
}

void Progress::Update(std::uint64_t done, std::uint64_t total, const std::string& record) {
    if (!enabled_)
        return;
    const auto now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200))
        return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // \033[K clears what a longer line before this one left on the right.
    const std::string text = "\r" + Line(done, total, seconds, file_, record, TerminalWidth()) + "\033[K";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    shown_ = true;
}

void Progress::Finish() {
    if (!shown_)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
}

}  // namespace kq::cli
