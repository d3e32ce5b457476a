// `program`, the analysis engine: one run, one analysis, one Enter.
#include "dos/console.h"
#include "dos/environment.h"
#include "dos/runtime_error.h"
#include "engine/engine_context.h"
#include "engine/startup.h"

int main(int argc, char** argv) {
    kq::dos::SetCommandLine(argc, argv);
    kq::engine::EngineContext context(kq::dos::Console::Instance());
    try {
        kq::engine::RunEngine(context);
        return 0;
    } catch (const kq::dos::RuntimeError& error) {
        // Every line written before the failure still reaches its file.
        context.FlushEverything();
        return kq::dos::ReportRuntimeError(error);
    }
}
