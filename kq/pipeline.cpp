/*
 * Runs a job over one input, on the calling thread alone or with a reader and workers beside it.
 * Either way a Chunk goes through the same steps: cut, filled and read, placed, mapped, written.
 * Sequencing and Writing keep state that runs on from block to block, so both must meet the blocks
 * in input order; mapping needs no order. With threads, Exchange passes the chunks along: its turn
 * counter orders the placing, and TakeDone orders the writing. The error of a bad record is thrown
 * after the pieces placed before it have been written.
 */
#include "kq/pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "kq/progress.h"

namespace kq::cli {

namespace {

using input::BlockCutter;
using input::BlockReading;
using input::PlacedPiece;
using input::RecordSequencer;
using input::TextBlock;

// One block in hand, from its reading to its writing.
struct Chunk {
    // Counts from 0. The threaded run orders placing and writing by it; the run on one thread
    // leaves it at 0.
    std::uint64_t index = 0;
    TextBlock text;
    BlockReading reading;
    std::vector<PlacedPiece> placed;
    std::vector<std::size_t> carried;  // per placed piece
    // Parallel to placed; an entry is null for an empty piece or where Map returned null.
    std::vector<std::unique_ptr<BlockResult>> results;
    std::uint64_t consumed = 0;  // input bytes on disk read up to this block
    // Travels with the block so that the writer throws it in the block's own place, after the
    // earlier blocks are written.
    std::exception_ptr error;
};

// The step that must see the blocks in order: records and positions, and
// the bytes each block carries from the record before it.
class Sequencing {
  public:
    Sequencing(const input::InputStream& in, std::size_t overlap)
        : sequencer_(in.ShownName(), input::StemOf(in.Name())), overlap_(overlap) {}

    // Places the block's pieces; on bad input, the pieces before the bad
    // one are placed (and can be written) before the error is thrown.
    void Place(Chunk& chunk) {
        // The error waits until Carry has run, because the pieces before the bad one are still
        // mapped and written and need their carried bytes.
        std::exception_ptr error;
        try {
            sequencer_.Place(chunk.reading, chunk.placed);
        } catch (const input::InputError&) {
            error = std::current_exception();
        }
        // Map and Write look up carried for a piece even without overlap, and the chunk is used
        // again, so it is sized and zeroed here for this block.
        chunk.carried.assign(chunk.placed.size(), 0);
        if (overlap_ > 0)
            Carry(chunk);
        if (error != nullptr)
            std::rethrow_exception(error);
    }

  private:
    // Copies the record's last bytes in front of a piece that continues it, then brings tail_ up
    // to date for the next block. tail_ is a copy, so the block it came from may already have been
    // reused.
    void Carry(Chunk& chunk) {
        std::uint8_t* const bytes = chunk.text.bytes.data();
        for (std::size_t i = 0; i < chunk.placed.size(); ++i) {
            const PlacedPiece& piece = chunk.placed[i];
            if (!piece.startsRecord && piece.record == tailRecord_ && !tail_.empty()) {
                // Only the first piece of a block continues a record, and
                // it begins right after the block's headroom.
                std::copy(tail_.begin(), tail_.end(), bytes + piece.begin - tail_.size());
                // Less than overlap_ near a record's start: with an overlap of 4 and 3 bytes seen
                // so far, 3 are carried.
                chunk.carried[i] = tail_.size();
            }
            if (piece.startsRecord) {
                tail_.clear();
                tailRecord_ = piece.record;
            }
            const std::size_t size = piece.end - piece.begin;
            if (size >= overlap_) {
                tail_.assign(bytes + piece.end - overlap_, bytes + piece.end);
            } else {
                // A short piece adds to the old tail: with an overlap of 4, ACGT followed by GG
                // becomes ACGTGG and is cut to GTGG.
                tail_.insert(tail_.end(), bytes + piece.begin, bytes + piece.end);
                if (tail_.size() > overlap_)
                    tail_.erase(tail_.begin(), tail_.end() - static_cast<std::ptrdiff_t>(overlap_));
            }
        }
    }

