#pragma once
// The records of one input, put together from its blocks in order.
//
// RecordSequencer gives each piece of each block (fasta_blocks.h) its record
// and its position in it; it is the only step that must see the blocks in
// order, and it is cheap (a few operations per piece), so blocks can be read
// on many threads and placed on one. RecordReader is the plain form for one
// thread: records one after another, each sequence in pieces.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sequence_input/fasta_blocks.h"
#include "sequence_input/input_stream.h"

namespace kq::input {

struct Record {
    std::string id;             // the first word of the header, or the file's stem
    std::string header;         // the whole text after ">" ("" without a header)
    bool hasHeader = false;
    std::uint64_t number = 0;   // 1 for the input's first record
    std::uint64_t line = 0;     // the line of its header (1 for a record without one)
    std::string file;           // the input's shown name
};

struct PlacedPiece {
    std::shared_ptr<const Record> record;  // null: bytes before any record (none)
    bool startsRecord = false;
    std::uint64_t offset = 0;              // of the piece's first byte in its record
    std::size_t begin = 0, end = 0;        // in the block's bytes
};

class RecordSequencer {
  public:
    // `file` is the shown name for records and messages, `stem` the id of a
    // record without a header.
    RecordSequencer(std::string file, std::string stem);

    // Places the pieces of the next block in order. Binary data throws
    // InputError naming the file, the record and the line, after placing
    // the pieces before it (and, empty, the start of its record).
    void Place(const BlockReading& reading, std::vector<PlacedPiece>& placed);

    // The record being read at the end of the blocks placed so far.
    const std::shared_ptr<const Record>& Current() const { return current_; }
    // Line ends placed so far.
    std::uint64_t Lines() const { return lines_; }

  private:
    std::string file_;
    std::string stem_;
    std::shared_ptr<const Record> current_;
    std::uint64_t length_ = 0;  // of the current record so far
    std::uint64_t records_ = 0;
    std::uint64_t lines_ = 0;
};

class RecordReader {
  public:
    explicit RecordReader(InputStream& input, std::size_t blockBytes = 1 << 20);

    // Moves to the next record; false when there is none. The sequence of
    // the record left is skipped.
    bool NextRecord();
    const Record& Current() const { return *record_; }
    // The next piece of the current record's sequence (lowercased, line
    // ends and blanks dropped); empty at the record's end. Valid until the
    // next call.
    std::span<const std::uint8_t> ReadSequence();

  private:
    bool Fill();

    BlockCutter cutter_;
    RecordSequencer sequencer_;
    TextBlock block_;
    BlockReading reading_;
    std::vector<PlacedPiece> placed_;
    std::size_t next_ = 0;  // the piece of placed_ to give next
    bool ended_ = false;
    std::shared_ptr<const Record> record_;
};

}  // namespace kq::input
