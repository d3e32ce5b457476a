// Opening a large result file in a viewer window: the time from the call to
// the window drawn on the screen, and the memory that costs.
//
//   kq_bench_viewer_open FILE            time and memory of one open
//   kq_bench_viewer_open --make FILE BYTES LINE
//                                        writes a result file of BYTES bytes
//                                        in lines of LINE characters + CR LF
//
// The window is opened the way the result-file command opens it (the list
// of lines read from the file, a viewer window over the whole desktop of an
// 80 x 25 screen) on the in-memory back end, then drawn once. The best of
// five opens is printed, and the resident memory the open added (VmRSS after
// the first open less before it, and the peak VmHWM less the resident memory
// before) in KiB.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "shell/viewer/line_list.h"
#include "shell/viewer/open_text_viewer.h"
#include "tv/backends/memory_backend.h"
#include "tv/views/program.h"

namespace {

long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

int Make(const char* name, long long bytes, int lineLength) {
    std::FILE* out = std::fopen(name, "wb");
    if (out == nullptr) {
        std::perror(name);
        return 1;
    }
    std::string line;
    long long written = 0;
    for (long long n = 1; written < bytes; ++n) {
        line = "  " + std::to_string(n) + "  gaattc site of EcoRI at position " +
               std::to_string(n * 7);
        line.resize(static_cast<std::size_t>(lineLength), '.');
        line += "\r\n";
        if (written + static_cast<long long>(line.size()) > bytes)
            line.resize(static_cast<std::size_t>(bytes - written));
        std::fwrite(line.data(), 1, line.size(), out);
        written += static_cast<long long>(line.size());
    }
    return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--make")
        return Make(argv[2], std::atoll(argv[3]), std::atoi(argv[4]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: kq_bench_viewer_open FILE | --make FILE BYTES LINE\n");
        return 2;
    }
    const std::string path = argv[1];
    tv::TMemoryBackend backend(80, 25);
    tv::TApplication app(backend);
    app.Init();
    app.FlushScreen();

    const long rssBefore = StatusKiB("VmRSS");
    double best = 1e9;
    long rssAfter = 0;
    std::size_t lines = 0;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        auto list =
            std::make_unique<kq::shell::LineList>(kq::shell::ReadLinesOrNoAccess(path, path));
        lines = list->Count();
        tv::TWindow* window =
            kq::shell::OpenTextViewer(*app.desktop, app.desktop->GetExtent(),
                                      "Viewing result file " + path, 0, std::move(list));
        app.FlushScreen();
        const auto stop = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(stop - start).count());
        if (round == 0)
            rssAfter = StatusKiB("VmRSS");
        window->Close();
        tv::FlushDeletedViews();
    }
    const long peak = StatusKiB("VmHWM");
    std::printf("lines %zu  open %.1f ms  extra RSS %ld KiB  extra peak %ld KiB\n", lines, best,
                rssAfter - rssBefore, peak - rssBefore);
    return 0;
}
