#include "engine/startup.h"

#include "dos/environment.h"
#include "dos/interruption.h"
#include "dos/runtime_error.h"
#include "engine/analyses.h"
#include "engine/engine_context.h"

namespace kq::engine {

void RunEngine(EngineContext& context) {
    // The printer device opens itself at its first line, so start-up only
    // clears the screen.
    context.Console().ClearScreen();
    context.Screen().WriteLine("Loading KQ V6.01.....");
    context.LocateInstallation();
    context.modeArgument = kq::dos::ParamStr(1);
    if (context.modeArgument.size() > 255)
        context.modeArgument.resize(255);
    context.ReadOptions();
    context.OpenDailyResultFile();
    context.Console().ClearScreen();
    context.Screen().WriteLine("DAdero V6.01");

    // Each test runs its analysis when the argument equals its mode.
    if (context.modeArgument == "1")
        RunProteinAnalysis(context);
    if (context.modeArgument == "2")
        RunAminoAcidsAnalysis(context);
    if (context.modeArgument == "3")
        RunSourceCheck(context);

    // The end of the run: what is still open is closed, checked.
    context.ClosePrintChannel();
    context.CloseDailyResultFile();
    context.Console().Flush();
}

int RunEngineReported(EngineContext& context, void (*run)(EngineContext&)) {
    try {
        run(context);
        return 0;
    } catch (const kq::dos::Interrupted& interruption) {
        // Every line produced before the signal reaches its channel.
        context.FlushEverything();
        return kq::dos::ReportInterruption(interruption);
    } catch (...) {
        // Likewise before a failure; an exception that is not a runtime
        // error (memory that ran out) is reported by its runtime number.
        context.FlushEverything();
        return kq::dos::ReportRuntimeError(kq::dos::RuntimeErrorOfCurrentException());
    }
}

}  // namespace kq::engine
