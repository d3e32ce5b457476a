// The yardstick of the benchmarks: the plainest way to read a whole file,
// read() into one 1 MiB buffer until the end, touching every byte once so
// that the loop cannot be left out. Prints the byte count and a checksum.
//
//   kq_bench_read_loop FILE

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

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
    std::vector<unsigned char> buffer(1 << 20);
    std::uint64_t total = 0;
    std::uint64_t sum = 0;
    for (;;) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            std::perror(argv[1]);
            return 1;
        }
        if (n == 0)
            break;
        for (ssize_t i = 0; i < n; ++i) sum += buffer[static_cast<std::size_t>(i)];
        total += static_cast<std::uint64_t>(n);
    }
    close(fd);
    std::printf("%llu bytes, checksum %llu\n", static_cast<unsigned long long>(total),
                static_cast<unsigned long long>(sum));
    return 0;
}
