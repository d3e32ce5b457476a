// The engine under hostile conditions, end to end: closed standard
// descriptors, special files where files are read by name or where a result
// file goes, an endless typed line, interrupting signals, and names with
// control bytes in reports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/tests/engine_process.h"

namespace kq::engine {
namespace {

using testing::Installation;
using testing::Lines;

// Generous: a run that should end at once is given this long before the
// test gives up on it (the test never times a run).
constexpr auto kPatience = std::chrono::seconds(30);

// Where a standard descriptor of the started program comes from.
struct Stream {
    enum class Kind { kInherit, kClosed, kFile, kDescriptor } kind = Kind::kInherit;
    std::string path;  // kFile
    int fd = -1;       // kDescriptor
    static Stream Closed() { return {Kind::kClosed, "", -1}; }
    static Stream File(std::string path) { return {Kind::kFile, std::move(path), -1}; }
    static Stream Descriptor(int fd) { return {Kind::kDescriptor, "", fd}; }
};

// Starts `program` in the installation with the three streams as given;
// returns its process id (-1 when it could not be started).
pid_t Start(const Installation& kq, const std::vector<std::string>& args,
            const Stream (&streams)[3], const std::map<std::string, std::string>& extraEnv = {}) {
    std::vector<std::string> envText = kq.Environment(extraEnv);
    std::vector<char*> envp = testing::PointerArray(envText);
    std::vector<std::string> argText = testing::ProgramArguments(args);
    std::vector<char*> argv = testing::PointerArray(argText);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd < 3; ++fd) {
        const Stream& s = streams[fd];
        switch (s.kind) {
            case Stream::Kind::kInherit:
                break;
            case Stream::Kind::kClosed:
                posix_spawn_file_actions_addclose(&actions, fd);
                break;
            case Stream::Kind::kFile:
                posix_spawn_file_actions_addopen(&actions, fd, s.path.c_str(),
                                                 fd == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC,
                                                 0644);
                break;
            case Stream::Kind::kDescriptor:
                posix_spawn_file_actions_adddup2(&actions, s.fd, fd);
                break;
        }
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit code of `pid` once it ends; -1 when it died of a signal, -2 when
// it did not end within kPatience (it is then killed).
int ExitCodeOf(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Polls until `ready` holds; false when kPatience passed first.
template <class Ready>
bool PollUntil(Ready&& ready) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Every file below the root, with its bytes, except the test's own streams.
std::vector<std::pair<std::string, std::string>> FilesOf(const Installation& kq) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kq.Root())) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.starts_with("stream."))
            continue;
        const std::string relative = std::filesystem::relative(entry.path(), kq.Root()).string();
        files.emplace_back(relative, kq.Get(relative));
    }
    return files;
}

// A sequence of `size` bases from a fixed seed.
std::string RandomBases(std::size_t size) {
    std::string bases(size, 'a');
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (char& c : bases) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        c = "acgt"[state >> 62];
    }
    return bases;
}

// A small installation for the protein analysis: "seq.prt" with a mistake
// (for the source check), two sites in "rslist".
void PutSmallRun(const Installation& kq) {
    kq.Put("database/seq.prt", "gaattcgaattcnggatcc");
    kq.Put("database/rslist", "EcoRI\r\nBamHI\r\n");
    kq.Put("database/EcoRI.rs", "gaattc\r\n");
    kq.Put("database/BamHI.rs", "ggatcc\r\n");
}

