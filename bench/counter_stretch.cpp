// The molar mass counter's count of a whole stretch of a sequence file,
// beside a plain read() loop over the same file (the yardstick: the cost of
// bringing the bytes into memory). Best of three of each, from the page
// cache; prints both times, their ratio and the figures counted.
//
//   kq_bench_counter FILE

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "dos/record_file.h"
#include "shell/counter/molar_mass_counter.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double ReadLoop(const char* name) {
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(name, O_RDONLY);
    if (fd < 0)
        std::exit(1);
    constexpr std::size_t kBuffer = std::size_t{1} << 20;
    const std::unique_ptr<void, decltype(&std::free)> buffer(std::aligned_alloc(4096, kBuffer),
                                                             &std::free);
    while (::read(fd, buffer.get(), kBuffer) > 0) {
    }
    ::close(fd);
    return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kq_bench_counter FILE\n");
        return 2;
    }
    double readBest = 1e9;
    double countBest = 1e9;
    kq::Composition c;
    for (int i = 0; i < 3; ++i) {
        readBest = std::min(readBest, ReadLoop(argv[1]));
        const auto start = std::chrono::steady_clock::now();
        kq::dos::RecordFile file = kq::dos::RecordFile::OpenRead(argv[1]);
        c = kq::shell::CountStretch(file, 1, std::numeric_limits<kq::Count>::max(), 0);
        file.Close();
        countBest = std::min(countBest, Seconds(start));
    }
    std::printf("read loop %.3f s, counter %.3f s, ratio %.2f; total %lld, mass %s\n", readBest,
                countBest, countBest / readBest, static_cast<long long>(c.total),
                kq::MassText(c.mass).c_str());
    return 0;
}
