/*
 * Joins the readings of successive blocks into numbered records and lets a caller walk them one by
 * one. RecordSequencer keeps the open record, its length and the line count from block to block,
 * so Place must see the blocks in text order. RecordReader loads one block at a time: NextRecord
 * moves to a record, and ReadSequence then yields its bytes stretch by stretch, loading further
 * blocks as needed.
 */
#include "sequence_input/record_reader.h"

#include "dos/runtime_error.h"

namespace kq::input {

RecordSequencer::RecordSequencer(std::string file, std::string stem)
    : file_(std::move(file)), stem_(std::move(stem)) {}

void RecordSequencer::Place(const BlockReading& reading, std::vector<PlacedPiece>& placed) {
    placed.clear();
    for (std::size_t i = 0; i < reading.pieces.size(); ++i) {
        const Piece& piece = reading.pieces[i];
        const std::size_t size = piece.end - piece.begin;
        PlacedPiece out;
        out.begin = piece.begin;
        out.end = piece.end;
        if (piece.startsRecord) {
            auto record = std::make_shared<Record>();
            record->id = std::string(FirstWord(piece.header));
            record->header = piece.header;
            record->hasHeader = true;
            record->number = ++records_;
            record->line = lines_ + piece.headerLine + 1;
            record->file = file_;
            current_ = std::move(record);
            length_ = 0;
            out.startsRecord = true;
        } else if (current_ == nullptr && size > 0) {
            // Sequence bytes before any header: a record of their own.
            auto record = std::make_shared<Record>();
            record->id = stem_;
            record->number = ++records_;
            record->line = 1;
            record->file = file_;
            current_ = std::move(record);
            length_ = 0;
            out.startsRecord = true;
        }
        if (reading.binary && reading.binaryPiece == i) {
            // The records before it are whole; the bad one has begun.
            if (out.startsRecord) {
                // Placed as an empty piece before the throw, so that placed shows the record has
                // begun.
                out.record = current_;
                out.end = out.begin;
                placed.push_back(std::move(out));
            }
            throw InputError(file_, current_ != nullptr ? current_->id : "",
                             lines_ + reading.binaryLine + 1,
                             "binary data (a NUL byte), not a sequence");
        }
        out.record = current_;
        // The piece's position within its record: after 100 bytes from earlier blocks, the next
        // piece has offset 100.
        out.offset = length_;
        length_ += size;
        if (out.record != nullptr)
            placed.push_back(std::move(out));
    }
    // Added only after the loop, because the line numbers in the pieces count from the block's
    // start.
    lines_ += reading.lineEnds;
}

// The stem comes from the name as given, since StemOf knows standard input by "-".
RecordReader::RecordReader(InputStream& input, std::size_t blockBytes)
    : cutter_(input, blockBytes), sequencer_(input.ShownName(), StemOf(input.Name())) {}

bool RecordReader::Fill() {
    if (ended_)
        return false;
    if (!cutter_.Next(block_, 0)) {
        ended_ = true;
        return false;
    }
    cutter_.Fill(block_);
    ReadBlock(block_, reading_);
    sequencer_.Place(reading_, placed_);
    next_ = 0;
    return true;
}

bool RecordReader::NextRecord() {
    for (;;) {
        while (next_ < placed_.size()) {
            // next_ stays on the starting piece so that ReadSequence can return its bytes;
            // comparing with record_ keeps a second call from giving the same record again.
            if (placed_[next_].startsRecord && placed_[next_].record != record_) {
                record_ = placed_[next_].record;
                return true;
            }
            ++next_;
        }
        if (!Fill())
            return false;
    }
}

// An empty span means the record is over, so empty pieces are skipped. A span points into block_
// and holds only until a later call loads the next block.
std::span<const std::uint8_t> RecordReader::ReadSequence() {
    for (;;) {
        while (next_ < placed_.size()) {
            PlacedPiece& piece = placed_[next_];
            if (piece.record != record_)
                return {};
            ++next_;
            if (piece.end > piece.begin)
                return {block_.bytes.data() + piece.begin, piece.end - piece.begin};
        }
        if (!Fill())
            return {};
    }
}

}  // namespace kq::input