TEST(EngineHostile, ClosedStandardDescriptorsNeverPutScreenTextIntoAFile) {
    struct Case {
        const char* what;
        std::vector<int> closed;
        const char* mode;
        const char* input;
        int exitCode;
    };
    const Case cases[] = {
        {"input closed: an empty name", {0}, "1", "", 2},
        {"output closed, protein analysis", {1}, "1", "seq\n\n", 0},
        {"output closed, amino acids analysis", {1}, "2", "seq\n\n", 0},
        {"output closed, source check", {1}, "3", "seq\n\n", 0},
        {"error closed, a failing run", {2}, "1", "missing\n\n", 2},
        {"all three closed", {0, 1, 2}, "1", "", 2},
    };
    for (const Case& c : cases) {
        // The same run with every descriptor open gives the files to expect.
        Installation open;
        PutSmallRun(open);
        open.Put("options/options", Lines({"1", "0", "0", "0", "1", "0", "0"}));
        const bool inputClosed = c.closed.front() == 0;
        const auto expected = open.Run({c.mode}, inputClosed ? "" : c.input);
        ASSERT_EQ(expected.exitCode, c.exitCode) << c.what;

        Installation kq;
        PutSmallRun(kq);
        kq.Put("options/options", Lines({"1", "0", "0", "0", "1", "0", "0"}));
        kq.Put("stream.in", c.input);
        Stream streams[3] = {Stream::File(kq.Path("stream.in")),
                             Stream::File(kq.Path("stream.out")),
                             Stream::File(kq.Path("stream.err"))};
        for (const int fd : c.closed) streams[fd] = Stream::Closed();
        const pid_t pid = Start(kq, {c.mode}, streams);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(ExitCodeOf(pid), c.exitCode) << c.what;

        for (const auto& [name, bytes] : FilesOf(kq)) {
            for (const char* screenText : {"Loading KQ", "DAdero", "Your entiry", "Runtime error"})
                EXPECT_EQ(bytes.find(screenText), std::string::npos)
                    << c.what << ": " << name << " holds \"" << screenText << "\"";
        }
        EXPECT_EQ(kq.Daily(), open.Daily()) << c.what;
        EXPECT_EQ(kq.Get("results/seq.res"), open.Get("results/seq.res")) << c.what;
        EXPECT_EQ(kq.Get("results/seq.mis"), open.Get("results/seq.mis")) << c.what;
    }
}

// A special file put where the engine reads a file by name.
enum class Special { kFifo, kDevZero, kFolder, kSocket };

struct SpecialFile {
    Special kind;
    const char* what;  // as the report names it
};

// Makes `path` a special file; returns a descriptor to keep open while the
// run lasts (the socket), or -1.
int MakeSpecial(const std::string& path, Special kind) {
    std::filesystem::remove(path);
    switch (kind) {
        case Special::kFifo:
            EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
            return -1;
        case Special::kDevZero:
            std::filesystem::create_symlink("/dev/zero", path);
            return -1;
        case Special::kFolder:
            std::filesystem::create_directory(path);
            return -1;
        case Special::kSocket: {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            EXPECT_LT(path.size(), sizeof address.sun_path);
            std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
            EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::listen(fd, 1);
            return fd;
        }
    }
    return -1;
}

TEST(EngineHostile, SpecialFilesReadByNameEndTheRunWithError5) {
    const SpecialFile kinds[] = {
        {Special::kFifo, "a named pipe"},
        {Special::kDevZero, "a character device"},
        {Special::kFolder, "a folder"},
        {Special::kSocket, "a socket"},
    };
    struct Input {
        const char* path;  // below the root
        const char* name;  // as the report names it
    };
    const Input inputs[] = {
        {"database/seq.prt", "seq.prt"}, {"database/EcoRI.rs", "EcoRI.rs"},
        {"database/rslist", "rslist"},   {"options/options", "options"},
        {"options/advopt", "advopt"},
    };
    for (const Input& input : inputs) {
        for (const SpecialFile& kind : kinds) {
            Installation kq;
            PutSmallRun(kq);
            const int keep = MakeSpecial(kq.Path(input.path), kind.kind);
            kq.Put("stream.in", "seq\n\n");
            const Stream streams[3] = {Stream::File(kq.Path("stream.in")),
                                       Stream::File(kq.Path("stream.out")),
                                       Stream::File(kq.Path("stream.err"))};
            const pid_t pid = Start(kq, {"1"}, streams);
            ASSERT_GT(pid, 0);
            EXPECT_EQ(ExitCodeOf(pid), 5) << input.name << " as " << kind.what;
            EXPECT_EQ(kq.Get("stream.err"), std::string("Runtime error 5: access denied (") +
                                                kind.what + ", not a regular file): " + input.name +
                                                "\n");
            if (keep >= 0)
                ::close(keep);
        }
    }
}

