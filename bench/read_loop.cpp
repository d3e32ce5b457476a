// The yardstick of the benchmarks: the plainest way to read a whole file,
// read() into one 1 MiB buffer until the end, and nothing else: the cost of
// bringing the bytes into memory, which no analysis can beat by much. (A
// first version also summed the bytes; unvectorised, the sum cost six times
// the reads at 1 GB and made every ratio look better than it is.) The
// buffer is page-aligned, as dd's is: on this machine read() into a buffer
// 16 bytes past a page boundary (what a 1 MiB std::vector gets) took 0.37 s
// for 1 GB against 0.08 s aligned. Prints the byte count.
//
//   kq_bench_read_loop FILE

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kq_bench_read_loop FILE\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    constexpr std::size_t kBuffer = std::size_t{1} << 20;
    const std::unique_ptr<void, decltype(&std::free)> buffer(std::aligned_alloc(4096, kBuffer),
                                                             &std::free);
    if (!buffer) {
        std::perror("aligned_alloc");
        return 1;
    }
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t n = read(fd, buffer.get(), kBuffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            std::perror(argv[1]);
            return 1;
        }
        if (n == 0)
            break;
        total += static_cast<std::uint64_t>(n);
    }
    close(fd);
    std::printf("%llu bytes\n", static_cast<unsigned long long>(total));
    return 0;
}
