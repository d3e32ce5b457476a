// Random sequence files for the benchmarks: BYTES lowercase letters a, c,
// g, t drawn from a fixed seed (splitmix64, two bits a letter), so every run
// makes the same file. With a FASTA name it also writes the same letters as
// one FASTA record of 60-letter lines for the peer tools.
//
//   kq_bench_make_sequence BYTES SEED OUT.prt [OUT.fa]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::uint64_t Next(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

bool WriteAll(std::FILE* file, const char* data, std::size_t size) {
    return std::fwrite(data, 1, size, file) == size;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: kq_bench_make_sequence BYTES SEED OUT.prt [OUT.fa]\n");
        return 2;
    }
    const std::uint64_t bytes = std::strtoull(argv[1], nullptr, 10);
    std::uint64_t state = std::strtoull(argv[2], nullptr, 10);
    std::FILE* prt = std::fopen(argv[3], "wb");
    std::FILE* fasta = argc == 5 ? std::fopen(argv[4], "wb") : nullptr;
    if (prt == nullptr || (argc == 5 && fasta == nullptr)) {
        std::perror("kq_bench_make_sequence");
        return 1;
    }
    if (fasta != nullptr)
        std::fprintf(fasta, ">random %llu bp, seed %s\n", static_cast<unsigned long long>(bytes),
                     argv[2]);
    static const char kLetters[4] = {'a', 'c', 'g', 't'};
    std::vector<char> block(1 << 20);
    std::string lines;
    std::uint64_t done = 0;
    std::uint64_t column = 0;
    while (done < bytes) {
        const std::size_t size =
            static_cast<std::size_t>(bytes - done < block.size() ? bytes - done : block.size());
        for (std::size_t i = 0; i < size; i += 32) {
            std::uint64_t bits = Next(state);
            for (std::size_t j = i; j < i + 32 && j < size; ++j, bits >>= 2)
                block[j] = kLetters[bits & 3u];
        }
        bool ok = WriteAll(prt, block.data(), size);
        if (fasta != nullptr) {
            lines.clear();
            for (std::size_t i = 0; i < size; ++i) {
                lines.push_back(block[i]);
                if (++column == 60) {
                    lines.push_back('\n');
                    column = 0;
                }
            }
            ok = ok && WriteAll(fasta, lines.data(), lines.size());
        }
        if (!ok) {
            std::perror("kq_bench_make_sequence");
            return 1;
        }
        done += size;
    }
    if (fasta != nullptr && column != 0)
        std::fputc('\n', fasta);
    if (std::fclose(prt) != 0 || (fasta != nullptr && std::fclose(fasta) != 0)) {
        std::perror("kq_bench_make_sequence");
        return 1;
    }
    return 0;
}
