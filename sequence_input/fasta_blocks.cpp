/*
 * Cuts sequence text into blocks without splitting a header or comment line shorter than
 * kLongLine, then reduces each block to lowercased sequence bytes and a list of pieces. Positional
 * input is only probed near each cut, and its text comes later through Fill; other input is read
 * in order, with the start of an unfinished header or comment line waiting in carry_. Either way
 * next_ hands the state at the cut to the following block, so blocks are cut in text order.
 * ReadBlock depends on its block alone, once Fill has run on an unread one.
 */
#include "sequence_input/fasta_blocks.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kq::input {

namespace {

// The bits combine: a NUL carries both kKeep and kNul. kKeep has to stay 1, because ReadBlock adds
// f & kKeep straight to its output index.
enum : std::uint8_t {
    kKeep = 1,     // a sequence byte
    kLineEnd = 2,  // CR or LF
    kNul = 4,      // binary data
};

struct ByteTables {
    std::array<std::uint8_t, 256> flags{};
    std::array<std::uint8_t, 256> lowered{};
};

constexpr ByteTables MakeTables() {
    ByteTables t{};
    for (int b = 0; b < 256; ++b) {
        const bool capital = b >= 'A' && b <= 'Z';
        t.lowered[b] = static_cast<std::uint8_t>(capital ? b - 'A' + 'a' : b);
        const bool blank = b == ' ' || b == '\t' || b == '\v' || b == '\f';
        const bool lineEnd = b == '\r' || b == '\n';
        std::uint8_t f = 0;
        if (lineEnd)
            f |= kLineEnd;
        if (!blank && !lineEnd)
            f |= kKeep;
        if (b == 0)
            f |= kNul;
        t.flags[b] = f;
    }
    return t;
}

constexpr ByteTables kTables = MakeTables();

bool IsLineEnd(std::uint8_t b) {
    return b == '\n' || b == '\r';
}

bool StartsDroppedLine(std::uint8_t b) {
    return b == '>' || b == ';';
}

// Gives end when the line runs past the block, so the result may be read only after a test against
// end.
const std::uint8_t* FindLineEnd(const std::uint8_t* p, const std::uint8_t* end) {
    while (p < end && !IsLineEnd(*p)) ++p;
    return p;
}

// The index just past the last CR or LF of text[0, size), 0 for none.
std::size_t LastLineEnd(const std::uint8_t* text, std::size_t size) {
    const void* lf = ::memrchr(text, '\n', size);
    const std::size_t afterLf = lf == nullptr ? 0 : static_cast<std::size_t>(static_cast<const std::uint8_t*>(lf) - text) + 1;
    // Only a CR after the last LF can move the result. In "ab\ncd\re" afterLf is 3, the CR stands
    // at 5 and the result is 6.
    const void* cr = ::memrchr(text + afterLf, '\r', size - afterLf);
    return cr == nullptr ? afterLf : static_cast<std::size_t>(static_cast<const std::uint8_t*>(cr) - text) + 1;
}

// Copies the run of bytes at p that need no more than lowercasing (no line
// end, blank, NUL or other control byte), 16 at a time, and moves p past
// it; the byte-by-byte loop takes over at the first other byte. Returns the
// new output index.
std::size_t CopyPlainRun(const std::uint8_t*& p, const std::uint8_t* end, std::uint8_t* base, std::size_t o) {
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(0x20);
    // SSE2 has no unsigned byte less-than, so this moves the capitals to the bottom of the signed
    // range: 'A' becomes -128 and 'Z' -103, below the limit of -102. '[' lands on -102 and 'a' on
    // -96, so both fail the test.
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80 - 'A'));
    const __m128i letters = _mm_set1_epi8(static_cast<char>(0x80 + 26));
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Bytes of 0x20 or less (line ends, blanks, NUL, controls).
        const __m128i low = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(0x21)), v);
        // The maximum with 0x21 equals v only for bytes of 0x21 and up, so a full mask means all
        // 16 can be copied. One smaller byte leaves the whole group to the caller's loop.
        if (_mm_movemask_epi8(low) != 0xffff)
            break;
        // Capitals: (v - 'A') < 26 as unsigned, compared as signed after a bias.
        const __m128i capital = _mm_cmplt_epi8(_mm_add_epi8(v, bias), letters);
        const __m128i lowered = _mm_or_si128(v, _mm_and_si128(capital, space));
        // The output never runs ahead of p, so this store covers only bytes already loaded into v
        // or consumed earlier.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(base + o), lowered);
        o += 16;
        p += 16;
    }
#else
    (void)end;
    (void)base;
#endif
    return o;
}

}  // namespace

