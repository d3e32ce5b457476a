#pragma once
// FASTA text (or a plain sequence file) cut into large blocks that can be
// read apart from each other, and the reading of one such block.
//
// The rule, byte by byte, is the one fasta2prt converts by:
// - a line that begins with ">" is a record's header: the record is named by
//   the first word of the text after ">"; a line that begins with ";" is a
//   comment; both are dropped from the sequence;
// - line ends (CR LF, LF or a lone CR), blanks, tabs, vertical tabs and form
//   feeds are dropped;
// - every other byte is a sequence byte, capital letters lowercased;
// - the sequence bytes before the first header, when there are any, make a
//   record without a header;
// - a NUL byte is binary data, not text: the block reports it.
//
// BlockCutter cuts the text so that a header or comment line is never split
// (one longer than kLongLine is cut, the rest of it skipped), so each block
// can be read on any thread by ReadBlock, which compacts the sequence bytes
// in place. Putting the blocks back together in order (record numbers,
// positions, line numbers) is the caller's (RecordReader does it for one
// thread).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sequence_input/input_stream.h"

namespace kq::input {

// Where a block starts in the text.
struct BlockStart {
    bool atLineStart = true;    // the block's first byte begins a line
    bool inDroppedLine = false; // it is inside a header or comment line cut as too long
};

struct TextBlock {
    // The text, from `headroom` bytes into `bytes`; the room before it lets
    // a caller put bytes carried from the previous block in front of the
    // sequence bytes.
    std::vector<std::uint8_t> bytes;
    std::size_t headroom = 0;
    std::size_t size = 0;      // text bytes after the headroom
    BlockStart start;
    std::uint64_t offset = 0;  // of the block's first byte in the text
    // The text is still in the file, at `offset`: BlockCutter::Fill reads it.
    bool unread = false;
};

class BlockCutter {
  public:
    static constexpr std::size_t kLongLine = 1 << 16;

    BlockCutter(InputStream& input, std::size_t blockBytes);

    // Fills `block` with the next piece of text (reusing its storage), with
    // `headroom` free bytes before it. False at the end of the text. For a
    // plain regular file only the cut is found here (from the last 64 KiB of
    // the block) and the block is left unread: Fill, on any thread, reads it
    // by position, so that the reading of a large file is shared too.
    bool Next(TextBlock& block, std::size_t headroom);
    // Reads the text of a block Next left unread (nothing for another).
    void Fill(TextBlock& block) const;
    // Input bytes on disk taken so far.
    std::uint64_t Consumed() const;

  private:
    bool NextByPosition(TextBlock& block, std::size_t headroom);

    InputStream& input_;
    std::size_t blockBytes_;
    std::vector<std::uint8_t> carry_;  // the start of a line carried over
    BlockStart next_;
    std::uint64_t offset_ = 0;
    bool ended_ = false;
};

// One stretch of a block's sequence: the continuation of the record of the
// previous block (the first piece, not starting a record), or a record
// that starts in this block.
struct Piece {
    bool startsRecord = false;
    bool hasHeader = false;        // false: sequence bytes before any header
    std::string header;            // the text after ">", CR dropped, cut to kMaxHeader
    std::uint64_t headerLine = 0;  // line ends before the header, within the block
    std::size_t begin = 0;         // sequence bytes [begin, end) of TextBlock::bytes
    std::size_t end = 0;
};

struct BlockReading {
    std::vector<Piece> pieces;       // the first one never starts a record with a header
    std::uint64_t lineEnds = 0;      // LF bytes in the block
    bool binary = false;             // a NUL byte was met
    std::uint64_t binaryLine = 0;    // line ends before it, within the block
    std::size_t binaryPiece = 0;     // the piece it is in
};

inline constexpr std::size_t kMaxHeader = 4096;

// Reads `block` in place: the sequence bytes are compacted towards the
// block's start and described by the pieces.
void ReadBlock(TextBlock& block, BlockReading& reading);

// The first word of a header: from its first byte that is not a blank
// (space, tab, vertical tab, form feed) to the next blank.
std::string_view FirstWord(std::string_view header);

}  // namespace kq::input
