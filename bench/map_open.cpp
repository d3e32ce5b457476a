// Opening the restriction map window: the time from the call to the map
// drawn on the screen, and the memory that costs.
//
//   kq_bench_map_open FILE ENZYME...
//
// The window is opened the way kqmenu's "Restriction map" opens it (the
// sequence file read block by block for the enzymes' cuts, the map laid out
// at the inside width of a window over the whole desktop of an 80 x 25
// screen, on the in-memory back end), drawn once, and then laid out again
// for a 132-column screen (a resize). The best of three opens and of three
// resizes is printed, with the resident memory the first open added (VmRSS
// after less before) and the peak (VmHWM less VmRSS before), in KiB, and the
// number of cuts.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "restriction/enzyme_table.h"
#include "shell/map/restriction_map.h"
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

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kq_bench_map_open FILE ENZYME...\n");
        return 2;
    }
    std::vector<kq::restriction::Enzyme> enzymes;
    for (int i = 2; i < argc; ++i) {
        const kq::restriction::Enzyme* enzyme = kq::restriction::FindEnzyme(argv[i]);
        if (enzyme == nullptr) {
            std::fprintf(stderr, "unknown enzyme %s\n", argv[i]);
            return 2;
        }
        enzymes.push_back(*enzyme);
    }
    const long rssBefore = StatusKiB("VmRSS");
    double bestOpen = 1e9, bestResize = 1e9;
    long rssAfter = 0;
    std::string cuts;
    for (int run = 0; run < 3; ++run) {
        tv::TMemoryBackend backend(80, 25);
        tv::TApplication app(backend);
        app.Init();
        const auto start = std::chrono::steady_clock::now();
        auto map = std::make_unique<kq::shell::SequenceMap>(argv[1], enzymes, false);
        auto* window = app.desktop->Insert(std::make_unique<kq::shell::TRestrictionMapWindow>(
            app.desktop->GetExtent(), std::move(map)));
        app.FlushScreen();
        bestOpen = std::min(bestOpen, Seconds(start));
        if (run == 0) {
            rssAfter = StatusKiB("VmRSS");
            cuts = window->Viewer()->Rows().front().text;
        }
        const auto resize = std::chrono::steady_clock::now();
        backend.PushResize(132, 43);
        tv::TEvent event;
        app.GetEvent(event);  // the resize, taken as the program's loop takes it
        if (event.what != tv::evNothing)
            app.HandleEvent(event);
        app.FlushScreen();
        bestResize = std::min(bestResize, Seconds(resize));
    }
    std::printf("open %.1f ms, resize %.1f ms, extra RSS %ld KiB, extra peak %ld KiB; %s\n",
                bestOpen * 1000, bestResize * 1000, rssAfter - rssBefore,
                StatusKiB("VmHWM") - rssBefore, cuts.c_str());
    return 0;
}
