// Placeholders for the amino acids analysis and the source check, so that
// the engine links while they are written. Weak, so the real definitions
// win; delete this file when they land.
#include "engine/analyses.h"
#include "engine/engine_context.h"

namespace kq::engine {

[[gnu::weak]] void RunAminoAcidsAnalysis(EngineContext& context) {
    context.WaitForEnter(kReturnPrompt);
}

[[gnu::weak]] void RunSourceCheck(EngineContext& context) {
    context.WaitForEnter(kReturnPrompt);
}

}  // namespace kq::engine
