/*
 * Opens the inputs of an invocation one by one and runs each through the pipeline with the same
 * job, options and progress line.
 */
#include "kq/run_inputs.h"

#include "kq/progress.h"
#include "sequence_input/input_stream.h"

namespace kq::cli {

void RunInputs(const Invocation& call, PipelineJob& job, std::size_t overlap, std::size_t blockBytes) {
    Progress progress(!call.Quiet());
    PipelineOptions options;
    options.threads = call.Threads();
    options.overlap = overlap;
    options.progress = &progress;
    if (blockBytes != 0)
        options.blockBytes = blockBytes;
    for (const auto& name : call.Inputs()) {
        input::InputStream in(name);
        progress.StartInput(in.ShownName());
        RunPipeline(in, job, options);
    }
    // When an input throws, the destructor of progress wipes the line instead.
    progress.Finish();
}

}  // namespace kq::cli