TEST(EngineHostile, ANamedPipeWithNoReaderWhereAResultFileGoesEndsTheRunWith101) {
    // The run's own result files: opened without waiting, a pipe nobody
    // reads is refused at once instead of holding the run in the open.
    struct Case {
        const char* mode;
        const char* path;  // below the root
        const char* name;  // as the report names it
    };
    const Case cases[] = {
        {"3", "results/seq.mis", "seq.mis"},
        {"2", "results/seq.res", "seq.res"},
    };
    for (const Case& c : cases) {
        Installation kq;
        PutSmallRun(kq);
        kq.Put("options/options", Lines({"1", "0", "0", "0", "1", "0", "0"}));
        MakeSpecial(kq.Path(c.path), Special::kFifo);
        kq.Put("stream.in", "seq\n\n");
        const Stream streams[3] = {Stream::File(kq.Path("stream.in")),
                                   Stream::File(kq.Path("stream.out")),
                                   Stream::File(kq.Path("stream.err"))};
        const pid_t pid = Start(kq, {c.mode}, streams);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(ExitCodeOf(pid), 101) << c.name;
        EXPECT_EQ(kq.Get("stream.err"),
                  std::string("Runtime error 101: disk write error: ") + c.name + "\n");
    }
}

TEST(EngineHostile, AnEndlessTypedLineEndsAfterOneMebibyte) {
    // /dev/zero as standard input: the name is 255 NUL bytes, a name no file
    // has, and each analysis ends at once.
    for (const char* mode : {"1", "2", "3"}) {
        Installation kq;
        PutSmallRun(kq);
        const Stream streams[3] = {Stream::File("/dev/zero"), Stream::File(kq.Path("stream.out")),
                                   Stream::File(kq.Path("stream.err"))};
        const pid_t pid = Start(kq, {mode}, streams);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(ExitCodeOf(pid), 2) << mode;
        std::string nul;
        for (int i = 0; i < 255; ++i) nul += "\\000";
        EXPECT_EQ(kq.Get("stream.err"), "Runtime error 2: file not found: " + nul + ".prt\n");
    }
}

// A pipe whose ends are closed with the object.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        read = fds[0];
        write = fds[1];
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() {
        if (read >= 0)
            ::close(read);
        read = -1;
    }
    void CloseWrite() {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
    // Whatever the pipe holds now, or (`untilEnd`) everything until the
    // writer closes it, for at most kPatience.
    std::string Drain(bool untilEnd) {
        std::string text;
        char block[65536];
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            pollfd fd{read, POLLIN, 0};
            if (::poll(&fd, 1, untilEnd ? 100 : 0) <= 0) {
                if (untilEnd && std::chrono::steady_clock::now() < deadline)
                    continue;  // the writer has not ended yet
                return text;
            }
            const ssize_t n = ::read(read, block, sizeof block);
            if (n <= 0)
                return text;
            text.append(block, static_cast<std::size_t>(n));
        }
    }
};

// A protein analysis that writes far more screen text (about 15 MB) than a
// pipe and the console's buffer hold: with its standard output a pipe read
// only as far as the first hit lines, the run cannot end before the test
// lets it.
void PutLongRun(const Installation& kq, bool printing) {
    kq.Put("database/big.prt", RandomBases(std::size_t{6} << 20));
    kq.Put("database/rslist", "EcoRI\r\nACG\r\nCG\r\n");
    kq.Put("database/EcoRI.rs", "gaattc\r\n");
    kq.Put("database/ACG.rs", "acg\r\n");
    kq.Put("database/CG.rs", "cg\r\n");
    if (printing)
        kq.Put("options/options", Lines({"0", "0", "0", "1", "1", "0", "2"}));
}

