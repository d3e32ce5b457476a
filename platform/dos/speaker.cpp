#include "dos/speaker.h"

#include <cerrno>
#include <ctime>
#include <string>

#include "dos/console.h"
#include "dos/environment.h"
#include "dos/interruption.h"

namespace kq::dos {

namespace {

constexpr int kDefaultBeepMs = 1000;
// A longer wait would look like a hung program.
constexpr int kLongestBeepMs = 60000;

void Wait(int milliseconds) {
    timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    // An interrupting signal ends the wait; the caller stops at its next
    // boundary.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR && InterruptingSignal() == 0) {
    }
}

}  // namespace

int BeepMilliseconds() {
    const auto value = GetEnv("KQ_BEEP_MS");
    if (!value || value->empty())
        return kDefaultBeepMs;
    int ms = 0;
    for (const char c : *value) {
        if (c < '0' || c > '9')
            return kDefaultBeepMs;
        if (ms < kLongestBeepMs)
            ms = ms * 10 + (c - '0');
    }
    return ms < kLongestBeepMs ? ms : kLongestBeepMs;
}

void Beep() {
    Beep(Console::Instance());
}

void Beep(Console& console) {
    if (!console.OutputIsTerminal())
        return;
    const int ms = BeepMilliseconds();
    if (ms == 0)
        return;
    console.Write("\a");
    console.Flush();
    Wait(ms);
}

}  // namespace kq::dos
