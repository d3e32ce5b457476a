#include "engine/analyses.h"
#include "engine/engine_context.h"

namespace kq::engine {

void RunProteinAnalysis(EngineContext& context) {
    context.WaitForEnter(kProcessedPrompt);
}

}  // namespace kq::engine