TEST(EngineHostile, AnInterruptedRunEndsItsFilesInWholeLines) {
    struct Case {
        int signal;
        bool printing;
    };
    const Case cases[] = {{SIGINT, true}, {SIGTERM, false}, {SIGHUP, true}};

    Installation whole;
    PutLongRun(whole, true);
    const auto uninterrupted = whole.Run({"1"}, "big\n\n");
    ASSERT_EQ(uninterrupted.exitCode, 0);
    const std::string wholeDaily = whole.Daily();
    const std::string wholePrint = whole.Get("lpt1.out");

    for (const Case& c : cases) {
        Installation kq;
        PutLongRun(kq, c.printing);
        kq.Put("stream.in", "big\n\n");
        Pipe out;
        const Stream streams[3] = {Stream::File(kq.Path("stream.in")),
                                   Stream::Descriptor(out.write),
                                   Stream::File(kq.Path("stream.err"))};
        const pid_t pid = Start(kq, {"1"}, streams);
        ASSERT_GT(pid, 0);
        out.CloseWrite();
        // The signal comes once the first hit lines are on the screen, far
        // from the end of the run's screen text.
        std::string screen;
        ASSERT_TRUE(PollUntil([&] {
            screen += out.Drain(false);
            return screen.find(" position\n") != std::string::npos;
        }));
        ::kill(pid, c.signal);
        out.Drain(true);
        EXPECT_EQ(ExitCodeOf(pid), 128 + c.signal) << c.signal;
        EXPECT_EQ(kq.Get("stream.err"), "Interrupted\n");

        struct Channel {
            const char* name;
            std::string part;
            const std::string& all;
        };
        std::vector<Channel> channels = {{"daily result file", kq.Daily(), wholeDaily}};
        if (c.printing)
            channels.push_back({"printer", kq.Get("lpt1.out"), wholePrint});
        for (const Channel& channel : channels) {
            const std::string& part = channel.part;
            const std::string& all = channel.all;
            const std::string what = std::to_string(c.signal) + ", " + channel.name;
            EXPECT_LT(part.size(), all.size()) << what << ": not interrupted";
            EXPECT_TRUE(part.ends_with(" position\r\n")) << what << ": no hit lines";
            const auto differs = std::mismatch(part.begin(), part.end(), all.begin(), all.end());
            EXPECT_EQ(differs.first, part.end())
                << what << ": not a prefix, from byte " << (differs.first - part.begin()) << " of "
                << part.size() << ": \"" << std::string(differs.first, part.end()).substr(0, 200)
                << "\"";
        }
    }
}

TEST(EngineHostile, ASignalEndsAWaitForTypedInput) {
    struct Case {
        const char* what;
        const char* typed;    // before the wait
        const char* waitFor;  // the screen text of the wait
        bool dailyWhole;      // the daily result file already holds the whole run
    };
    const Case cases[] = {
        {"the name prompt", "", "Your entiry: ", false},
        {"the Enter prompt", "seq\n", "Processed. Press <enter> to return to main menu\n", true},
    };
    Installation whole;
    PutSmallRun(whole);
    ASSERT_EQ(whole.Run({"1"}, "seq\n\n").exitCode, 0);

    for (const Case& c : cases) {
        Installation kq;
        PutSmallRun(kq);
        Pipe in;
        Pipe out;
        const Stream streams[3] = {Stream::Descriptor(in.read), Stream::Descriptor(out.write),
                                   Stream::File(kq.Path("stream.err"))};
        const pid_t pid = Start(kq, {"1"}, streams);
        ASSERT_GT(pid, 0);
        out.CloseWrite();
        ASSERT_EQ(::write(in.write, c.typed, std::strlen(c.typed)),
                  static_cast<ssize_t>(std::strlen(c.typed)));
        std::string screen;
        ASSERT_TRUE(PollUntil([&] {
            screen += out.Drain(false);
            return screen.ends_with(c.waitFor);
        })) << c.what;
        ::kill(pid, SIGINT);
        EXPECT_EQ(ExitCodeOf(pid), 130) << c.what;
        EXPECT_EQ(kq.Get("stream.err"), "Interrupted\n") << c.what;
        EXPECT_EQ(kq.Daily(), c.dailyWhole ? whole.Daily() : "") << c.what;
    }
}

