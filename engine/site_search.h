#pragma once
// One pass over a sequence that finds every site of a batch at once.
//
// A site is found at position p (1-based) when the bytes p .. p+L-1 of the
// sequence equal its L letters exactly (case counts, every byte value takes
// part). Every start position is tested, so overlapping occurrences are all
// found, in increasing order. An empty site is found at every position from
// 1 to the length of the sequence; a site longer than what is left of the
// sequence is not found there.
//
// How: sites made of the letters a, c, g and t only are served from tables
// indexed by the 2-bit code of the last k bytes read (k = the site's
// length, at most 8), so each byte costs a table look-up however many sites
// there are; a table hit is confirmed by comparing the whole site. The codes
// of a few thousand positions are computed at once (vector code), then
// looked up. Sites
// holding any other byte are found by a substring search over each block.
// The sequence arrives in blocks, each written straight into ReadArea(); the
// last bytes of a block are kept in front of the next one so that a site
// across the boundary is seen whole. Hits go to one HitList per site.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/hit_list.h"

namespace kq::engine {

class SiteSearch {
  public:
    // The longest site (sites are read up to 255 characters).
    static constexpr std::size_t kMaxSiteLength = 255;

    // `blockSize` is the most bytes one Commit takes.
    explicit SiteSearch(std::vector<std::string> sites,
                        std::size_t blockSize = std::size_t{1} << 20);
    ~SiteSearch();
    SiteSearch(const SiteSearch&) = delete;
    SiteSearch& operator=(const SiteSearch&) = delete;

    // Where the next bytes of the sequence go: blockSize bytes.
    std::span<std::uint8_t> ReadArea();
    // The first `count` bytes of ReadArea() are the next bytes; they are
    // searched now.
    void Commit(std::size_t count);
    // Copies `bytes` in through ReadArea()/Commit (any length).
    void Feed(std::span<const std::uint8_t> bytes);

    std::size_t SiteCount() const { return sites_.size(); }
    // Bytes of the sequence seen so far.
    std::uint64_t BytesSeen() const { return seen_; }
    // How often site `index` was found.
    std::uint64_t HitCount(std::size_t index) const;
    // Calls visit(position) for every position of site `index`, in order.
    template <typename Visit>
    void ForEachHit(std::size_t index, Visit&& visit) const {
        if (sites_[index].empty()) {
            for (std::uint64_t p = 1; p <= seen_; ++p) visit(p);
            return;
        }
        hits_[index].ForEach(visit);
    }

  private:
    struct Group;
    struct Filter;
    void BuildFilter();
    void ScanIndexed(const std::uint8_t* buffer, std::size_t from, std::size_t to);
    void ScanOther(const std::uint8_t* buffer, std::size_t from, std::size_t to);

    std::vector<std::string> sites_;
    std::vector<HitList> hits_;
    std::vector<std::size_t> otherSites_;  // sites found by substring search
    std::vector<Group> groups_;            // indexed sites, by k
    std::unique_ptr<Filter> filter_;
    std::vector<std::uint16_t> next_;  // chain of sites sharing a table cell
    // Sites of up to 8 bytes, right-aligned in 8 bytes, and the mask of
    // their bytes: a table hit is confirmed by one 8-byte compare.
    std::vector<std::uint64_t> tailBytes_;
    std::vector<std::uint64_t> tailMask_;
    std::size_t blockSize_;
    std::size_t keep_ = 0;  // bytes kept between blocks
    std::unique_ptr<std::uint8_t[]> storage_;
    std::uint8_t* readArea_ = nullptr;
    std::size_t kept_ = 0;  // bytes now kept in front
    std::uint64_t seen_ = 0;
};

}  // namespace kq::engine
