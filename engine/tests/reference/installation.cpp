/*
 * Builds a private folder tree from an in-memory picture, runs a program there as a child process
 * and turns what it left into a picture again. The constructor fixes the paths and lays out the
 * folders. Run gives the child a rebuilt environment, pipes the input in, drains both outputs
 * until they close or the watchdog expires, reaps the child and only then reads the folders. Runs
 * on one object share the tree, so a later run starts from what an earlier one left.
 */
#include "installation.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace kq::reference {
namespace fs = std::filesystem;
namespace {

// A run that takes longer than this is taken for a hang and killed, so that
// the test reports it instead of waiting forever. It is no measure of speed.
constexpr auto kWatchdog = std::chrono::seconds(120);

void WriteBytes(const fs::path& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + name.string());
}

std::string ReadBytes(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// No folder is made for an absent picture, while an empty one gives an empty folder; ReadBack
// keeps the same distinction. Only the last path level is created, so the parent must exist.
void LayOut(const fs::path& folder, const std::optional<Folder>& files) {
    if (!files)
        return;
    fs::create_directory(folder);
    for (const auto& [name, bytes] : *files) WriteBytes(folder / name, bytes);
}

std::optional<Folder> ReadBack(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return std::nullopt;
    Folder files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory())
            continue;  // the database's own subfolders stay as they were
        const std::string name = entry.path().filename().string();
        // Something that is neither a folder nor a regular file, such as a named pipe, could block
        // a read, so a placeholder stands for it.
        files[name] = entry.is_regular_file() ? ReadBytes(entry.path()) : "<not a file>";
    }
    return files;
}

bool Inherited(const char* entry) {
    // The cap on the kernels' vector level is the one setting of ours a run
    // takes from the test's own environment.
    if (std::strncmp(entry, "KQ_SIMD=", 8) == 0)
        return true;
    // "KQ" has no equals sign and so drops every other variable that starts with those letters;
    // the rest name one variable each. Run adds its own values later, and a name should not occur
    // twice.
    static const char* const kOwn[] = {"KQ", "NO_COLOR=", "COMSPEC=", "TMPDIR="};
    for (const char* prefix : kOwn) {
        if (std::strncmp(entry, prefix, std::strlen(prefix)) == 0)
            return false;
    }
    return true;
}

void SetNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

TempInstallation::TempInstallation(const Tree& tree, std::size_t rootLength,
                                   const std::optional<std::string>& printer) {
    // mkdtemp overwrites the six X in place, so base_ can be taken only after the call.
    std::string pattern = (fs::temp_directory_path() / "kq_diff_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    base_ = pattern;
    const std::size_t baseLength = base_.string().size();
    // With a 20-byte base and a rootLength of 30, nine letters are added: 20 + 1 + 9 = 30. For
    // that base a length of 21 or less leaves no room for a name and falls back to "ruziv".
    if (rootLength > baseLength + 1)
        root_ = base_ / std::string(rootLength - baseLength - 1, 'r');
    else
        root_ = base_ / "ruziv";
    printer_ = base_ / "lpt1.out";
    temp_ = base_ / "tmp";
    fs::create_directory(temp_);
    fs::create_directory(root_);
    LayOut(root_ / "database", tree.database);
    if (tree.database) {
        for (const std::string& name : tree.subfolders)
            fs::create_directory(root_ / "database" / name);
    }
    LayOut(root_ / "options", tree.options);
    LayOut(root_ / "results", tree.results);
    fs::create_directory(root_ / "updates");
    fs::create_directory(root_ / "utils");
    if (printer)
        WriteBytes(printer_, *printer);
}

TempInstallation::~TempInstallation() {
    // An exception leaving a destructor would end the test program, so a failed removal is
    // swallowed.
    std::error_code ignored;
    fs::remove_all(base_, ignored);
}

ProgramRun TempInstallation::Run(const std::string& program,
                                 const std::optional<std::string>& argument,
                                 const std::string& input, const std::string& date,
                                 bool trailingSeparator) const {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (Inherited(*e))
            env.emplace_back(*e);
    }
    env.push_back("KQD=" + root_.string() + (trailingSeparator ? "/" : ""));
    env.push_back("KQ_DATE=" + date);
    env.push_back("KQ_BEEP_MS=0");
    env.push_back("NO_COLOR=1");
    env.push_back("KQ_LPT1=" + printer_.string());
    env.push_back("TMPDIR=" + temp_.string());
    // These pointers lead into the strings of env, which must not grow from here on; execve also
    // needs the closing null.
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program0 = program;
    std::string argument1 = argument.value_or("");
    std::vector<char*> argv = {program0.data()};
    if (argument)
        argv.push_back(argument1.data());
    argv.push_back(nullptr);
    const std::string cwd = (startIn_.empty() ? root_ : startIn_).string();

    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must drop its copy of in[1], or it would never see the end of its own input.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        if (chdir(cwd.c_str()) != 0)
            _exit(126);
        // Returns only on failure. PATH is not searched, and a relative program path is resolved
        // from cwd, as chdir came first. _exit leaves the parent's buffered output and exit
        // handlers alone.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // As long as the parent held the write ends of the outputs, reading them would never reach the
    // end.
    close(in[0]);
    close(out[1]);
    close(err[1]);

    // The typed lines are short; a closed pipe (the engine ended before
    // reading) is no error.
    signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = write(in[1], input.data() + written, input.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    close(in[1]);

    ProgramRun run;
    SetNonBlocking(out[0]);
    SetNonBlocking(err[0]);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    char buffer[65536];
    while (open > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            run.stopped = true;
            break;
        }
        // One-second waits let the watchdog be checked even while the child is silent.
        const int ready = poll(fds, 2, 1000);
        if (ready < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            // A hang-up also sets revents, so the last bytes and then the end of file come through
            // read. poll ignores a descriptor that was set to -1.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0)
            close(fd.fd);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal is reported as shells do: SIGKILL from the watchdog gives 128 + 9 = 137.
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.exitCode = 128 + WTERMSIG(status);

    run.tree.database = ReadBack(root_ / "database");
    run.tree.options = ReadBack(root_ / "options");
    run.tree.results = ReadBack(root_ / "results");
    for (const auto& entry : fs::directory_iterator(temp_))
        run.leftovers += entry.path().filename().string() + " ";
    std::error_code error;
    if (fs::exists(printer_, error))
        run.printer = ReadBytes(printer_);
    return run;
}

}  // namespace kq::reference
