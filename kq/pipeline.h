#pragma once
// The ordered block pipeline every subcommand runs its inputs through.
//
// One thread reads the input in large blocks of text (256 KiB by default);
// N workers each read a block's records (sequence_input/fasta_blocks.h),
// take their place in order (record, position) and then run the job's Map
// on the sequence of each record in the block; the calling thread hands the
// results to the job's Reduce in input order, with BeginRecord and
// EndRecord around each record, and writes. Map runs in parallel and must
// not touch shared state; everything else of the job runs on the calling
// thread, in order, so the output is the same for any number of threads.
//
// Overlap: a job that looks at windows of the sequence (a site, a triplet)
// asks for `overlap` bytes; every block of a record but its first then
// begins with the last `overlap` bytes (fewer at a record's start) of the
// record's sequence before it, so a window that crosses two blocks is seen
// whole in the second. EndRecord gets the first and last `overlap` bytes of
// the record, for windows that cross the end and the start of a circular
// molecule.
//
// At most threads + 2 blocks are in hand at a time: memory stays flat
// whatever the size of a record.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "sequence_input/input_stream.h"
#include "sequence_input/record_reader.h"

namespace kq::cli {

class Progress;

struct Block {
    const input::Record& record;
    // The offset (0-based) in the record of bytes[0].
    std::uint64_t start;
    // The bytes carried from before (at most `overlap`), then the block's own.
    std::span<const std::uint8_t> bytes;
    std::size_t carried;
    // The block holds the whole record: it begins there and the next record
    // begins in the same block. (False does not say the record goes on.)
    bool whole = false;

    std::span<const std::uint8_t> Own() const { return bytes.subspan(carried); }
    std::uint64_t OwnStart() const { return start + carried; }
};

struct RecordEnd {
    std::uint64_t length = 0;
    std::span<const std::uint8_t> head;  // the first min(overlap, length) bytes
    std::span<const std::uint8_t> tail;  // the last min(overlap, length) bytes
};

// What Map found in one block, handed to Reduce.
class BlockResult {
  public:
    virtual ~BlockResult() = default;
};

class PipelineJob {
  public:
    virtual ~PipelineJob() = default;
    // On a worker: the analysis of one block of one record (never an empty
    // block). May return null.
    virtual std::unique_ptr<BlockResult> Map(const Block& block) const = 0;
    // On the calling thread, in input order.
    virtual void BeginRecord(const input::Record&) {}
    virtual void Reduce(const Block&, BlockResult*) {}
    virtual void EndRecord(const input::Record&, const RecordEnd&) {}
};

struct PipelineOptions {
    unsigned threads = 1;
    std::size_t overlap = 0;
    std::size_t blockBytes = 1024 * 1024;
    Progress* progress = nullptr;  // told of each block written
};

// Runs `job` over every record of `input`. Errors (InputError, and
// whatever the job throws) reach the caller after the results of every
// block before the failing one have been reduced.
void RunPipeline(input::InputStream& input, PipelineJob& job, const PipelineOptions& options);

}  // namespace kq::cli