    RecordSequencer sequencer_;
    std::size_t overlap_;
    std::vector<std::uint8_t> tail_;
    // The record tail_ was taken from. It is compared by pointer, and held so that its address
    // cannot pass to another record meanwhile.
    std::shared_ptr<const input::Record> tailRecord_;
};

// Makes one result entry per placed piece. Workers run this at the same time on different chunks,
// so it writes to its own chunk alone and sees the job as const.
void MapChunk(const PipelineJob& job, Chunk& chunk) {
    chunk.results.clear();
    chunk.results.resize(chunk.placed.size());
    for (std::size_t i = 0; i < chunk.placed.size(); ++i) {
        const PlacedPiece& piece = chunk.placed[i];
        // An empty piece stays in placed, because the writer still has to begin and end its
        // record.
        if (piece.end == piece.begin)
            continue;
        const std::size_t carried = chunk.carried[i];
        const bool whole = piece.startsRecord && i + 1 < chunk.placed.size() && chunk.placed[i + 1].startsRecord;
        // start and bytes both step back over the carried bytes: a piece at offset 1000 with 4
        // carried gives a start of 996 and an OwnStart of 1000.
        const Block block{*piece.record, piece.offset - carried,
                          {chunk.text.bytes.data() + piece.begin - carried, piece.end - piece.begin + carried},
                          carried, whole};
        chunk.results[i] = job.Map(block);
    }
}

// The calling thread's side: records begun and ended, results in order.
class Writing {
  public:
    Writing(PipelineJob& job, std::size_t overlap, std::uint64_t total, Progress* progress)
        : job_(job), overlap_(overlap), total_(total), progress_(progress) {}

    // Reduces the pieces in order. A record is ended when the next one starts, since a piece does
    // not say that it is its record's last.
    void Write(Chunk& chunk) {
        for (std::size_t i = 0; i < chunk.placed.size(); ++i) {
            const PlacedPiece& piece = chunk.placed[i];
            if (piece.startsRecord) {
                End();
                record_ = piece.record;
                length_ = 0;
                head_.clear();
                tail_.clear();
                job_.BeginRecord(*record_);
            }
            if (piece.end == piece.begin)
                continue;
            const std::size_t carried = chunk.carried[i];
            const std::uint8_t* own = chunk.text.bytes.data() + piece.begin;
            const std::size_t size = piece.end - piece.begin;
            const bool whole = piece.startsRecord && i + 1 < chunk.placed.size() && chunk.placed[i + 1].startsRecord;
            // Built as in MapChunk, so that Reduce gets the same view of the piece as Map had.
            const Block block{*piece.record, piece.offset - carried, {own - carried, size + carried}, carried, whole};
            job_.Reduce(block, chunk.results[i].get());
            // Own bytes only: the carried ones were counted with an earlier piece.
            length_ += size;
            if (overlap_ > 0) {
                // Fills head_ up to overlap_ and no further: with an overlap of 4 and 3 bytes
                // held, a piece of 10 adds min(10, 1) = 1.
                if (head_.size() < overlap_)
                    head_.insert(head_.end(), own, own + std::min(size, overlap_ - head_.size()));
                if (size >= overlap_) {
                    tail_.assign(own + size - overlap_, own + size);
                } else {
                    tail_.insert(tail_.end(), own, own + size);
                    if (tail_.size() > overlap_)
                        tail_.erase(tail_.begin(), tail_.end() - static_cast<std::ptrdiff_t>(overlap_));
                }
            }
        }
        chunk.results.clear();
        if (progress_ != nullptr)
            progress_->Update(chunk.consumed, total_, record_ != nullptr ? record_->id : std::string());
    }

    // Ends the open record, if there is one; so it does no harm before the first record or on an
    // input without records.
    void End() {
        if (record_ == nullptr)
            return;
        // head_ and tail_ are passed as views, good only during the call: the next record clears
        // them.
        job_.EndRecord(*record_, RecordEnd{length_, head_, tail_});
        record_ = nullptr;
    }

  private:
    PipelineJob& job_;
    std::size_t overlap_;
    std::uint64_t total_;
    Progress* progress_;
    // Shared ownership keeps the record alive after its chunk has gone back to the reader.
    std::shared_ptr<const input::Record> record_;
    std::uint64_t length_ = 0;
    std::vector<std::uint8_t> head_;
    // Kept apart from the tail_ of Sequencing, which with threads may already be some blocks
    // ahead.
    std::vector<std::uint8_t> tail_;
};

void RunOneThread(input::InputStream& in, PipelineJob& job, const PipelineOptions& options) {
    BlockCutter cutter(in, options.blockBytes);
    Sequencing sequencing(in, options.overlap);
    Writing writing(job, options.overlap, in.Size(), options.progress);
    Chunk chunk;
    while (cutter.Next(chunk.text, options.overlap)) {
        chunk.consumed = cutter.Consumed();
        cutter.Fill(chunk.text);
        input::ReadBlock(chunk.text, chunk.reading);
        std::exception_ptr error;
        try {
            sequencing.Place(chunk);
        } catch (const input::InputError&) {
            // Held back until the pieces before the bad one are mapped and written. writing.End()
            // is then not reached, so the record left open gets no EndRecord.
            error = std::current_exception();
        }
        MapChunk(job, chunk);
        writing.Write(chunk);
        if (error != nullptr)
            std::rethrow_exception(error);
    }
    writing.End();
}

// The threads' meeting point: free blocks for the reader, blocks to read
// for the workers, the turn of placing, blocks done for the writer. Each
// party waits on its own condition, so an event wakes only those it
// concerns.
class Exchange {
  public:
    explicit Exchange(std::size_t inHand) {
        for (std::size_t i = 0; i < inHand; ++i) free_.push_back(std::make_unique<Chunk>());
    }

