// Times the installer's steps on a distribution folder: the progress
// window on an in-memory screen, the tree created, every file copied and
// the start-up file line appended, as `install` does once "Install>>>" is
// pressed (the keyboard and the terminal left out).
//
//   kq_bench_install DISTRIBUTION [RUNS]
//
// Each run installs into a fresh temporary folder with its own system
// drive; prints the best and the worst run and what one run copied.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/folders.h"
#include "installer/install_app.h"
#include "installer/install_steps.h"
#include "tv/backends/memory_backend.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kq_bench_install DISTRIBUTION [RUNS]\n");
        return 2;
    }
    const std::string dist = fs::absolute(argv[1]).string();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<double> seconds;
    std::uintmax_t files = 0;
    std::uintmax_t bytes = 0;
    for (int run = 0; run < runs; ++run) {
        std::string scratch = (fs::temp_directory_path() / "kq_bench_install_XXXXXX").string();
        if (::mkdtemp(scratch.data()) == nullptr)
            return 1;
        ::setenv("KQ_SYSTEM_DRIVE", (scratch + "/c").c_str(), 1);
        tv::TMemoryBackend backend(80, 25);
        kq::installer::TInstallApp app(backend);
        app.Init();
        backend.PushText("x");         // the key the last status asks for
        backend.PushKey(tv::kbEnter);  // the restart box
        const auto t0 = std::chrono::steady_clock::now();
        kq::installer::RunInstallation(app, {dist, scratch + "/bio"});
        const auto t1 = std::chrono::steady_clock::now();
        seconds.push_back(std::chrono::duration<double>(t1 - t0).count());
        if (run == 0) {
            for (const auto& e : fs::recursive_directory_iterator(scratch + "/bio"))
                if (e.is_regular_file()) {
                    ++files;
                    bytes += e.file_size();
                }
        }
        fs::remove_all(scratch);
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%ju files, %ju bytes: best %.4f s, worst %.4f s of %d runs\n", files, bytes,
                seconds.front(), seconds.back(), runs);
    return 0;
}
