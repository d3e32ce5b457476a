// install: puts KQ on the machine from the distribution folder.

#include <cstdio>
#include <exception>

#include "dos/environment.h"
#include "dos/runtime_error.h"
#include "dos/standard_descriptors.h"
#include "installer/install_app.h"
#include "tv/backends/terminal_backend.h"

namespace {

int RunOnTerminal() {
    tv::TTerminalBackend backend;
    kq::installer::TInstallApp app(backend);
    app.Init();
    return kq::installer::RunInstaller(app);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Before anything else is opened: a closed standard descriptor would
        // otherwise be taken by the first file opened.
        kq::dos::EnsureStandardDescriptors();
        kq::dos::SetCommandLine(argc, argv);
        // The application and the terminal are gone, and the terminal is
        // normal again, before a runtime error is reported.
        return RunOnTerminal();
    } catch (const kq::dos::RuntimeError& error) {
        return kq::dos::ReportRuntimeError(error);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "install: %s\n", error.what());
        return 1;
    }
}
