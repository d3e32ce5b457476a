#pragma once
// The translation of the amino acids analysis (mode "2").
//
// The sequence file is read as the template strand: bytes 1 to 3 form the
// first triplet, 4 to 6 the second, and so on; one or two bytes left at the
// end are never read. Each triplet is looked up in CodonTable
// (shared/protein_tables.h); a triplet that is not three lowercase
// nucleotides matches nothing and only adds to the triplet count. A stop
// triplet does not end the translation.
//
// Every residue read is written, the moment its triplet is read, to each
// channel that is on, in that channel's naming style:
//   0  the one-letter code, no separator and no line end (the codes of a
//      run stand on one line);
//   1  the three-letter code and a line end;
//   2  the whole name and a line end;
//   any other style writes nothing on that channel.
// Output is built in large buffers and handed to the channel's sink in
// blocks of up to about 1 MiB (and at the end of every block fed), so a run
// writes no stream call per residue. The counting kernels are in
// engine/pair_count.h.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/line_sink.h"
#include "shared/figures.h"

namespace kq::dos {
class RecordFile;
}

namespace kq::engine {

// The analysis itself, RunAminoAcidsAnalysis (engine/analyses.h, in
// amino_acids_run.cpp), runs the prompt, the print header, the pass to the
// screen, the print channel and the protein result file, then the count reports
// (amino_acid_report.h) and the wait for Enter. The pass takes every whole triplet of the file
// whatever its size (the counters are exact, the file is never cut short). A
// protein named like today's daily result file (5-3-26 on the 5th of March
// 2026) appends its saved sequence and counts to the open daily result file
// rather than emptying it.

// One output of the translation pass.
struct ResidueChannel {
    LineSink* sink = nullptr;
    std::int16_t style = 0;           // the NameStyle value as read from the options
    std::string_view lineEnd = "\n";  // the sink's own line end ("\r\n" in files)
};

// The totals of one pass, exact at every size: the counts 64-bit, the mass
// 128-bit (shared/figures.h).
struct TranslationCounts {
    // residueCount[i] for the ResidueTable entry i (1..21); [0] is unused.
    std::array<kq::Count, 22> residueCount{};
    kq::Count tripletCount = 0;  // triplets read, matched or not
    kq::Mass proteinMass = 0;    // sum of the masses of the residues read (g/mol)

    friend bool operator==(const TranslationCounts&, const TranslationCounts&) = default;
};

// Streams a sequence through the translation. Blocks may be of any size; a
// triplet may straddle two blocks. The channels' sinks must outlive the
// translator; output reaches a sink at the latest at Finish.
class CodonTranslator {
  public:
    explicit CodonTranslator(std::span<const ResidueChannel> channels = {});
    ~CodonTranslator();
    CodonTranslator(const CodonTranslator&) = delete;
    CodonTranslator& operator=(const CodonTranslator&) = delete;

    void Feed(std::span<const std::uint8_t> block);
    // Hands every buffered residue to its sink. One or two bytes of an
    // unfinished triplet are dropped, as at the end of the file.
    void Finish();
    // The totals of the triplets fed so far.
    TranslationCounts Counts() const;

  private:
    struct Output;
    void Translate(const std::uint8_t* bytes, std::size_t triplets);
    // Translate for one channel of one-letter codes: the letters of clean
    // stretches come straight from the count's pair keys.
    void TranslateToLetters(const std::uint8_t* bytes, std::size_t triplets);
    // Count `triplets` triplets from `bytes`; with `codes`, also write the
    // triplet code of each there. CountClean takes only the four letters.
    void CountByTable(const std::uint8_t* bytes, std::size_t triplets, std::uint8_t* codes);
    void CountClean(const std::uint8_t* bytes, std::size_t triplets, std::uint8_t* codes);
    // The count of a stretch when nothing is shown.
    void CountHidden(const std::uint8_t* bytes, std::size_t triplets);
    // Takes `pairCount` more pairs into pairs_, moving them to byCode_
    // before the counters could overflow.
    void HoldPairs(std::size_t pairCount);

    std::vector<Output> outputs_;
    std::vector<std::uint8_t> codes_;  // triplet codes of the chunk in hand
    // Triplets read, by triplet code (0..127; codes of 64 and above are
    // triplets that are not three nucleotides); a file has fewer than 2^63
    // triplets, so none of them can overflow.
    std::array<std::uint64_t, 128> byCode_{};
    // Pairs of triplets of clean stretches, by pair key (CountClean), not
    // yet added to byCode_; at most 2^31 pairs before they are.
    std::vector<std::uint32_t> pairs_;
    std::uint64_t pairsHeld_ = 0;
    bool checkedCount_ = false;  // the processor has the checked count
    std::array<std::uint8_t, 3> carry_{};
    std::size_t carried_ = 0;
};

// Translates a whole sequence file, just opened, from its first byte to its
// end; a file whose size changed during the pass throws 100
// (sequence_pass.h) after the text of every block read has reached its sink.
TranslationCounts TranslateFile(kq::dos::RecordFile& file,
                                std::span<const ResidueChannel> channels);

}  // namespace kq::engine
