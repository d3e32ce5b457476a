#pragma once
// Runs a job over the inputs of an invocation: each input in turn through
// the block pipeline, with the invocation's threads and progress line.

#include <cstddef>

#include "kq/command.h"
#include "kq/pipeline.h"

namespace kq::cli {

// `overlap`: the bytes each block carries from the one before (pipeline.h);
// `blockBytes`: the size of a block of text, 0 for the pipeline's default.
void RunInputs(const Invocation& call, PipelineJob& job, std::size_t overlap, std::size_t blockBytes = 0);

}  // namespace kq::cli
