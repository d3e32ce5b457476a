// -o naming something that is not a plain file: devices, FIFOs and links are
// written in place and stay what they are; a failed run leaves no file.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "kq/tests/kq_process.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace kq::cli {
namespace {

using testing::RunKq;

constexpr char kFasta[] = ">one\nACGTGAATTC\n";
constexpr char kTable[] =
    "record\tlength\ta\tc\tg\tt\tother\tgc\tmass_single\tmass_double\n"
    "one\t10\t3\t2\t2\t3\t0\t40.00\t3237\t6474\n";  // 3399 - 9 * 18, 6798 - 9 * 36

struct DeviceCase {
    const char* device;
    int exitCode;
    const char* error;  // what standard error holds; "" when empty
};

TEST(KqOutputInPlace, DevicesStayDevices) {
    const DeviceCase cases[] = {
        {"/dev/null", 0, ""},
        {"/dev/full", 1, "kq composition: /dev/full: write failed: No space left on device\n"},
    };
    kq::testing::TestFolder folder;
    kq::testing::WriteBytes("one.fa", kFasta);
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.device);
        struct stat before {};
        ASSERT_EQ(::stat(c.device, &before), 0);
        const auto run = RunKq({"composition", "--format", "tsv", "-o", c.device, "one.fa"});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.error);
        struct stat after {};
        ASSERT_EQ(::lstat(c.device, &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
}

TEST(KqOutputInPlace, FifoGetsTheOutput) {
    kq::testing::TestFolder folder;
    kq::testing::WriteBytes("one.fa", kFasta);
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    // Both ends held open here, so kq's open never blocks and the reading
    // below ends once kq and this test have closed their write ends.
    const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
    const int writer = ::open("pipe", O_WRONLY);
    ASSERT_GE(reader, 0);
    ASSERT_GE(writer, 0);
    const auto run = RunKq({"composition", "--format", "tsv", "-o", "pipe", "one.fa"});
    ::close(writer);
    ::fcntl(reader, F_SETFL, 0);
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<std::size_t>(n));
    ::close(reader);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(got, kTable);
    EXPECT_EQ(std::filesystem::symlink_status("pipe").type(), std::filesystem::file_type::fifo);
}

TEST(KqOutputInPlace, LinkStaysALinkToItsFile) {
    kq::testing::TestFolder folder;
    kq::testing::WriteBytes("one.fa", kFasta);
    kq::testing::WriteBytes("target.tsv", "old");
    std::filesystem::create_symlink("target.tsv", "link.tsv");
    const auto run = RunKq({"composition", "--format", "tsv", "-o", "link.tsv", "one.fa"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink("link.tsv"));
    EXPECT_EQ(kq::testing::ReadBytes("target.tsv"), kTable);
}

TEST(KqOutputInPlace, FailedRunLeavesNoFile) {
    kq::testing::TestFolder folder;
    const auto run = RunKq({"composition", "-o", "out.tsv", "missing.fa"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "kq composition: missing.fa: file not found\n");
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.starts_with("process-")) << name;  // RunKq's own files
    }
}

}  // namespace
}  // namespace kq::cli
