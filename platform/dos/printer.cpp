#include "dos/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "dos/environment.h"
#include "dos/posix_io.h"
#include "dos/runtime_error.h"

extern char** environ;

namespace kq::dos {

namespace {

constexpr std::size_t kPrintBlock = 64 * 1024;
constexpr const char* kSpooler = "lp";

// An unnamed temporary file (removed from its folder at once), or -1.
int OpenJobFile() {
    std::string folder = "/tmp";
    if (auto tmp = GetEnv("TMPDIR"); tmp && !tmp->empty())
        folder = *tmp;
    std::string pattern = folder + "/kq_lpt1_XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(pattern.c_str());
    return fd;
}

// Runs "lp" with the job file as its standard input; true when it ended
// with exit code 0.
bool SpoolJob(int jobFd) {
    if (::lseek(jobFd, 0, SEEK_SET) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return false;
    ::posix_spawn_file_actions_adddup2(&actions, jobFd, STDIN_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The spooler starts with the default signal dispositions (the console
    // ignores SIGPIPE) and an empty signal mask.
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0) {
        ::posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char arg0[] = "lp";
    char* argv[] = {arg0, nullptr};
    pid_t pid = -1;
    const int err = ::posix_spawnp(&pid, kSpooler, &actions, &attributes, argv, environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

struct PrinterDevice::Impl {
    posix::UniqueFd fd;
    bool spooled = false;  // a job for "lp"
    bool opened = false;   // something was printed at least once
    std::string name;      // for the report
    std::string buffer;

    void Open() {
        const auto device = GetEnv("KQ_LPT1");
        if (device && !device->empty()) {
            name = *device;
            spooled = false;
            fd = posix::UniqueFd(posix::Open(name, O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY));
        } else {
            name = kSpooler;
            spooled = true;
            fd = posix::UniqueFd(OpenJobFile());
        }
        if (!fd.Valid())
            Fail(kDeviceWriteFault, name);
        opened = true;
    }

    void Flush() {
        if (buffer.empty())
            return;
        const int err = posix::WriteAll(fd.Get(), buffer.data(), buffer.size());
        buffer.clear();
        if (err != 0)
            Fail(kDeviceWriteFault, name);
    }

    void Close() {
        if (!fd.Valid())
            return;
        try {
            Flush();
        } catch (...) {
            fd.Close();
            throw;
        }
        const bool spoolOk = !spooled || SpoolJob(fd.Get());
        const int closeErr = fd.Close();
        if (!spoolOk || closeErr != 0)
            Fail(kDeviceWriteFault, name);
    }
};

PrinterDevice::PrinterDevice() : impl_(std::make_unique<Impl>()) {}

PrinterDevice::~PrinterDevice() {
    try {
        impl_->Close();
    } catch (const RuntimeError&) {
        // Nothing can be reported from a destructor.
    }
}

void PrinterDevice::Write(std::string_view text) {
    if (!impl_->fd.Valid())
        impl_->Open();
    impl_->buffer.append(text);
    if (impl_->buffer.size() >= kPrintBlock)
        impl_->Flush();
}

void PrinterDevice::WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
    // A device gets every line at once, so a failing printer stops the run
    // at the line that failed; a spooled job is handed over whole at Close.
    if (!impl_->spooled)
        impl_->Flush();
}

void PrinterDevice::Close() {
    impl_->Close();
}

bool PrinterDevice::WasOpened() const {
    return impl_->opened;
}

}  // namespace kq::dos
