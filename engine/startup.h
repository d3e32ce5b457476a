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

}  // namespace kq::engine
