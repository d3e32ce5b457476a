// kqmenu: the front end of KQ V6.01.

#include <cstdio>
#include <exception>

#include "dos/environment.h"
#include "dos/runtime_error.h"
#include "dos/standard_descriptors.h"
#include "shell/app/shell_app.h"
#include "tv/backends/terminal_backend.h"

namespace {

int RunShell() {
    // The scan runs before the screen is taken, so a missing updates folder
    // or "log.upd" is reported on the plain terminal.
    kq::shell::StartupInfo startup = kq::shell::RunStartupScan();
    tv::TTerminalBackend backend;
    kq::shell::TShellApp app(backend, std::move(startup));
    app.Init();
    kq::shell::ShowInstallInfo(app.Startup());
    app.Run();
    kq::shell::ShowClosingBox();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    kq::dos::SetCommandLine(argc, argv);
    try {
        // A closed standard descriptor would otherwise be taken by the first
        // file opened, and the screen or the runtime's report would go into it.
        kq::dos::EnsureStandardDescriptors();
        return RunShell();
    } catch (const kq::dos::RuntimeError& error) {
        // The application and its back end are gone: the terminal is back.
        return kq::dos::ReportRuntimeError(error);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kqmenu: %s\n", error.what());
        return 1;
    }
}
