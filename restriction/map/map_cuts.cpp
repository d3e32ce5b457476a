/*
 * Finds the cuts of many enzymes in a record that arrives in pieces and passes each to a sink
 * without holding the whole sequence. Add fills a buffer, Scan searches it block by block, and
 * Take turns each hit into positions that wait in pending_ until no later hit can cut before them.
 * On a circle, cuts near the origin wait in held_, since sites at the record's end may still add
 * to them; they reach the sink after all others. Finish must follow the last Add, once, to scan
 * the rest and empty both stores.
 */
#include "restriction/map/map_cuts.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "restriction/cuts.h"

namespace kq::restriction {
namespace {

// Bytes scanned at once: large enough that the carried-over bytes and the
// calls cost nothing beside the scan.
constexpr std::size_t kScanBlock = 1 << 20;

// Keeps the order of the enzymes, because Take uses a hit's site index as an enzyme index.
std::vector<std::string> SitesOf(const std::vector<Enzyme>& enzymes) {
    std::vector<std::string> sites;
    for (const Enzyme& enzyme : enzymes) sites.push_back(enzyme.site);
    return sites;
}

std::int64_t RoundOnCircle(std::int64_t position, std::int64_t length) {
    std::int64_t r = (position - 1) % length;
    if (r < 0)
        r += length;
    return r + 1;
}

}  // namespace

// Gives top-strand positions only. An enzyme with no known cut is placed at the start of its site,
// so it still appears on the map.
int MapRawCuts(const Enzyme& enzyme, const SiteHit& hit, std::int64_t (&raw)[2]) {
    if (enzyme.cutCount == 0) {
        raw[0] = static_cast<std::int64_t>(hit.start);
        return 1;
    }
    int n = 0;
    for (int i = 0; i < enzyme.cutCount && i < 2; ++i)
        raw[n++] = RawCut(enzyme.cuts[static_cast<std::size_t>(i)], enzyme.site.size(), hit).top;
    return n;
}

std::optional<std::uint64_t> MapCutOnRecord(const Enzyme& enzyme, std::int64_t raw,
                                            std::uint64_t length, bool circular) {
    const auto l = static_cast<std::int64_t>(length);
    if (circular)
        return l == 0 ? std::nullopt
                      : std::optional<std::uint64_t>(
                            static_cast<std::uint64_t>(RoundOnCircle(raw, l)));
    // A site may start at 0, but a real cut there would separate nothing, so the lower limit
    // depends on cutCount.
    if (raw < (enzyme.cutCount == 0 ? 0 : 1) || raw > l - 1)
        return std::nullopt;
    return static_cast<std::uint64_t>(raw);
}

// The parameter is moved from at once, so scanner_ and counts_ read the member enzymes_, which has
// to be initialized before them.
MapCutStream::MapCutStream(std::vector<Enzyme> enzymes, std::uint64_t length, bool circular,
                           Sink sink)
    : enzymes_(std::move(enzymes)),
      scanner_(SitesOf(enzymes_)),
      length_(length),
      circular_(circular),
      sink_(std::move(sink)),
      counts_(enzymes_.size(), 0) {
    bool first = true;
    std::int64_t farthest = 0;
    for (const Enzyme& enzyme : enzymes_) {
        const auto size = static_cast<std::int64_t>(enzyme.site.size());
        auto consider = [&](std::int64_t distance) {
            nearest_ = first ? distance : std::min(nearest_, distance);
            farthest = std::max(farthest, distance);
            first = false;
        };
        if (enzyme.cutCount == 0)
            consider(0);
        for (int i = 0; i < enzyme.cutCount && i < 2; ++i) {
            const CutPair pair = enzyme.cuts[static_cast<std::size_t>(i)];
            // A site can be hit on either strand, so both distances from its start count. FokI,
            // {14, 18} on 5 letters, gives 14 and 5 - 18 = -13: nearest_ is -13 and farthest 14.
            consider(pair.top);
            consider(size - pair.bottom);
        }
    }
    // A cut of a site that starts at the record's last base lies at most
    // `farthest` bases on, so past the origin it lands at or below that.
    headEnd_ = std::max<std::int64_t>(farthest, 0);
    buffer_.reserve(kScanBlock + scanner_.Overlap());
}

void MapCutStream::Add(std::span<const std::uint8_t> bytes) {
    if (circular_) {
        // The record's first bytes are kept, over several calls if need be, so that the last scan
        // can find sites that run across the origin.
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(length_, scanner_.Overlap()));
        if (head_.size() < want) {
            const std::size_t n = std::min(want - head_.size(), bytes.size());
            head_.insert(head_.end(), bytes.begin(),
                         bytes.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }
    while (!bytes.empty()) {
        // Never 0: a full buffer is scanned at once and shrinks to the overlap, so the loop always
        // advances.
        const std::size_t room = kScanBlock + scanner_.Overlap() - buffer_.size();
        const std::size_t n = std::min(room, bytes.size());
        buffer_.insert(buffer_.end(), bytes.begin(),
                       bytes.begin() + static_cast<std::ptrdiff_t>(n));
        bytes = bytes.subspan(n);
        if (buffer_.size() == kScanBlock + scanner_.Overlap())
            Scan(false);
    }
}

void MapCutStream::Scan(bool last) {
    hits_.clear();
    std::optional<std::span<const std::uint8_t>> head;
    if (last && circular_)
        head = std::span<const std::uint8_t>(head_);
    scanner_.ScanBlock(buffer_, offset_, last, hits_, head);
    for (const SiteHit& hit : hits_) Take(hit);
    if (!last) {
        // The tail is kept so that a site split between two blocks is found whole in the next
        // scan; offset_ moves on by kScanBlock, the bytes dropped.
        const std::size_t keep = scanner_.Overlap();
        offset_ += buffer_.size() - keep;
        buffer_.erase(buffer_.begin(), buffer_.end() - static_cast<std::ptrdiff_t>(keep));
    }
}

void MapCutStream::Take(const SiteHit& hit) {
    const Enzyme& enzyme = enzymes_[hit.site];
    const int e = static_cast<int>(hit.site);
    std::int64_t raw[2];
    const int n = MapRawCuts(enzyme, hit, raw);
    for (int i = 0; i < n; ++i) {
        const std::optional<std::uint64_t> at = MapCutOnRecord(enzyme, raw[i], length_, circular_);
        if (!at)
            continue;
        const auto position = static_cast<std::int64_t>(*at);
        // With FokI on a circle of 1000, a forward hit at 990 cuts at 1004, which wraps to 4. Cuts
        // at 1 to 14 are therefore held until the end.
        if (circular_ && position <= headEnd_)
            held_.push_back({position, *at, e});
        else
            // Cuts before the origin of a circle come round to its end: they
            // wait there.
            pending_.push({raw[i] <= 0 ? position : raw[i], *at, e});
    }
    // No later hit cuts before its start plus the nearest distance.
    const std::int64_t safe = static_cast<std::int64_t>(hit.start) + nearest_;
    // This relies on hits arriving by rising start. With nearest_ at -13, a hit at 1000 releases
    // keys below 987; 987 itself waits, as another hit at the same start may cut there too.
    while (!pending_.empty() && pending_.top().key < safe) {
        Emit(pending_.top().position, pending_.top().enzyme);
        pending_.pop();
    }
}

void MapCutStream::Emit(std::uint64_t position, int enzyme) {
    ++counts_[static_cast<std::size_t>(enzyme)];
    sink_(position, enzyme);
}

void MapCutStream::Finish() {
    if (length_ > 0)
        Scan(true);
    // No hits can follow now, so everything still waiting is final.
    while (!pending_.empty()) {
        Emit(pending_.top().position, pending_.top().enzyme);
        pending_.pop();
    }
    // Swapping the operands of > sorts in ascending order.
    std::sort(held_.begin(), held_.end(), [](const Pending& a, const Pending& b) { return b > a; });
    for (const Pending& cut : held_) Emit(cut.position, cut.enzyme);
    held_.clear();
}

}  // namespace kq::restriction
