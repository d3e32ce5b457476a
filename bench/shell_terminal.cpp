// kqmenu on a pseudo-terminal of 80 x 25, timed from outside:
//   - start: from fork to the install information box on the screen;
//   - key: from an arrow key written in an open menu to the first bytes of
//     its repaint, median and worst of 200;
//   - idle: the CPU time kqmenu takes in 2 s of waiting for a key.
// The program is started with the environment as given (KQD names the
// installation).
//
//   kq_bench_shell_terminal KQMENU

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int g_master = -1;
std::string g_seen;

// Reads what the program writes until `text` has appeared (or `timeoutMs`).
bool ReadUntil(const std::string& text, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (g_seen.find(text) == std::string::npos) {
        const int left =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
        if (left <= 0)
            return false;
        pollfd p{g_master, POLLIN, 0};
        if (::poll(&p, 1, left) <= 0)
            continue;
        char buffer[65536];
        const ssize_t n = ::read(g_master, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        g_seen.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// Drains the output for `ms` milliseconds.
void Drain(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const int left =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
        if (left <= 0)
            return;
        pollfd p{g_master, POLLIN, 0};
        if (::poll(&p, 1, left) > 0) {
            char buffer[65536];
            if (::read(g_master, buffer, sizeof buffer) <= 0)
                return;
        }
    }
}

// Microseconds from a write to the first byte read back.
double KeyToRepaint(const char* key) {
    const auto start = Clock::now();
    [[maybe_unused]] ssize_t w = ::write(g_master, key, std::char_traits<char>::length(key));
    pollfd p{g_master, POLLIN, 0};
    ::poll(&p, 1, 1000);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    Drain(5);
    return us;
}

long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 1; i <= 15 && stat >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kq_bench_shell_terminal KQMENU\n");
        return 2;
    }
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ::setenv("TERM", "xterm-256color", 1);
    const auto start = Clock::now();
    const pid_t pid = ::forkpty(&g_master, nullptr, nullptr, &ws);
    if (pid < 0)
        return 1;
    if (pid == 0) {
        ::execl(argv[1], argv[1], static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    if (!ReadUntil("Number of restriction sites", 5000)) {
        std::fprintf(stderr, "kqmenu did not show its information box\n");
        return 1;
    }
    const double startMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    Drain(100);
    [[maybe_unused]] ssize_t w = ::write(g_master, "\r", 1);  // closes the box
    Drain(200);

    // Idle: no key for 2 s.
    const long before = CpuTicks(pid);
    Drain(2000);
    const long idleTicks = CpuTicks(pid) - before;

    // Keys: Down in the open Analyses menu, each repainting the menu box.
    w = ::write(g_master, "\x1b" "a", 2);
    Drain(300);
    std::vector<double> us;
    for (int i = 0; i < 200; ++i) us.push_back(KeyToRepaint("\x1b[B"));
    std::sort(us.begin(), us.end());

    std::printf("start to information box %.1f ms; key to repaint median %.0f us, worst %.0f us; "
                "idle CPU over 2 s %ld ticks (%ld per second)\n",
                startMs, us[us.size() / 2], us.back(), idleTicks, ::sysconf(_SC_CLK_TCK));
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return 0;
}
