#pragma once
// The cuts of chosen enzymes in one record, found block by block and handed
// on in the order a MapLayoutBuilder takes them, so a map of a record
// larger than memory needs neither the record nor its cuts in memory.
//
// Hits come from the restriction library's scanner in order of their
// site's start; a cut lies a few bases before or after its site (at most
// the enzymes' largest distance), so cuts are held in a small heap until no
// later hit can cut before them. On a circular record the cuts that fall
// into the first bases (where cuts of sites across the origin land too) are
// held until the end and handed on last: the order then goes round once,
// as the builder allows. An enzyme whose cut is not known (a typed site) is
// taken to cut just before its site's first base, so its sites are marked
// where they begin.

#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <span>
#include <vector>

#include "restriction/enzyme.h"
#include "restriction/site_scanner.h"

namespace kq::restriction {

// The cuts of one hit before they are placed on the record: up to two, as
// counts of bases left of the cut from the record's first base (possibly
// outside the record); a typed site's one at its start. Returns how many.
int MapRawCuts(const Enzyme& enzyme, const SiteHit& hit, std::int64_t (&raw)[2]);

// Where a raw cut of `enzyme` lies on a record: linear, inside 1..length-1
// (a typed site's mark also at 0), else none; circular, taken round to
// 1..length.
std::optional<std::uint64_t> MapCutOnRecord(const Enzyme& enzyme, std::int64_t raw,
                                            std::uint64_t length, bool circular);

class MapCutStream {
  public:
    using Sink = std::function<void(std::uint64_t position, int enzyme)>;

    // `length`: the record's length, known before its bytes (a plain
    // sequence file's size, or a first reading). Enzyme i is scanned as
    // site i. Throws std::invalid_argument for an invalid site.
    MapCutStream(std::vector<Enzyme> enzymes, std::uint64_t length, bool circular, Sink sink);

    // The record's next bytes, in order; the bytes of all calls together
    // are the record. `Finish` after the last.
    void Add(std::span<const std::uint8_t> bytes);
    void Finish();

    // Cuts per enzyme handed on so far.
    const std::vector<std::uint64_t>& Counts() const { return counts_; }

  private:
    struct Pending {
        std::int64_t key;  // the raw position, or the rounded one for cuts before the origin
        std::uint64_t position;
        int enzyme;
        bool operator>(const Pending& other) const {
            return key != other.key ? key > other.key : enzyme > other.enzyme;
        }
    };
    void Scan(bool last);
    void Take(const SiteHit& hit);
    void Emit(std::uint64_t position, int enzyme);

    std::vector<Enzyme> enzymes_;
    SiteScanner scanner_;
    std::uint64_t length_;
    bool circular_;
    Sink sink_;
    std::int64_t nearest_ = 0;          // the smallest distance from a site's start to its cut
    std::int64_t headEnd_ = 0;          // circular: cuts at or below this are held to the end
    std::vector<std::uint8_t> buffer_;  // the bytes carried over and the new ones
    std::uint64_t offset_ = 0;          // record offset of buffer_[0]
    std::vector<std::uint8_t> head_;    // the record's first bytes (circular)
    std::vector<SiteHit> hits_;
    std::priority_queue<Pending, std::vector<Pending>, std::greater<Pending>> pending_;
    std::vector<Pending> held_;
    std::vector<std::uint64_t> counts_;
};

}  // namespace kq::restriction
