#pragma once
// Runs part of a test in a child process, so that it may lower limits or
// give up root without touching the test program itself.

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dos/runtime_error.h"

namespace kq::installer::testing {

// What a child reports when it could not give up root.
inline constexpr int kNoUserToBecome = 254;

// Runs `call` in a child and returns the number of the runtime error it
// ended with (0: none; kNoUserToBecome as the child exited; -1: anything
// else).
template <class Call>
int ErrorNumberInChild(Call&& call) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 0;
        try {
            call();
        } catch (const dos::RuntimeError& error) {
            code = error.Number();
        } catch (...) {
            code = 255;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

// In a child: root becomes "nobody", so that permission bits count;
// anyone else stays who they are. Exits with kNoUserToBecome when that
// fails.
inline void GiveUpRoot() {
    if (::geteuid() != 0)
        return;
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
        ::_exit(kNoUserToBecome);
}

}  // namespace kq::installer::testing
