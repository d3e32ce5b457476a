// fasta2prt started with standard descriptors closed: the output file never
// takes one of them, so no report lands in the sequence.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace kq::tools {
namespace {

using kq::testing::ReadBytes;
using kq::testing::TestFolder;
using kq::testing::WriteBytes;

TEST(Fasta2prtDescriptors, ClosedStandardDescriptorsLeaveTheOutputClean) {
    const char* const closings[] = {"<&-", ">&-", "2>&-", "<&- 2>&-", "<&- >&- 2>&-"};
    for (const char* closing : closings) {
        TestFolder folder;
        // The N is reported on standard error, which must not be out.prt
        // (with 0 and 2 closed, the input would take 0 and the output 2).
        WriteBytes("in.fasta", ">x\nacgN\ntt\n");
        const std::string command = std::string(KQ_FASTA2PRT) + " in.fasta out.prt " + closing;
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << closing;
        EXPECT_EQ(ReadBytes("out.prt"), "acgntt") << closing;
    }
}

}  // namespace
}  // namespace kq::tools
