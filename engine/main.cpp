// `program`, the analysis engine: one run, one analysis, one Enter.
#include "dos/console.h"
#include "dos/environment.h"
#include "dos/interruption.h"
#include "dos/runtime_error.h"
#include "dos/standard_descriptors.h"
#include "engine/engine_context.h"
#include "engine/startup.h"

int main(int argc, char** argv) {
    try {
        // Before anything else is opened: a closed standard descriptor would
        // otherwise be taken by the first file, the daily result file.
        kq::dos::EnsureStandardDescriptors();
    } catch (const kq::dos::RuntimeError& error) {
        return kq::dos::ReportRuntimeError(error);
    }
    kq::dos::CatchInterruptions();
    kq::dos::SetCommandLine(argc, argv);
    kq::engine::EngineContext context(kq::dos::Console::Instance());
    return kq::engine::RunEngineReported(context);
}