    // Reader: a free chunk, or null once stopped.
    std::unique_ptr<Chunk> TakeFree() {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return stopped_ || !free_.empty(); });
        if (stopped_)
            return nullptr;
        auto chunk = std::move(free_.front());
        free_.pop_front();
        return chunk;
    }
    void GiveFree(std::unique_ptr<Chunk> chunk) {
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(chunk));
        freed_.notify_one();
    }
    // Reader: a block to read.
    void GiveRead(std::unique_ptr<Chunk> chunk) {
        std::lock_guard lock(mutex_);
        toRead_.push_back(std::move(chunk));
        toReadChanged_.notify_one();
    }
    // Reader: the end of the input after `blocks` blocks (with its error, if any).
    void EndInput(std::uint64_t blocks, std::exception_ptr error) {
        std::lock_guard lock(mutex_);
        inputEnded_ = true;
        blocks_ = blocks;
        inputError_ = std::move(error);
        // All are woken: each worker must see the end, and the writer may be waiting for a block
        // that will not come.
        toReadChanged_.notify_all();
        doneChanged_.notify_all();
    }
    // Worker: the next block to read, or null at the end.
    std::unique_ptr<Chunk> TakeRead() {
        std::unique_lock lock(mutex_);
        toReadChanged_.wait(lock, [&] { return stopped_ || inputEnded_ || !toRead_.empty(); });
        // The end of the input alone does not stop a worker: blocks still queued are handed out
        // first.
        if (stopped_ || toRead_.empty())
            return nullptr;
        auto chunk = std::move(toRead_.front());
        toRead_.pop_front();
        return chunk;
    }
    // Worker: waits for block `index`'s turn to be placed; false once stopped.
    bool WaitTurn(std::uint64_t index) {
        std::unique_lock lock(mutex_);
        // placed_ counts the blocks placed, so it is also the index of the next: after blocks 0
        // and 1 it is 2, and block 2 may go.
        turnChanged_.wait(lock, [&] { return stopped_ || placed_ == index; });
        return !stopped_;
    }
    void TurnDone() {
        std::lock_guard lock(mutex_);
        ++placed_;
        // Just one waiting worker holds the next index, and a single wake could reach another one,
        // so all are woken to look.
        turnChanged_.notify_all();
    }
    void GiveDone(std::unique_ptr<Chunk> chunk) {
        std::lock_guard lock(mutex_);
        // Read before the move empties chunk. A block the writer has not asked for wakes nobody
        // and lies in done_ until a later scan finds it.
        const bool awaited = chunk->index == awaited_;
        done_.push_back(std::move(chunk));
        if (awaited)
            doneChanged_.notify_one();
    }
    // Writer: block `index` once done; null at the end of the input (then
    // InputFailure() tells whether reading failed).
    std::unique_ptr<Chunk> TakeDone(std::uint64_t index) {
        std::unique_lock lock(mutex_);
        // Set under the same lock as the scan, so a block that comes in after the scan finds its
        // index here and wakes the writer.
        awaited_ = index;
        for (;;) {
            for (auto it = done_.begin(); it != done_.end(); ++it) {
                if ((*it)->index == index) {
                    auto chunk = std::move(*it);
                    done_.erase(it);
                    return chunk;
                }
            }
            // After 3 blocks, 0 to 2 are delivered and 3 gives null. Blocks handed over before the
            // input failed still come out first.
            if (inputEnded_ && index >= blocks_)
                return nullptr;
            doneChanged_.wait(lock);
        }
    }
    std::exception_ptr InputFailure() {
        std::lock_guard lock(mutex_);
        return inputError_;
    }
    void Stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        freed_.notify_all();
        toReadChanged_.notify_all();
        turnChanged_.notify_all();
        doneChanged_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable freed_;
    std::condition_variable toReadChanged_;
    std::condition_variable turnChanged_;
    std::condition_variable doneChanged_;
    std::deque<std::unique_ptr<Chunk>> free_;
    std::deque<std::unique_ptr<Chunk>> toRead_;
    std::vector<std::unique_ptr<Chunk>> done_;
    std::uint64_t placed_ = 0;
    std::uint64_t awaited_ = 0;
    bool inputEnded_ = false;
    std::uint64_t blocks_ = 0;
    std::exception_ptr inputError_;
    bool stopped_ = false;
};

