#pragma once
// FASTA text into a sequence file: the streaming kernel of fasta2prt.
//
// The rule, byte by byte:
// - a line that begins with ">" (a record's header) or ";" (a comment) is
//   dropped whole; Feed stops at the end of each header line, so that the
//   caller can give every record its own file;
// - line ends (CR LF, LF or a lone CR), blanks, tabs, vertical tabs and form
//   feeds are dropped;
// - every other byte is kept, capital letters lowercased;
// - a kept byte that is not a, c, g or t (an ambiguity code such as n or r,
//   u, a digit, "-", "*", ...) is kept all the same, so that the source
//   check finds it, and is reported with its position in the sequence (1 for
//   the first byte); a run of one byte at consecutive positions is reported
//   once, as its first and last position.
//
// Blocks of any size may be fed; the result does not depend on where the
// input is cut. Positions count from the start of the input, or of the
// record after StartRecord.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kq::tools {

struct ForeignRun {
    std::int64_t first = 0;  // position of the first byte of the run
    std::int64_t last = 0;   // position of its last byte
    std::uint8_t byte = 0;   // the byte as written (lowercased)

    friend bool operator==(const ForeignRun&, const ForeignRun&) = default;
};

class FastaConverter {
  public:
    using Reporter = std::function<void(const ForeignRun&)>;

    explicit FastaConverter(Reporter reporter) : reporter_(std::move(reporter)) {}

    // Converts `block` from its start, appending the sequence bytes it gives
    // to `out`, up to the end of the block or just past the line end of a
    // header line, whichever comes first. Returns how many bytes it took;
    // when fewer than the block's, HeaderEnded() is true.
    std::size_t Feed(std::span<const std::uint8_t> block, std::string& out);
    // Reports the run still open at the end of the input; a header line
    // without a line end at the end of the input ends there.
    void Finish();

    // A header line has ended since the last StartRecord: Header() holds
    // its text after ">" (cut to kMaxHeader bytes).
    bool HeaderEnded() const { return headerEnded_; }
    const std::string& Header() const { return header_; }
    // The bytes that follow are a new record: positions and the count of
    // foreign bytes start again, the header is forgotten.
    void StartRecord();

    static constexpr std::size_t kMaxHeader = 4096;

    // Positions written so far, and how many of them are not a, c, g or t.
    std::int64_t Length() const { return length_; }
    std::int64_t ForeignCount() const { return foreign_; }

  private:
    void Convert(const std::uint8_t* begin, const std::uint8_t* end, std::string& out);
    void Report(const char* bytes, std::size_t count);

    Reporter reporter_;
    bool atLineStart_ = true;
    bool inHeader_ = false;
    std::int64_t length_ = 0;
    std::int64_t foreign_ = 0;
    bool runOpen_ = false;
    ForeignRun run_;
    bool inRecordHeader_ = false;  // the header line is a record's (">")
    bool headerEnded_ = false;
    std::string header_;
};

// The first word of a header's text: from its first byte that is not a
// blank (space, tab, vertical tab, form feed) to the next blank.
std::string_view FirstWord(std::string_view header);

// "position 12: n", "positions 100-199: n"; a byte that is not a visible
// character shows as "byte 26".
std::string DescribeRun(const ForeignRun& run);

}  // namespace kq::tools
