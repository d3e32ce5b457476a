// Files of 1-byte records: size, sequential reads served from blocks, and
// positioning, at the block boundaries that matter.

#include "dos/record_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/runtime_error_of.h"
#include "testing/temp_folder.h"

namespace kq::dos {
namespace {

using testing::RuntimeErrorOf;
using testing::TestFolder;
using testing::WriteBytes;

// A file of `size` bytes whose byte i is i * 7 + i / 251 (mod 256), so a
// byte read from the wrong place shows.
std::string Pattern(std::size_t size) {
    // The i / 251 term breaks the 256-byte period of i * 7. Byte 0 is 0 and byte 256 is 1792 + 1 =
    // 1793, which is 1 mod 256; without the term both would be 0 and a read 256 bytes off would go
    // unseen.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

TEST(RecordFile, SizeIsTheNumberOfBytes) {
    TestFolder folder;
    WriteBytes("gaattc.prt", "gaattc\r\n");
    WriteBytes("empty.prt", "");
    // Line ends count as records like other bytes: 6 letters plus CR and LF make 8.
    EXPECT_EQ(RecordFile::OpenRead("gaattc.prt").Size(), 8);
    RecordFile empty = RecordFile::OpenRead("empty.prt");
    EXPECT_EQ(empty.Size(), 0);
    EXPECT_TRUE(empty.Eof());
    // A block read at the end gives an empty block, where ReadByte fails with error 100.
    EXPECT_TRUE(empty.ReadBlock().empty());
}

TEST(RecordFile, ByteByByteReadsEveryByteAcrossBlocks) {
    TestFolder folder;
    const std::size_t block = RecordFile::kBlockSize;
    // With exactly one block the end of the file falls on the block edge, so Eof has to be right
    // although the last block is used up.
    for (std::size_t size : {std::size_t{1}, block - 1, block, block + 1, 2 * block + 3}) {
        const std::string bytes = Pattern(size);
        WriteBytes("s.prt", bytes);
        RecordFile file = RecordFile::OpenRead("s.prt");
        // Mismatches are counted and checked once, so a shifted read gives one failure per size
        // instead of thousands.
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // The cast is needed where char is signed: a pattern byte of 200 would otherwise
            // compare as -56 and never match.
            if (file.ReadByte() != static_cast<std::uint8_t>(bytes[i]))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0u) << size;
        EXPECT_TRUE(file.Eof()) << size;
        EXPECT_EQ(file.Position(), static_cast<std::int64_t>(size));
        EXPECT_EQ(RuntimeErrorOf([&] { file.ReadByte(); }),
                  "Runtime error 100: disk read error: s.prt");
    }
}

TEST(RecordFile, BlocksCoverTheFileInOrder) {
    TestFolder folder;
    const std::size_t block = RecordFile::kBlockSize;
    for (std::size_t size : {block, block + 1, 3 * block - 1}) {
        const std::string bytes = Pattern(size);
        WriteBytes("s.prt", bytes);
        RecordFile file = RecordFile::OpenRead("s.prt");
        std::string seen;
        std::vector<std::size_t> lengths;
        // The empty block is the only end signal here, so an empty block before the end would cut
        // `seen` short and fail the comparison below.
        for (auto b = file.ReadBlock(); !b.empty(); b = file.ReadBlock()) {
            seen.append(reinterpret_cast<const char*>(b.data()), b.size());
            lengths.push_back(b.size());
        }
        EXPECT_TRUE(seen == bytes) << size;
        // Only the upper limit is required; a short block before the last one is allowed as long
        // as the joined bytes match.
        for (std::size_t n : lengths) EXPECT_LE(n, block);
    }
}

TEST(RecordFile, SeekPositionsToARecordNumber) {
    TestFolder folder;
    const std::size_t size = RecordFile::kBlockSize + 100;
    const std::string bytes = Pattern(size);
    WriteBytes("s.prt", bytes);
    RecordFile file = RecordFile::OpenRead("s.prt");
    // The order jumps between blocks: two records in the first, the last byte of the file, the
    // first byte of the second block, then back to record 3.
    for (std::int64_t record : {std::int64_t{0}, std::int64_t{5}, std::int64_t(size - 1),
                                std::int64_t{RecordFile::kBlockSize}, std::int64_t{3}}) {
        file.Seek(record);
        EXPECT_EQ(file.Position(), record);
        EXPECT_EQ(file.ReadByte(), static_cast<std::uint8_t>(bytes[record])) << record;
        EXPECT_EQ(file.Position(), record + 1);
    }
    // Inside the loaded block, backwards.
    file.Seek(10);
    // This read leaves the position at 11, so the next Seek has to go back 9 records.
    file.ReadByte();
    file.Seek(2);
    EXPECT_EQ(file.ReadByte(), static_cast<std::uint8_t>(bytes[2]));
    // Past the end: at the end, nothing to read.
    file.Seek(static_cast<std::int64_t>(size) + 10);
    EXPECT_TRUE(file.Eof());
    EXPECT_TRUE(file.ReadBlock().empty());
    // Seeking too far is accepted, but a negative record number is an error.
    EXPECT_EQ(RuntimeErrorOf([&] { file.Seek(-1); }), "Runtime error 100: disk read error: s.prt");
}

TEST(RecordFile, ReadFillsABufferFromThePosition) {
    TestFolder folder;
    WriteBytes("s.prt", "gaattcgg");
    RecordFile file = RecordFile::OpenRead("s.prt");
    file.Seek(2);
    std::uint8_t buffer[4] = {};
    // From record 2 of "gaattcgg" the first call fills all 4 bytes with "attc", the second finds
    // only "gg", and the third returns 0 instead of failing.
    EXPECT_EQ(file.Read(buffer), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "attc");
    EXPECT_EQ(file.Read(buffer), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 2), "gg");
    EXPECT_EQ(file.Read(buffer), 0u);
}

TEST(RecordFile, ClosedFileIsNotOpen) {
    TestFolder folder;
    WriteBytes("s.prt", "a");
    RecordFile file = RecordFile::OpenRead("s.prt");
    file.Close();
    // The name has to outlive Close, since the report still shows it.
    EXPECT_EQ(RuntimeErrorOf([&] { file.Size(); }), "Runtime error 103: file not open: s.prt");
}

}  // namespace
}  // namespace kq::dos
