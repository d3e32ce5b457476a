#pragma once
// The records of a FASTA text, found without converting it: the look
// fasta2prt takes at its input before it writes a single sequence file.
//
// A record begins at every header line (a line that begins with ">"); the
// sequence bytes before the first header, when there are any, are a record
// without a header. The records are those FastaConverter gives, found by
// memchr over the lines: 0.13 s for a 305 MB FASTA file from the page
// cache, against 0.35-0.6 s for its conversion.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fasta2prt/fasta_converter.h"

namespace kq::tools {

class RecordScanner {
  public:
    RecordScanner();

    void Feed(std::span<const std::uint8_t> block);
    void Finish();

    // The first word of every record's header, in order; a record without a
    // header has no entry here but counts in Count().
    const std::vector<std::string>& Names() const { return names_; }
    // Records, the one without a header included.
    std::size_t Count() const { return names_.size() + (headless_ ? 1 : 0); }
    // The sequence bytes before the first header make a record.
    bool HeadlessFirst() const { return headless_; }

  private:
    void EndHeader();

    // Until the first header line has ended, the converter itself decides.
    FastaConverter leading_;
    bool leadingDone_ = false;
    bool headless_ = false;
    bool atLineStart_ = true;
    bool inHeader_ = false;
    std::string header_;
    std::vector<std::string> names_;
};

}  // namespace kq::tools
