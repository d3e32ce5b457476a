// Whole runs whose figures pass 16, 31 and 32 bits: every count, mass and
// position is written exactly. Sizes that are the point are sparse files
// (holes read as zero bytes), so no test writes gigabytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/tests/engine_process.h"
#include "engine/tests/long_sequence.h"

namespace kq::engine {
namespace {

using testing::Installation;
using testing::Lines;

// A file of `size` bytes, zero but for `pieces` (offset, bytes), of which
// only the pieces take room. It is made in /dev/shm where there is one (a
// hole of a tmpfs file reads at memory speed; a disk file system fills the
// page cache with zero pages first, about 1 GB/s) and linked from
// `relative` below the root; removed with the object.
class SparseFile {
  public:
    SparseFile(const Installation& kq, const std::string& relative, std::int64_t size,
               const std::vector<std::pair<std::int64_t, std::string>>& pieces) {
        std::string pattern = "/dev/shm/kq-sparse-XXXXXX";
        int fd = ::mkstemp(pattern.data());
        if (fd >= 0 && ::ftruncate(fd, size) == 0) {
            path_ = pattern;
            std::filesystem::create_symlink(path_, kq.Path(relative));
        } else {
            if (fd >= 0) {
                ::close(fd);
                ::unlink(pattern.c_str());
            }
            fd = ::open(kq.Path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            EXPECT_EQ(::ftruncate(fd, size), 0);
        }
        for (const auto& [offset, bytes] : pieces)
            EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset),
                      static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
    ~SparseFile() {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    SparseFile(const SparseFile&) = delete;
    SparseFile& operator=(const SparseFile&) = delete;

  private:
    std::string path_;  // the file in /dev/shm, if it is there
};

TEST(LargeFigures, ADoubleStrandMassPast2To31IsExact) {
    // 4 MiB of mixed bases weigh about 2.8 billion g/mol as a double strand.
    Installation kq;
    const std::string sequence = testing::LongSequence(std::size_t{4} << 20, 0);
    kq.Put("database/genome.prt", sequence);
    kq.Put("database/rslist", "");
    kq.Put("options/advopt", Lines({"0", "0", "0", "0", "1"}));
    ASSERT_EQ(kq.Run({"1"}, "genome\n\n").exitCode, 0);
    std::int64_t at = 0, gc = 0;
    for (const char base : sequence) (base == 'a' || base == 't' ? at : gc) += 1;
    const auto n = static_cast<std::int64_t>(sequence.size());
    const std::int64_t mass = 685 * at + 672 * gc - 36 * (n - 1);
    ASSERT_GT(mass, std::int64_t{1} << 31);
    EXPECT_NE(kq.Daily().find(Lines(
                  {"Counts for double strand DNA", "Molar mass: " + std::to_string(mass) + " g/mol",
                   "Total number of nucleotides: " + std::to_string(n),
                   "Base count:", "     Adenine: " + std::to_string(at),
                   "     Thymine: " + std::to_string(at), "     Guanine: " + std::to_string(gc),
                   "     Cytosine: " + std::to_string(gc), "-----"})),
              std::string::npos)
        << kq.Daily();
}

TEST(LargeFigures, SitesPast2To31And2To32AreFoundAtTheirExactPositions) {
    // 2^32 + 16 bytes: gaattc at position 2^31 + 1 and at 2^32 + 1, the rest
    // zero bytes. The total passes 2^32, and the mass of a file of almost
    // nothing but links is far below -2^31.
    Installation kq;
    const std::int64_t size = (std::int64_t{1} << 32) + 16;
    const SparseFile big(kq, "database/big.prt", size,
                         {{std::int64_t{1} << 31, "gaattc"}, {std::int64_t{1} << 32, "gaattc"}});
    kq.Put("database/rslist", Lines({"EcoRI"}));
    kq.Put("database/EcoRI.rs", "gaattc");
    const auto run = kq.Run({"1"}, "big\n\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::int64_t mass = 2 * (347 * 2 + 338 * 2 + 348 + 324) - 18 * (size - 1);
    const std::string block =
        Lines({"Counts for single strand DNA", "Molar mass: " + std::to_string(mass) + " g/mol",
               "Total number of nucleotides: 4294967312", "Base count:", "     Adenine: 4",
               "     Thymine: 4", "     Guanine: 2", "     Cytosine: 2", "-----",
               "Results for \"EcoRI\" restriction site:", "       EcoRI: 2147483649 position",
               "       EcoRI: 4294967297 position", "-------------------------"});
    EXPECT_NE(kq.Daily().find(block), std::string::npos) << kq.Daily();
    EXPECT_NE(run.out.find("Molar mass: " + std::to_string(mass) + " g/mol\n"), std::string::npos);
    EXPECT_NE(run.out.find("       EcoRI: 4294967297 position\n"), std::string::npos);
}

TEST(LargeFigures, AProteinMassPast2To31AndBridgesPast16BitsAreExact) {
    // 10.6 million tryptophans (acc, 204 g/mol) and 100,000 methionines
    // (tac, 149 g/mol): 2,177,300,000 g/mol and 50,000 bridges.
    Installation kq;
    std::string sequence;
    sequence.reserve(3 * 10'700'000);
    for (int i = 0; i < 10'600'000; ++i) sequence += "acc";
    for (int i = 0; i < 100'000; ++i) sequence += "tac";
    kq.Put("database/trp.prt", sequence);
    kq.Put("options/advopt", Lines({"1", "0", "0", "0", "0"}));
    ASSERT_EQ(kq.Run({"2"}, "trp\n\n").exitCode, 0);
    EXPECT_NE(
        kq.Daily().find(Lines(
            {"Number of amino acids residues: 10700000", "Molar mass of protein: 2177300000 g/mol",
             "----- Amino acids count: -----", " Methionine = 100000", " Tryptophan = 10600000",
             "- Advanced: -", "Number of disulfide bridges: 50000"})),
        std::string::npos)
        << kq.Daily();
}

TEST(LargeFigures, FortyThousandMistakesAreCountedWhole) {
    Installation kq;
    kq.Put("database/n.prt", std::string(40'000, 'n'));
    const auto run = kq.Run({"3"}, "n\n\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Check succeded:\n  NUMBER OF MISTAKES: 40000\n"), std::string::npos);
    std::string expected;
    for (int position = 1; position <= 40'000; ++position)
        expected +=
            Lines({"MISTAKE: in " + std::to_string(position) + " position", "   MISTAKE:      n"});
    expected += Lines({"  NUMBER OF MISTAKES: 40000"});
    EXPECT_EQ(kq.Get("results/n.mis"), expected);
}

}  // namespace
}  // namespace kq::engine
