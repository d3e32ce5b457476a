#pragma once
// A pseudo-terminal: the program side is a terminal (isatty is true, so
// colours, clearing and the bell are written as on a real screen); the test
// types keys into the other side and reads what was shown there.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kq::testing {

class PseudoTerminal {
  public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            std::abort();
        terminal_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        if (terminal_ < 0)
            std::abort();
        // Raw: bytes reach the other side exactly as written.
        termios raw{};
        ::tcgetattr(terminal_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(terminal_, TCSANOW, &raw);
    }
    ~PseudoTerminal() {
        ::close(terminal_);
        ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The program side, for the program's input and output.
    int Terminal() const { return terminal_; }

    // Types `keys` as a user at the keyboard would.
    void Type(const std::string& keys) const {
        if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
            std::abort();
    }

    // Everything written to the terminal so far. Bytes still on their way
    // are waited for until none comes for 200 ms, which only delays a test
    // that fails; nothing is asserted about time.
    std::string Shown() const {
        std::string out;
        pollfd p{master_, POLLIN, 0};
        while (::poll(&p, 1, 200) == 1 && (p.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

  private:
    int master_ = -1;
    int terminal_ = -1;
};

}  // namespace kq::testing
