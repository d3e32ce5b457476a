#pragma once
// The search for recognition sites on both strands of a record.
//
// A scanner is built once for a list of sites (IUPAC letters, see iupac.h)
// and is then read-only: threads may share it. Each site is searched as it
// is written (strand +) and, when it is not palindromic, as its reverse
// complement (strand -); a palindromic site is found once per position.
// Every position is tested, so overlapping sites are all found. A hit names
// the site's leftmost base on the top strand (0-based) whatever the strand.
//
// Records may be scanned whole (ScanRecord) or block by block (ScanBlock),
// so a record larger than memory can be split into pieces and the pieces
// scanned on several threads: each block after the first begins with the
// last Overlap() bytes of the block before it, and the blocks together give
// exactly the hits of the whole record, in the same order.
//
// How: each byte gets a 2-bit code (bits 1-2 of a, c, g, t in either case)
// and each position the code of the 4 bytes ending there. Every pattern (a
// site or its reverse complement) owns one bit of a 64-bit bucket mask; the
// tables of the last 16 letters of the patterns, 4 letters a table, hold for
// each 4-letter code the buckets whose pattern accepts it there (ambiguity
// codes set several codes). A position can only end a pattern when the
// tables' masks share a bit; only those positions are compared letter by
// letter. With 20 six-cutters about 0.6 % of the positions pass. Where the
// processor has AVX2 (and KQ_SIMD allows it, shared/simd_level.h) a vector
// filter runs first, 32 positions a step: each pattern also goes to one of
// 16 buckets, and the 4-bit codes of the last three pairs of letters are
// looked up by shuffles; only positions whose three look-ups share a bucket
// go on to the tables (the engine's filter, engine/site_search.cpp, with
// ambiguity codes setting several codes).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kq::restriction {

enum class Strand : std::uint8_t { Forward, Reverse };

struct SiteHit {
    std::uint64_t start = 0;  // 0-based, the site's leftmost base on the top strand
    std::uint32_t site = 0;   // index into the scanner's sites
    Strand strand = Strand::Forward;
    friend bool operator==(const SiteHit&, const SiteHit&) = default;
};

// Hits in the order every scan gives them: by start, then site, then strand.
inline bool HitBefore(const SiteHit& a, const SiteHit& b) {
    if (a.start != b.start)
        return a.start < b.start;
    if (a.site != b.site)
        return a.site < b.site;
    return a.strand < b.strand;
}

class SiteScanner {
  public:
    // `sites` must each be a valid site (NormalizedSite); an invalid one
    // throws std::invalid_argument naming it.
    explicit SiteScanner(std::vector<std::string> sites);
    ~SiteScanner();
    SiteScanner(SiteScanner&&) noexcept;
    SiteScanner& operator=(SiteScanner&&) noexcept;

    std::size_t SiteCount() const { return sites_.size(); }
    const std::string& Site(std::size_t index) const { return sites_[index]; }
    bool Palindromic(std::size_t index) const { return palindromic_[index]; }
    std::size_t LongestSite() const { return longest_; }
    // Bytes each block carries from the block before: the longest site less one.
    std::size_t Overlap() const { return longest_ > 0 ? longest_ - 1 : 0; }

    // The hits that lie wholly inside `bytes` (whose first byte is at
    // record offset `offset`) and start in [ownFrom, ownTo), appended to
    // `out` in HitBefore order.
    void Scan(std::span<const std::uint8_t> bytes, std::uint64_t offset, std::uint64_t ownFrom,
              std::uint64_t ownTo, std::vector<SiteHit>& out) const;

    // One block of a record: the first block has offset 0, every later one
    // begins with the Overlap() bytes before its new ones (all bytes before
    // them when there are fewer), so its offset is max(0, the previous
    // block's end - Overlap()). A block reports the
    // hits that start in it before its last Overlap() bytes; the record's
    // `last` block reports all the rest. For a circular record, pass the
    // record's first min(length, Overlap()) bytes as `circularHead` with the
    // last block: the sites across the end and the start are reported too.
    void ScanBlock(std::span<const std::uint8_t> bytes, std::uint64_t offset, bool last,
                   std::vector<SiteHit>& out,
                   std::optional<std::span<const std::uint8_t>> circularHead = std::nullopt) const;

    // The sites of a circular record of `length` bytes that start in its
    // last bytes and go on past its end into its first bytes: `tail` is the
    // record's last min(length, Overlap()) bytes, `head` its first as many.
    // A site longer than the record is never found. In HitBefore order.
    void ScanAcrossOrigin(std::span<const std::uint8_t> tail, std::span<const std::uint8_t> head,
                          std::uint64_t length, std::vector<SiteHit>& out) const;

    // Every hit of a whole record (across the origin too when circular).
    std::vector<SiteHit> ScanRecord(std::span<const std::uint8_t> record, bool circular) const;

    // False turns the vector filter off in scanners built afterwards (for
    // tests of both paths); it is on by default where the processor has it.
    static void AllowVectorFilter(bool allow);
    bool UsesVectorFilter() const { return vectorPairs_ > 0; }

  private:
    struct Pattern {
        std::uint32_t site;
        Strand strand;
        std::uint32_t length;
        std::uint32_t masks;  // offset of its letter masks in masks_
    };
    void BuildVectorFilter();
    template <int Windows>
    void Candidates(const std::uint8_t* bytes, std::size_t from, std::size_t to,
                    std::uint64_t offset, std::uint64_t ownFrom, std::uint64_t ownTo,
                    std::vector<SiteHit>& out) const;
    template <int Windows>
    void ScanEnds(const std::uint8_t* bytes, std::size_t size, std::size_t from, std::size_t to,
                  std::uint64_t offset, std::uint64_t ownFrom, std::uint64_t ownTo,
                  std::vector<SiteHit>& out) const;
    void Verify(std::uint64_t bucketBits, const std::uint8_t* bytes, std::size_t end,
                std::uint64_t offset, std::uint64_t ownFrom, std::uint64_t ownTo,
                std::vector<SiteHit>& out) const;

    std::vector<std::string> sites_;
    std::vector<bool> palindromic_;
    std::size_t longest_ = 0;
    std::size_t shortest_ = 0;
    std::vector<Pattern> patterns_;
    std::vector<std::uint8_t> masks_;
    int windows_ = 0;  // 4-letter tables in use (1 to 4)
    // tables_[w][code]: buckets accepting `code` at the w-th 4 letters from the end.
    std::vector<std::uint64_t> tables_;
    // Patterns of each bucket: bucketStart_[b] .. bucketStart_[b + 1] in bucketPatterns_.
    std::vector<std::uint32_t> bucketStart_;
    std::vector<std::uint32_t> bucketPatterns_;
    // The vector filter: pairs looked up (0: off), and per half of the 16
    // buckets, per pair (0 the last), per 4-bit pair code, the bucket bits.
    int vectorPairs_ = 0;
    alignas(16) std::uint8_t vectorTable_[2][3][16] = {};
};

}  // namespace kq::restriction