BlockCutter::BlockCutter(InputStream& input, std::size_t blockBytes)
    : input_(input), blockBytes_(std::max<std::size_t>(blockBytes, 1)) {}

std::uint64_t BlockCutter::Consumed() const {
    // For positional input this counts the bytes given out in blocks, whether or not Fill has read
    // them yet.
    return input_.Positional() ? offset_ : input_.Consumed();
}

void BlockCutter::Fill(TextBlock& block) const {
    if (!block.unread)
        return;
    // The storage only grows here, so a reused block may hold old bytes past its text; block.size
    // is the bound, not bytes.size().
    if (block.bytes.size() < block.headroom + block.size)
        block.bytes.resize(block.headroom + block.size);
    input_.ReadAt(block.offset, block.bytes.data() + block.headroom, block.size);
    // Cleared last, so that a ReadAt that throws leaves the block marked unread.
    block.unread = false;
}

// The cuts Next makes, found by looking at the end of each block alone.
bool BlockCutter::NextByPosition(TextBlock& block, std::size_t headroom) {
    const std::uint64_t total = input_.Size();
    if (offset_ >= total)
        return false;
    block.headroom = headroom;
    block.start = next_;
    block.offset = offset_;
    block.unread = true;
    const std::uint64_t left = total - offset_;
    std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(blockBytes_, left));
    std::vector<std::uint8_t>& look = carry_;  // the bytes looked at
    for (;;) {
        // The rest of the text goes out uncut; next_ no longer matters, because the next call
        // returns false.
        if (size == left)
            break;
        // The last line end and the byte after it, in the block's last
        // 64 KiB; the whole block only when a line longer than that ends in it.
        std::size_t window = std::min(size, kLongLine);
        look.resize(window);
        input_.ReadAt(offset_ + size - window, look.data(), window);
        std::size_t j = LastLineEnd(look.data(), window);
        if (j == 0 && window < size) {
            window = size;
            look.resize(window);
            input_.ReadAt(offset_, look.data(), window);
            j = LastLineEnd(look.data(), window);
        }
        // j counts from the window's start, i from the block's. With size 100000, a window of
        // 65536 and j = 65000, i is 99464 and 536 bytes follow the last line end.
        const std::size_t i = j == 0 ? 0 : size - window + j;
        const std::size_t partial = size - i;
        std::uint8_t first = 0;  // the block's first byte, when it matters
        if (i == 0 && block.start.atLineStart)
            input_.ReadAt(offset_, &first, 1);
        const bool lineStart = i > 0 || block.start.atLineStart;
        const bool dropped = i > 0 ? partial > 0 && StartsDroppedLine(look[j])
                                   : block.start.inDroppedLine || (block.start.atLineStart && StartsDroppedLine(first));
        // kLongLine (65536) is larger than kMaxHeader (4096), so a header cut as too long still
        // has all the text a Piece stores in the block where it begins.
        if (dropped && partial < kLongLine) {
            if (i > 0) {
                // A header or comment line begun: the next block begins with it.
                size = i;
                next_ = {true, false};
                break;
            }
            // The block is one header or comment line so far. It grows until a line end turns up,
            // the text ends or the line reaches kLongLine.
            size = static_cast<std::size_t>(std::min<std::uint64_t>(size + blockBytes_, left));
            continue;
        }
        // A cut inside a sequence line gives {false, false}, so a '>' that happens to come first
        // in the next block stays a sequence byte.
        next_ = dropped ? BlockStart{false, true} : BlockStart{partial == 0 && lineStart, false};
        break;
    }
    look.clear();
    block.size = size;
    offset_ += size;
    return true;
}

