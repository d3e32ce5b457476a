#pragma once
// The run of the engine: start-up, the dispatch on the mode argument and the
// end of the run.

namespace kq::engine {

class EngineContext;

// Start-up in order: "Loading KQ V6.01....." on a cleared screen, the
// installation paths, the mode argument (ParamStr(1)), both options files,
// the daily result file, the banner "DAdero V6.01" on a cleared screen;
// then the analysis whose mode equals the argument ("1", "2", "3"; anything
// else runs none), then every channel is closed. Failures throw
// kq::dos::RuntimeError.
void RunEngine(EngineContext& context);

// Runs `run` (RunEngine) and returns the run's exit code: 0 when it ends
// normally; when it throws, every line already written is pushed to its
// file or device first (FlushEverything), then a kq::dos::RuntimeError is
// reported and its number returned, an interruption gives "Interrupted" and
// 128 + the signal, and any other exception is reported as the runtime's
// error for it (std::bad_alloc: "Runtime error 203: heap overflow", 203).
int RunEngineReported(EngineContext& context, void (*run)(EngineContext&) = RunEngine);

}  // namespace kq::engine
