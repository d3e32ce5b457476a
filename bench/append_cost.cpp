// What appending a block whole costs one run: the same lines written to a
// daily result file through a plain text file opened for appending (what a
// run did before runs could share the file) and through the shared block
// writer, once with the file's lock free (the block goes straight to the
// file) and once with the lock held by another run until the end (the block
// goes to its spill file and is copied at Close). Blocks of 13 lines (the
// molar mass counter's), about 20 KB (a few sites) and about 12 MB (the hit
// lines of 20 six-cutters over 100 MB). Best of 7, in milliseconds, the file
// removed between runs. Run in a folder on the disk the results live on.
//
//   kq_bench_append FOLDER

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/text_file.h"
#include "shared/output_file.h"

namespace {

std::vector<std::string> HitLines(std::size_t count) {
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back("       EcoRI: " + std::to_string(1000 + 197 * i) + " position");
    return lines;
}

template <class Write>
double BestMilliseconds(const std::string& name, Write&& write) {
    double best = 1e30;
    for (int rep = 0; rep < 7; ++rep) {
        std::filesystem::remove(name);
        const auto start = std::chrono::steady_clock::now();
        write();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::filesystem::remove(name);
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kq_bench_append FOLDER\n");
        return 2;
    }
    const std::string name = std::string(argv[1]) + "/22-12-26.res";
    std::printf("%-10s %10s %14s %16s %16s\n", "block", "bytes", "text file ms", "block, free ms",
                "block, held ms");
    for (const std::size_t count : {std::size_t{13}, std::size_t{700}, std::size_t{480000}}) {
        const std::vector<std::string> lines = HitLines(count);
        std::size_t bytes = 0;
        for (const std::string& line : lines) bytes += line.size() + 2;
        const double plain = BestMilliseconds(name, [&] {
            kq::dos::TextFile file = kq::dos::TextFile::OpenOrCreateForAppend(name);
            for (const std::string& line : lines) file.WriteLine(line);
            file.Close();
        });
        const double free = BestMilliseconds(name, [&] {
            kq::OutputFile file = kq::OutputFile::AppendBlock(name);
            for (const std::string& line : lines) file.WriteLine(line);
            file.Close();
        });
        const double held = BestMilliseconds(name, [&] {
            kq::OutputFile file = kq::OutputFile::AppendBlock(name);
            // Another run holds the lock while this one writes its lines.
            const int other = ::open(name.c_str(), O_RDWR);
            ::flock(other, LOCK_EX);
            for (const std::string& line : lines) file.WriteLine(line);
            ::close(other);
            file.Close();
        });
        std::printf("%-10zu %10zu %14.3f %16.3f %16.3f\n", count, bytes, plain, free, held);
    }
    return 0;
}
