#pragma once
// A full disk for one test: the process's file-size limit lowered to a few
// bytes, with SIGXFSZ ignored, so a write past the limit fails with EFBIG
// (as one to a full disk fails with ENOSPC) instead of ending the test
// program. Both are put back when the object goes.

#include <sys/resource.h>

#include <csignal>

namespace kq::testing {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*previous_)(int) = SIG_DFL;
};

}  // namespace kq::testing