void RunThreads(input::InputStream& in, PipelineJob& job, const PipelineOptions& options) {
    // With 4 threads there are 6 chunks, and no more are made: a reader that finds none free
    // waits, which bounds the memory.
    Exchange exchange(options.threads + 2);
    Sequencing sequencing(in, options.overlap);
    bool sequencingFailed = false;  // guarded by the turn order
    BlockCutter cutter(in, options.blockBytes);

    std::thread reader([&] {
        std::uint64_t index = 0;
        std::exception_ptr error;
        try {
            for (;;) {
                auto chunk = exchange.TakeFree();
                if (chunk == nullptr)
                    break;
                if (!cutter.Next(chunk->text, options.overlap)) {
                    exchange.GiveFree(std::move(chunk));
                    break;
                }
                chunk->index = index++;
                chunk->consumed = cutter.Consumed();
                chunk->error = nullptr;
                exchange.GiveRead(std::move(chunk));
            }
        } catch (...) {
            // An exception that left the thread would end the process, so it goes to the writer
            // through EndInput.
            error = std::current_exception();
        }
        exchange.EndInput(index, error);
    });

    std::vector<std::thread> workers;
    for (unsigned w = 0; w < options.threads; ++w) {
        workers.emplace_back([&] {
            for (;;) {
                auto chunk = exchange.TakeRead();
                if (chunk == nullptr)
                    return;
                try {
                    cutter.Fill(chunk->text);
                    input::ReadBlock(chunk->text, chunk->reading);
                } catch (...) {
                    // The failed block still takes its turn; otherwise the blocks after it would
                    // wait for theirs until the run is stopped.
                    chunk->error = std::current_exception();
                }
                if (!exchange.WaitTurn(chunk->index))
                    return;
                if (chunk->error != nullptr || sequencingFailed) {
                    // From here on no block is placed, because the records and positions would no
                    // longer follow on from the block before.
                    sequencingFailed = true;
                    chunk->placed.clear();
                } else {
                    try {
                        sequencing.Place(*chunk);
                    } catch (...) {
                        // The pieces before the bad one stay placed.
                        chunk->error = std::current_exception();
                        sequencingFailed = true;
                    }
                }
                // The turn passes on before Map runs, so that several blocks can be mapped at
                // once.
                exchange.TurnDone();
                try {
                    MapChunk(job, *chunk);
                } catch (...) {
                    chunk->error = std::current_exception();
                    // results may be filled only in part, so the pieces are dropped too and Write
                    // reduces nothing of this block.
                    chunk->placed.clear();
                }
                exchange.GiveDone(std::move(chunk));
            }
        });
    }

    std::exception_ptr failure;
    try {
        Writing writing(job, options.overlap, in.Size(), options.progress);
        for (std::uint64_t index = 0;; ++index) {
            auto chunk = exchange.TakeDone(index);
            if (chunk == nullptr) {
                if (auto error = exchange.InputFailure())
                    std::rethrow_exception(error);
                break;
            }
            // Written before its error is looked at, since the block may hold good pieces from
            // before the bad one.
            writing.Write(*chunk);
            if (chunk->error != nullptr)
                std::rethrow_exception(chunk->error);
            exchange.GiveFree(std::move(chunk));
        }
        writing.End();
    } catch (...) {
        // Kept until the threads are joined: destroying a std::thread that is still joinable calls
        // std::terminate.
        failure = std::current_exception();
    }
    // The threads use this function's locals by reference, so they must be gone before it returns.
    // Stop wakes those that wait, and without it the joins could hang after a failure.
    exchange.Stop();
    reader.join();
    for (auto& worker : workers) worker.join();
    if (failure != nullptr)
        std::rethrow_exception(failure);
}

}  // namespace

void RunPipeline(input::InputStream& input, PipelineJob& job, const PipelineOptions& options) {
    if (options.threads <= 1) {
        RunOneThread(input, job, options);
    } else {
        RunThreads(input, job, options);
    }
}

}  // namespace kq::cli
