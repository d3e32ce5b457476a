// A small program on the terminal back end alone, driven by the terminal
// end-to-end test: it shows its screen size, a double frame and the last
// event it decoded and the text pasted into it, and on keys it quits (q), fails with a runtime
// error (e), or hands the terminal to a child shell command (s).

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "dos/runtime_error.h"
#include "tv/backends/terminal_backend.h"

extern char** environ;

namespace {

// Fills one cell per code point along a single row, without wrapping; what happens past the right
// edge is left to Put.
void PutText(tv::TCellBuffer& buffer, int x, int y, const std::u32string& text,
             tv::TAttr attr = 0x07) {
    for (char32_t ch : text) buffer.Put(x++, y, {ch, attr});
}

// Each char becomes one code point with no UTF-8 decoding, so this suits ASCII only, which is what
// Draw passes in.
std::u32string Widen(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string Describe(const tv::TEvent& e) {
    char line[96];
    switch (e.what) {
        case tv::evKeyDown:
            // The character is printed as a hexadecimal code point, so a plain q reads "ch 71".
            std::snprintf(line, sizeof line, "key %04X ch %X shift %04X", e.keyDown.keyCode,
                          static_cast<unsigned>(e.keyDown.charCode), e.keyDown.controlKeyState);
            break;
        case tv::evMouseDown:
            std::snprintf(line, sizeof line, "down %d,%d buttons %d%s", e.mouse.where.x,
                          e.mouse.where.y, e.mouse.buttons, e.mouse.doubleClick ? " double" : "");
            break;
        case tv::evMouseUp:
            std::snprintf(line, sizeof line, "up %d,%d", e.mouse.where.x, e.mouse.where.y);
            break;
        case tv::evMouseMove:
            std::snprintf(line, sizeof line, "move %d,%d buttons %d", e.mouse.where.x,
                          e.mouse.where.y, e.mouse.buttons);
            break;
        case tv::evMouseWheel:
            std::snprintf(line, sizeof line, "wheel %s %d,%d",
                          e.mouse.wheel == tv::mwUp ? "up" : "down", e.mouse.where.x,
                          e.mouse.where.y);
            break;
        case tv::evCommand:
            std::snprintf(line, sizeof line, "command %d", e.message.command);
            break;
        case tv::evPaste:
            std::snprintf(line, sizeof line, "paste");
            break;
        default:
            std::snprintf(line, sizeof line, "event %d", e.what);
            break;
    }
    return line;
}

void Draw(tv::TTerminalBackend& backend, const std::string& last, int count,
          const std::u32string& pasted) {
    // Asked afresh for every frame, so the buffer and the head line follow the size the back end
    // reports at that moment.
    const tv::TPoint size = backend.Size();
    tv::TCellBuffer buffer(size.x, size.y);
    char head[80];
    std::snprintf(head, sizeof head, "probe %dx%d", size.x, size.y);
    PutText(buffer, 0, 0, Widen(head), 0x1F);
    PutText(buffer, 0, 2, U"\u2554\u2550\u2550\u2550\u2550\u2557", 0x1F);
    PutText(buffer, 0, 3, U"\u2551 KQ \u2551", 0x1F);
    PutText(buffer, 0, 4, U"\u255A\u2550\u2550\u2550\u2550\u255D", 0x1F);
    // The frame takes columns 0 to 5, so the shades start right beside it, in yellow on red
    // against its white on blue.
    PutText(buffer, 6, 3, U"\u2591\u2592\u2593\u2588", 0x4E);
    PutText(buffer, 0, 6, Widen("last: " + last));
    PutText(buffer, 0, 7, Widen("events: " + std::to_string(count)));
    PutText(buffer, 0, 8, U"pasted: " + pasted);
    // The bottom-right cell is drawn like any other.
    buffer.Put(size.x - 1, size.y - 1, {U'#', 0x70});
    backend.Flush(buffer, {0, 9}, false);
}

int RunChild() {
    char sh[] = "/bin/sh";
    char dashC[] = "-c";
    char script[] = "printf 'CHILD RAN\\n'; read line";
    char* argv[] = {sh, dashC, script, nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    // A signal can interrupt waitpid. Without the retry the caller would take the terminal back
    // while the shell is still using it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

int Probe() {
    tv::TTerminalBackend backend;
    std::string last = "none";
    int count = 0;
    std::u32string pasted;
    Draw(backend, last, count, pasted);
    tv::TEvent e;
    for (;;) {
        if (!backend.GetEvent(e, -1))
            continue;
        ++count;
        last = Describe(e);
        // A paste event brings one character in keyDown.charCode, so a longer text builds up over
        // several events. Its kind is not evKeyDown, so a pasted q does not quit.
        if (e.what == tv::evPaste)
            pasted += e.keyDown.charCode;
        if (e.what == tv::evKeyDown && e.keyDown.charCode == U'q')
            return 0;
        if (e.what == tv::evKeyDown && e.keyDown.charCode == U'e')
            kq::dos::Fail(kq::dos::kFileNotFound, "probe.dat");
        if (e.what == tv::evKeyDown && e.keyDown.charCode == U's') {
            // The order matters: the back end lets go of the terminal before the shell uses it,
            // and takes it back only after RunChild has waited for the shell to end.
            backend.Suspend();
            RunChild();
            backend.Resume();
            // Replaces the description of the s key, which still counts as an event.
            last = "child done";
        }
        Draw(backend, last, count, pasted);
    }
}

}  // namespace

int main() {
    try {
        // The back end is a local of Probe, so an exception destroys it before a handler runs, and
        // the error text is printed after its destructor.
        return Probe();
    } catch (const kq::dos::RuntimeError& error) {
        return kq::dos::ReportRuntimeError(error);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "probe: %s\n", error.what());
        return 1;
    }
}
