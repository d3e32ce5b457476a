/*
 * Lowercases and compacts FASTA text block by block, noting where bytes other than a, c, g and t
 * fall. Feed cuts a block at line ends, judges each line by its first byte and hands sequence
 * pieces to Convert, which calls Report when a piece holds a foreign byte. Line state, positions
 * and the open run live in members, so a line or run may span calls. Once HeaderEnded() is true
 * the caller takes Header() and calls StartRecord before feeding on; Finish closes the last run.
 */
#include "fasta2prt/fasta_converter.h"

#include <algorithm>
#include <array>

namespace kq::tools {

namespace {

// kKeep has to stay 1: Convert adds the masked flag straight to its write index.
enum : std::uint8_t {
    kKeep = 1,     // the byte belongs to the sequence
    kForeign = 2,  // kept, but not a, c, g or t
    kLineEnd = 4,  // CR or LF
};

struct ByteTables {
    std::array<std::uint8_t, 256> flags{};
    std::array<char, 256> lowered{};
};

constexpr ByteTables MakeTables() {
    ByteTables t{};
    for (int b = 0; b < 256; ++b) {
        const bool capital = b >= 'A' && b <= 'Z';
        const int lower = capital ? b - 'A' + 'a' : b;
        t.lowered[b] = static_cast<char>(lower);
        const bool blank = b == ' ' || b == '\t' || b == '\v' || b == '\f';
        const bool lineEnd = b == '\r' || b == '\n';
        const bool nucleotide = lower == 'a' || lower == 'c' || lower == 'g' || lower == 't';
        std::uint8_t f = 0;
        if (lineEnd)
            f |= kLineEnd;
        if (!blank && !lineEnd)
            f |= kKeep;
        if (!blank && !lineEnd && !nucleotide)
            f |= kForeign;
        t.flags[b] = f;
    }
    return t;
}

constexpr ByteTables kTables = MakeTables();

}  // namespace

std::size_t FastaConverter::Feed(std::span<const std::uint8_t> block, std::string& out) {
    const std::uint8_t* const begin = block.data();
    const std::uint8_t* p = begin;
    const std::uint8_t* const end = p + block.size();
    while (p < end) {
        if (atLineStart_) {
            // Also swallows the LF of a CR LF pair, even when a block ends or Feed returns between
            // the two.
            if (kTables.flags[*p] & kLineEnd) {
                ++p;
                continue;
            }
            inHeader_ = *p == '>' || *p == ';';
            inRecordHeader_ = *p == '>';
            atLineStart_ = false;
            if (inRecordHeader_) {
                // The record so far ends here: its last run is reported
                // before the caller hears of the next record.
                if (runOpen_ && reporter_)
                    reporter_(run_);
                runOpen_ = false;
                header_.clear();
                ++p;
            }
        }
        const std::uint8_t* q = p;
        while (q < end && !(kTables.flags[*q] & kLineEnd)) ++q;
        // A comment line matches neither branch, so its bytes vanish and a run open before it can
        // go on after it.
        if (!inHeader_) {
            Convert(p, q, out);
        } else if (inRecordHeader_) {
            const std::size_t room = kMaxHeader - header_.size();
            header_.append(reinterpret_cast<const char*>(p),
                           std::min(room, static_cast<std::size_t>(q - p)));
        }
        if (q < end) {
            atLineStart_ = true;
            ++q;
            if (inRecordHeader_) {
                inRecordHeader_ = false;
                headerEnded_ = true;
                // For ">x", LF, "AC" this returns 3, leaving "AC" to be counted in the next
                // record.
                return static_cast<std::size_t>(q - begin);
            }
        }
        p = q;
    }
    return block.size();
}

// Leaves the line state alone, so it can be called between two Feed calls. An open run is dropped
// unreported here; Feed reported the old record's run on meeting the ">".
void FastaConverter::StartRecord() {
    length_ = 0;
    foreign_ = 0;
    runOpen_ = false;
    headerEnded_ = false;
    header_.clear();
}

// One piece of a sequence line: lowercased and compacted without a branch
// per byte; only a piece that holds a foreign byte is looked at again.
void FastaConverter::Convert(const std::uint8_t* begin, const std::uint8_t* end, std::string& out) {
    const std::size_t base = out.size();
    out.resize(base + static_cast<std::size_t>(end - begin));
    char* o = out.data() + base;
    std::size_t j = 0;
    std::uint8_t any = 0;
    for (const std::uint8_t* p = begin; p < end; ++p) {
        const std::uint8_t f = kTables.flags[*p];
        // Each byte is written but only a kept one moves j, so the next byte overwrites a dropped
        // one: "A cN" ends as "acn" with j = 3.
        o[j] = kTables.lowered[*p];
        j += f & kKeep;
        any |= f;
    }
    out.resize(base + j);
    // Report numbers positions from length_, so it must run before this piece is added to it.
    if (any & kForeign)
        Report(o, j);
    length_ += static_cast<std::int64_t>(j);
}

void FastaConverter::Report(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (!(kTables.flags[b] & kForeign))
            continue;
        ++foreign_;
        // With length_ 60, a foreign byte at i = 0 has position 61 and extends a run of the same
        // byte ending at 60, even one from an earlier line.
        const std::int64_t position = length_ + static_cast<std::int64_t>(i) + 1;
        if (runOpen_ && run_.byte == b && run_.last + 1 == position) {
            run_.last = position;
            continue;
        }
        if (runOpen_ && reporter_)
            reporter_(run_);
        run_ = {position, position, b};
        runOpen_ = true;
    }
}

void FastaConverter::Finish() {
    if (runOpen_ && reporter_)
        reporter_(run_);
    runOpen_ = false;
    // A header cut off by the end of the input still counts as ended, so the caller must check
    // HeaderEnded() once more after Finish.
    if (inRecordHeader_ && !atLineStart_) {
        inRecordHeader_ = false;
        headerEnded_ = true;
    }
    atLineStart_ = true;
}

// The result points into the caller's text; a header of blanks alone gives an empty view.
std::string_view FirstWord(std::string_view header) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\v' || ch == '\f'; };
    std::size_t from = 0;
    while (from < header.size() && blank(header[from])) ++from;
    std::size_t to = from;
    while (to < header.size() && !blank(header[to])) ++to;
    return header.substr(from, to - from);
}

std::string DescribeRun(const ForeignRun& run) {
    std::string text = run.first == run.last ? "position " + std::to_string(run.first)
                                             : "positions " + std::to_string(run.first) + "-" +
                                                   std::to_string(run.last);
    text += ": ";
    if (run.byte > 32 && run.byte < 127) {
        text += static_cast<char>(run.byte);
    } else {
        text += "byte " + std::to_string(run.byte);
    }
    return text;
}

}  // namespace kq::tools
