#pragma once
// Runs a job over the inputs of an invocation: each input in turn through
// the block pipeline, with the invocation's threads and progress line.

#include <cstddef>

#include "kq/command.h"
#include "kq/pipeline.h"

namespace kq::cli {

// `overlap`: the bytes each block carries from the one before (pipeline.h).
void RunInputs(const Invocation& call, PipelineJob& job, std::size_t overlap);

}  // namespace kq::cli
