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

#include "dos/folders.h"

namespace kq::fuzz {

// Stops the run with a message; libFuzzer saves the input that did it.
[[noreturn]] inline void Mismatch(const char* what) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
}

#define KQ_FUZZ_CHECK(condition) \
    ((condition) ? (void)0 : ::kq::fuzz::Mismatch(#condition " (" __FILE__ ")"))

// A folder of this process's own under $TMPDIR (else /tmp), where targets
// write the files they then read by name from its value At(); it goes when
// the process ends. The current folder is never changed (libFuzzer reads and
// writes its corpus by relative names).
class PrivateFolder {
  public:
    PrivateFolder() : at_(kq::dos::Folder::Open(Path())) {}
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const kq::dos::Folder& At() const { return at_; }

  private:
    static const std::string& Path() {
        static const std::string path = [] {
            const char* base = std::getenv("TMPDIR");
            std::string folder =
                std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kq-fuzz-XXXXXX";
            if (::mkdtemp(folder.data()) == nullptr)
                Mismatch("no private folder");
            return folder;
        }();
        static const bool removal = [] {
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(Path(), ignored);
            });
            return true;
        }();
        (void)removal;
        return path;
    }

    kq::dos::Folder at_;
};

// Writes `bytes` as the file `name` of `folder`, replacing it.
inline void WriteFile(const PrivateFolder& folder, const char* name, std::string_view bytes) {
    const int fd = ::openat(folder.At().Fd(), name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
