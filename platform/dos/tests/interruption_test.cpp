// Interrupting signals: a noted signal stops a read of records at its next
// block and ends a wait for typed input, also a wait already begun.

#include "dos/interruption.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "dos/console.h"
#include "dos/record_file.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace kq::dos {
namespace {

using testing::TestFolder;
using testing::WriteBytes;

// The handlers for the test's life; the dispositions are the defaults again
// afterwards.
class Interruptions : public ::testing::Test {
  protected:
    void SetUp() override { CatchInterruptions(); }
    void TearDown() override {
        ClearInterruptionForTesting();
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
    }
    TestFolder folder_;
};

// The signal number of the Interrupted that `call` throws, 0 when none.
template <class Call>
int SignalOf(Call&& call) {
    try {
        call();
    } catch (const Interrupted& interruption) {
        EXPECT_EQ(interruption.ExitCode(), 128 + interruption.Signal());
        return interruption.Signal();
    }
    return 0;
}

TEST_F(Interruptions, ARecordFileStopsAtItsNextBlock) {
    WriteBytes("seq.prt", std::string(RecordFile::kBlockSize + 10, 'a'));
    RecordFile file = RecordFile::OpenRead("seq.prt");
    EXPECT_EQ(file.ReadBlock().size(), RecordFile::kBlockSize);
    ::raise(SIGHUP);
    EXPECT_EQ(SignalOf([&] { file.ReadBlock(); }), SIGHUP);
    // The first signal is the one reported.
    ::raise(SIGINT);
    EXPECT_EQ(SignalOf([&] { file.ReadByte(); }), SIGHUP);
}

TEST_F(Interruptions, ASignalEndsAWaitForTypedInput) {
    int in[2];
    ASSERT_EQ(::pipe(in), 0);
    WriteBytes("out", "");
    // A signal from another thread while the line is awaited; should the
    // wait not end, a line end ends it after a while and the test fails.
    std::thread sender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::kill(::getpid(), SIGTERM);
        for (int i = 0; i < 1000 && InterruptingSignal() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        [[maybe_unused]] const ssize_t n = ::write(in[1], "\n", 1);
    });
    {
        std::FILE* out = std::fopen("out", "w");
        Console console(in[0], ::fileno(out));
        EXPECT_EQ(SignalOf([&] { console.ReadLine(); }), SIGTERM);
        ClearInterruptionForTesting();
        std::fclose(out);
    }
    sender.join();
    ::close(in[0]);
    ::close(in[1]);
}

}  // namespace
}  // namespace kq::dos
