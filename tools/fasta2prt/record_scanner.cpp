/*
 * Finds the records of a text fed in blocks without keeping their sequences. Feed gives the bytes
 * to leading_ until the first header has ended, then walks the other lines itself, and EndHeader
 * adds a name at each header's end. The state between calls lives in the members, so a block may
 * end anywhere. Finish must come last, because a header without a line end gets its name only
 * there.
 */
#include "fasta2prt/record_scanner.h"

#include <algorithm>
#include <cstring>

namespace kq::tools {

namespace {

// The first CR or LF in [p, end), or end.
const std::uint8_t* NextLineEnd(const std::uint8_t* p, const std::uint8_t* end) {
    const auto* lf = static_cast<const std::uint8_t*>(std::memchr(p, '\n', end - p));
    const std::uint8_t* limit = lf != nullptr ? lf : end;
    // The search for a CR stops at the LF, so a text without CRs is not scanned to the block's end
    // for every line.
    const auto* cr = static_cast<const std::uint8_t*>(std::memchr(p, '\r', limit - p));
    return cr != nullptr ? cr : limit;
}

}  // namespace

RecordScanner::RecordScanner() : leading_(nullptr) {}

void RecordScanner::EndHeader() {
    names_.emplace_back(FirstWord(header_));
    header_.clear();
    inHeader_ = false;
}

void RecordScanner::Feed(std::span<const std::uint8_t> block) {
    std::size_t taken = 0;
    if (!leadingDone_) {
        std::string discarded;
        taken = leading_.Feed(block, discarded);
        if (!leading_.HeaderEnded())
            return;
        leadingDone_ = true;
        headless_ = leading_.Length() > 0;
        names_.emplace_back(FirstWord(leading_.Header()));
    }
    const std::uint8_t* p = block.data() + taken;
    const std::uint8_t* const end = block.data() + block.size();
    while (p < end) {
        if (atLineStart_) {
            if (*p == '\r' || *p == '\n') {
                ++p;
                continue;
            }
            atLineStart_ = false;
            if (*p == '>') {
                inHeader_ = true;
                ++p;
            }
        }
        const std::uint8_t* q = NextLineEnd(p, end);
        if (inHeader_) {
            // header_ never grows past kMaxHeader, so room cannot wrap below zero; the rest of a
            // longer header is skipped.
            const std::size_t room = FastaConverter::kMaxHeader - header_.size();
            header_.append(reinterpret_cast<const char*>(p),
                           std::min(room, static_cast<std::size_t>(q - p)));
        }
        if (q < end) {
            atLineStart_ = true;
            if (inHeader_)
                EndHeader();
            ++q;
        }
        p = q;
    }
}

void RecordScanner::Finish() {
    if (!leadingDone_) {
        leading_.Finish();
        leadingDone_ = true;
        headless_ = leading_.Length() > 0;
        if (leading_.HeaderEnded())
            names_.emplace_back(FirstWord(leading_.Header()));
        return;
    }
    if (inHeader_)
        EndHeader();
}

}  // namespace kq::tools
