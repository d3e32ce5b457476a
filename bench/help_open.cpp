// Opening a help file in the help window: the time from reading the file to
// the window drawn on the screen.
//
//   kq_bench_help_open FILE              time of one open (best of three)
//   kq_bench_help_open --make FILE BYTES KIND
//                                        writes a help file of one topic whose
//                                        text is BYTES bytes: KIND "word" is one
//                                        unbroken word, "words" words of seven
//                                        letters and a blank
//
// The file is read the way the help command reads it (a DOS stream, the help
// file object built on it), the 50 x 18 help window is put on the desktop of
// an 80 x 25 in-memory screen and drawn, and then End scrolls to the last
// row and draws again.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tv/backends/memory_backend.h"
#include "tv/help/dos_stream.h"
#include "tv/help/help_window.h"
#include "tv/views/program.h"

namespace {

int Make(const char* name, long long bytes, const std::string& kind) {
    std::FILE* out = std::fopen(name, "wb");
    if (out == nullptr) {
        std::perror(name);
        return 1;
    }
    std::string text = ".topic Contents 0\n";
    for (long long n = 0; n < bytes; ++n)
        text += kind == "words" && n % 8 == 7 ? ' ' : static_cast<char>('a' + n % 26);
    text += "\n";
    std::fwrite(text.data(), 1, text.size(), out);
    return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--make")
        return Make(argv[2], std::atoll(argv[3]), argv[4]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kq_bench_help_open FILE | --make FILE BYTES word|words\n");
        return 2;
    }
    tv::TMemoryBackend backend(80, 25);
    tv::TApplication app(backend);
    app.Init();
    app.FlushScreen();

    double best = 1e9;
    std::size_t rows = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        auto file = std::make_unique<tv::THelpFile>(
            std::make_unique<tv::TDosStream>(argv[1], tv::stOpenRead));
        if (!file->Error().empty()) {
            std::fprintf(stderr, "%s: %s\n", argv[1], file->Error().c_str());
            return 1;
        }
        auto* window = app.desktop->Insert(std::make_unique<tv::THelpWindow>(std::move(file), 0));
        app.FlushScreen();
        window->viewer->ScrollTo(0, window->viewer->limit.y);
        app.FlushScreen();
        const auto stop = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(stop - start).count());
        rows = window->viewer->Layout().rows.size();
        window->Close();
        tv::FlushDeletedViews();
    }
    std::printf("rows %zu  open %.1f ms\n", rows, best);
    return 0;
}
