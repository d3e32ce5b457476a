#pragma once
// What the fuzz targets share: a private folder for the targets that read
// files by name, and the plain line rule the readers are checked against.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kq::fuzz {

// Stops the run with a message; libFuzzer saves the input that did it.
[[noreturn]] inline void Mismatch(const char* what) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
}

#define KQ_FUZZ_CHECK(condition) \
    ((condition) ? (void)0 : ::kq::fuzz::Mismatch(#condition " (" __FILE__ ")"))

// A folder of this process's own under $TMPDIR (else /tmp), made current
// once, so that targets can write the file they then read by name.
inline void EnterPrivateFolder() {
    static const bool entered = [] {
        const char* base = std::getenv("TMPDIR");
        std::string path =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kq-fuzz-XXXXXX";
        if (::mkdtemp(path.data()) == nullptr || ::chdir(path.c_str()) != 0)
            Mismatch("no private folder");
        return true;
    }();
    (void)entered;
}

// Writes `bytes` as the file `name` of the current folder, replacing it.
inline void WriteFile(const char* name, std::string_view bytes) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        Mismatch("cannot write the input file");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            Mismatch("cannot write the input file");
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// The text a reader sees: everything before the first end-of-file mark
// (character 26).
inline std::string_view BeforeEofMark(std::string_view text) {
    return text.substr(0, text.find('\x1a'));
}

// The lines of a text, plainly: CR LF, LF or a lone CR end a line; a last
// line without a line end is a line; each line keeps at most `maxLength`
// characters.
inline std::vector<std::string> PlainLines(std::string_view text, std::size_t maxLength) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        std::string line;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n') {
            if (line.size() < maxLength)
                line += text[i];
            ++i;
        }
        if (i < text.size()) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++i;
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace kq::fuzz
