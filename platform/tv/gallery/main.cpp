// tvgallery: every view of the windowing library, on the terminal.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "dos/runtime_error.h"
#include "gallery/gallery_app.h"
#include "tv/backends/terminal_backend.h"
#include "tv/controls/text_layout.h"
#include "tv/dialogs/message_box.h"

namespace {

// The folder of the running program, with a trailing "/"; "" when unknown.
std::string ProgramFolder() {
    char path[4096];
    // readlink adds no terminating zero, so the string below is built from the returned count.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    std::string p(path, static_cast<std::size_t>(n));
    const std::size_t slash = p.rfind('/');
    // The slash stays, so a file name can be appended directly: "/opt/tv/tvgallery" gives
    // "/opt/tv/". An empty result leaves the help file's name relative to the current folder.
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

int RunGallery() {
    tv::TTerminalBackend backend;
    gallery::TGalleryApp app(backend, ProgramFolder() + "gallery.hlp");
    app.Init();
    tv::MessageBox(
        tv::Centred("Welcome to the gallery.") + "\n" + tv::Centred("F10 opens the menu."),
        tv::mfInformation | tv::mfOKButton);
    app.Run();
    return 0;
}

}  // namespace

int main() {
    // Unwinding destroys the application and then the backend before a handler below runs, so both
    // are gone by the time an error is reported.
    try {
        return RunGallery();
    } catch (const kq::dos::RuntimeError& error) {
        return kq::dos::ReportRuntimeError(error);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tvgallery: %s\n", error.what());
        return 1;
    }
}