TEST(EngineHostile, ReportsShowControlBytesOfNamesEscaped) {
    Installation kq;
    PutSmallRun(kq);
    const auto run = kq.Run({"1"}, "lam\033[31mb\rda\\x\n\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "Runtime error 2: file not found: lam\\033[31mb\\rda\\\\x.prt\n");
}

TEST(EngineHostile, NamesShowTheirControlBytesEscapedOnTheScreenAndInResultFiles) {
    // A sequence name that would retitle the terminal and a site name that
    // would colour it; a name with a CR that would split its line.
    const std::string title = "\033]2;PWNED\a";
    const std::string site = "Eco\033[31mRI";
    Installation kq;
    kq.Put("database/" + title + ".prt", "gaattc");
    kq.Put("database/rslist", site + "\r\n");
    kq.Put("database/" + site + ".rs", "gaattc\r\n");
    kq.Put("database/a\rb.prt", "tacaca");
    kq.Put("options/advopt", Lines({"0", "1", "0", "0", "0"}));  // counts saved

    const auto protein = kq.Run({"1"}, title + "\n\n");
    EXPECT_EQ(protein.exitCode, 0) << protein.err;
    EXPECT_EQ(protein.out.find('\033'), std::string::npos);
    for (const std::string line :
         {"       Name:          Size:\n\\033]2;PWNED\\a.prt    |      6 bp\n"
          "    a\\rb.prt    |      6 bp\nYour entiry: \\033]2;PWNED\\a\n",
          "\nSearching for restriction site \"Eco\\033[31mRI\"\nEco\\033[31mRI: 1 position\n"})
        EXPECT_NE(protein.out.find(line), std::string::npos) << line << protein.out;
    for (const std::string line :
         {"\r\nProtein: \\033]2;PWNED\\a\r\n",
          "\r\nResults for \"Eco\\033[31mRI\" restriction site:\r\nEco\\033[31mRI: 1 position\r\n"})
        EXPECT_NE(kq.Daily().find(line), std::string::npos) << line;

    const auto amino = kq.Run({"2"}, "a\rb\n\n");
    EXPECT_EQ(amino.exitCode, 0) << amino.err;
    const std::string heading = "\r\nAmino acids counter results for protein \"a\\rb\":\r\n";
    EXPECT_NE(kq.Daily().find(heading), std::string::npos);
    EXPECT_EQ(kq.Get("results/a\rb.res").find("Amino acids counter results for protein \"a\\rb\""),
              std::string("-------------------------\r\n").size());
}

TEST(EngineHostile, ABrokenPipeOnStandardOutputIsNamed) {
    Installation kq;
    PutSmallRun(kq);
    kq.Put("stream.in", "seq\n\n");
    Pipe out;
    out.CloseRead();
    const Stream streams[3] = {Stream::File(kq.Path("stream.in")), Stream::Descriptor(out.write),
                               Stream::File(kq.Path("stream.err"))};
    const pid_t pid = Start(kq, {"1"}, streams);
    ASSERT_GT(pid, 0);
    out.CloseWrite();
    EXPECT_EQ(ExitCodeOf(pid), 101);
    EXPECT_EQ(kq.Get("stream.err"), "Runtime error 101: disk write error: standard output\n");
}

}  // namespace
}  // namespace kq::engine