bool BlockCutter::Next(TextBlock& block, std::size_t headroom) {
    if (input_.Positional())
        return NextByPosition(block, headroom);
    block.unread = false;
    if (ended_ && carry_.empty())
        return false;
    block.headroom = headroom;
    block.start = next_;
    block.offset = offset_;
    std::size_t size = carry_.size();
    std::size_t want = std::max(blockBytes_, size + 1);
    block.bytes.resize(headroom + want);
    std::copy(carry_.begin(), carry_.end(), block.bytes.begin() + static_cast<std::ptrdiff_t>(headroom));
    carry_.clear();
    for (;;) {
        // Read may return less than asked, so it is repeated until the block is full; only 0 marks
        // the end.
        while (!ended_ && size < want) {
            const std::size_t n = input_.Read(block.bytes.data() + headroom + size, want - size);
            if (n == 0)
                ended_ = true;
            size += n;
        }
        // Taken anew on each pass, because the resize below can move the storage.
        const std::uint8_t* text = block.bytes.data() + headroom;
        if (ended_)
            break;
        // The last line end of the block, and what follows it.
        const std::size_t i = LastLineEnd(text, size);
        const std::size_t partial = size - i;
        const bool lineStart = i > 0 || block.start.atLineStart;
        // With a line end in the block, the byte after it tells the kind of the unfinished line.
        // Without one, that line is the one the block started in, so block.start has a say.
        const bool dropped =
            i > 0 ? partial > 0 && StartsDroppedLine(text[i])
                  : block.start.inDroppedLine || (block.start.atLineStart && StartsDroppedLine(text[0]));
        if (dropped && partial < kLongLine) {
            if (i > 0) {
                // A header or comment line begun: it moves whole to the next block.
                carry_.assign(text + i, text + size);
                size = i;
                next_ = {true, false};
                break;
            }
            // The block is one header line so far: read on.
            want = size + blockBytes_;
            block.bytes.resize(headroom + want);
            continue;
        }
        if (dropped) {
            next_ = {false, true};
        } else {
            next_ = {partial == 0 && lineStart, false};
        }
        break;
    }
    block.size = size;
    offset_ += size;
    // Text that ended exactly at the previous cut shows up here as an empty block.
    if (size == 0 && ended_)
        return false;
    return true;
}

// p reads and o writes in the same buffer, o never ahead of p. For ">x A\nAC gT\n" without
// headroom, piece 0 is [0, 0), piece 1 has the header "x A" and the range [0, 4) with "acgt", and
// lineEnds is 2.
void ReadBlock(TextBlock& block, BlockReading& reading) {
    reading.pieces.clear();
    reading.lineEnds = 0;
    reading.binary = false;
    std::uint8_t* const base = block.bytes.data();
    const std::uint8_t* p = base + block.headroom;
    const std::uint8_t* const end = p + block.size;
    std::size_t o = block.headroom;
    std::uint64_t lineEnds = 0;
    bool atLineStart = block.start.atLineStart;
    bool inDropped = block.start.inDroppedLine;
    // Always present, even if empty: it takes the bytes that continue the record open before this
    // block.
    reading.pieces.push_back(Piece{false, false, {}, 0, o, o});
    while (p < end) {
        if (inDropped) {
            p = FindLineEnd(p, end);
            inDropped = false;
            continue;
        }
        if (atLineStart) {
            const std::uint8_t b = *p;
            if (IsLineEnd(b)) {
                // Only LF is counted, so a CR LF is one line end even when a cut falls between the
                // two.
                lineEnds += b == '\n';
                ++p;
                continue;
            }
            atLineStart = false;
            if (b == '>') {
                reading.pieces.back().end = o;
                Piece piece;
                piece.startsRecord = true;
                piece.hasHeader = true;
                piece.headerLine = lineEnds;
                const std::uint8_t* q = FindLineEnd(p + 1, end);
                piece.header.assign(reinterpret_cast<const char*>(p + 1),
                                    std::min<std::size_t>(static_cast<std::size_t>(q - p - 1), kMaxHeader));
                piece.begin = o;
                reading.pieces.push_back(std::move(piece));
                // Leaves p on the line end, so that the step at the bottom of the loop counts it
                // and sets atLineStart again.
                p = q;
                continue;
            }
            if (b == ';') {
                p = FindLineEnd(p, end);
                continue;
            }
        }
        std::uint8_t any = 0;
        o = CopyPlainRun(p, end, base, o);
        while (p < end) {
            const std::uint8_t b = *p;
            const std::uint8_t f = kTables.flags[b];
            if (f & kLineEnd)
                break;
            // Written before it is known to be kept: a blank adds 0 to o, and the next byte stored
            // overwrites it.
            base[o] = kTables.lowered[b];
            o += f & kKeep;
            any |= f;
            ++p;
        }
        // lineEnds does not include this line's own end yet, so binaryLine is the count before the
        // line with the first NUL.
        if ((any & kNul) && !reading.binary) {
            reading.binary = true;
            reading.binaryLine = lineEnds;
            reading.binaryPiece = reading.pieces.size() - 1;
        }
        if (p < end) {
            lineEnds += *p == '\n';
            ++p;
            atLineStart = true;
        }
    }
    reading.pieces.back().end = o;
    reading.lineEnds = lineEnds;
}

// The view points into the caller's characters and lives no longer than they do. A header of
// blanks alone gives an empty view.
std::string_view FirstWord(std::string_view header) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\v' || ch == '\f'; };
    std::size_t from = 0;
    while (from < header.size() && blank(header[from])) ++from;
    std::size_t to = from;
    while (to < header.size() && !blank(header[to])) ++to;
    return header.substr(from, to - from);
}

}  // namespace kq::input
