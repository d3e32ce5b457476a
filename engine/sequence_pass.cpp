/*
 * Checks a finished pass by its byte count alone, not by content.
 */
#include "engine/sequence_pass.h"

#include "dos/record_file.h"
#include "dos/runtime_error.h"

namespace kq::engine {

void EndSequencePass(const kq::dos::RecordFile& sequence, std::uint64_t bytesRead) {
    // Inequality catches both a short and an overlong read.
    if (bytesRead != static_cast<std::uint64_t>(sequence.Size()))
        kq::dos::Fail(kq::dos::kDiskReadError, sequence.Name());
}

}  // namespace kq::engine
