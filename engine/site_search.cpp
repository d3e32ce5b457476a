#include "engine/site_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace kq::engine {

namespace {

constexpr std::size_t kMaxIndexLength = 8;  // 4^8 cells of 2 bytes: 128 KiB
constexpr std::uint8_t kNoBase = 4;

// a 0, c 1, g 2, t 3; every other byte 4.
constexpr std::array<std::uint8_t, 256> MakeBaseCodes() {
    std::array<std::uint8_t, 256> codes{};
    codes.fill(kNoBase);
    codes['a'] = 0;
    codes['c'] = 1;
    codes['g'] = 2;
    codes['t'] = 3;
    return codes;
}
constexpr std::array<std::uint8_t, 256> kBaseCodes = MakeBaseCodes();

bool OnlyBases(std::string_view site) {
    return std::all_of(site.begin(), site.end(),
                       [](char c) { return kBaseCodes[static_cast<unsigned char>(c)] != kNoBase; });
}

// The rolling code of the last k letters of a site.
std::uint64_t TailCode(std::string_view site, std::size_t k) {
    std::uint64_t code = 0;
    for (std::size_t i = site.size() - k; i < site.size(); ++i)
        code = code * 4 + kBaseCodes[static_cast<unsigned char>(site[i])];
    return code;
}

}  // namespace

struct SiteSearch::Group {
    std::size_t k = 0;
    std::uint64_t mask = 0;
    // Per code of the last k bytes: 1 + the first site of its chain, or 0.
    std::vector<std::uint16_t> head;
};

SiteSearch::SiteSearch(std::vector<std::string> sites, std::size_t blockSize)
    : sites_(std::move(sites)),
      hits_(sites_.size()),
      next_(sites_.size(), 0),
      blockSize_(blockSize) {
    std::size_t longest = 0;
    for (std::size_t s = 0; s < sites_.size(); ++s) {
        std::string& site = sites_[s];
        if (site.size() > kMaxSiteLength)
            site.resize(kMaxSiteLength);
        longest = std::max(longest, site.size());
        if (site.empty())
            continue;
        if (!OnlyBases(site) || s >= 0xFFFF) {
            otherSites_.push_back(s);
            continue;
        }
        const std::size_t k = std::min(site.size(), kMaxIndexLength);
        auto group =
            std::find_if(groups_.begin(), groups_.end(), [k](const Group& g) { return g.k == k; });
        if (group == groups_.end()) {
            Group g;
            g.k = k;
            g.mask = (std::uint64_t{1} << (2 * k)) - 1;
            g.head.assign(std::size_t{1} << (2 * k), 0);
            groups_.push_back(std::move(g));
            group = groups_.end() - 1;
        }
        // Appended at the chain's end, so sites sharing a cell keep list order
        // (only the order within each site's own hits matters, but a stable
        // walk is easier to reason about).
        std::uint16_t* link = &group->head[TailCode(site, k)];
        while (*link != 0) link = &next_[*link - 1];
        *link = static_cast<std::uint16_t>(s + 1);
    }
    keep_ = longest > 0 ? longest - 1 : 0;
    buffer_ = std::make_unique<std::uint8_t[]>(keep_ + blockSize_);
}

SiteSearch::~SiteSearch() = default;

std::span<std::uint8_t> SiteSearch::ReadArea() {
    return {buffer_.get() + kept_, blockSize_};
}

void SiteSearch::Feed(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), blockSize_);
        std::memcpy(ReadArea().data(), bytes.data(), n);
        Commit(n);
        bytes = bytes.subspan(n);
    }
}

void SiteSearch::Commit(std::size_t count) {
    count = std::min(count, blockSize_);
    if (count == 0)
        return;
    const std::uint8_t* buffer = buffer_.get();
    const std::size_t end = kept_ + count;
    if (!groups_.empty())
        ScanIndexed(buffer, kept_, end);
    if (!otherSites_.empty())
        ScanOther(buffer, kept_, end);
    seen_ += count;
    // Keep the last bytes for windows that cross into the next block.
    const std::size_t keep = std::min<std::size_t>(keep_, end);
    std::memmove(buffer_.get(), buffer_.get() + end - keep, keep);
    kept_ = keep;
}

// buffer[0] is the byte at offset seen_ - kept_; [from, to) are new bytes.
void SiteSearch::ScanIndexed(const std::uint8_t* buffer, std::size_t from, std::size_t to) {
    const std::uint64_t base = seen_ - kept_;
    // Offsets relative to buffer[0]; the last non-base byte may lie before it.
    std::int64_t lastBad = lastBad_ - static_cast<std::int64_t>(base);
    std::uint64_t code = code_;

    auto confirm = [&](std::uint16_t link, std::size_t i) {
        while (link != 0) {
            const std::size_t s = link - 1u;
            const std::string& site = sites_[s];
            const std::size_t length = site.size();
            if (i + 1 >= length && std::memcmp(buffer + i + 1 - length, site.data(), length) == 0)
                hits_[s].Add(base + i + 2 - length);
            link = next_[s];
        }
    };

    if (groups_.size() == 1) {
        // The common case (e.g. a list of six-cutters): one table.
        const std::uint16_t* head = groups_[0].head.data();
        const std::uint64_t mask = groups_[0].mask;
        const auto k = static_cast<std::int64_t>(groups_[0].k);
        for (std::size_t i = from; i < to; ++i) {
            const std::uint8_t v = kBaseCodes[buffer[i]];
            code = code * 4 + (v & 3u);
            if (v == kNoBase)
                lastBad = static_cast<std::int64_t>(i);
            const std::uint16_t link = head[code & mask];
            if (link != 0 && static_cast<std::int64_t>(i) - lastBad >= k) [[unlikely]]
                confirm(link, i);
        }
    } else {
        for (std::size_t i = from; i < to; ++i) {
            const std::uint8_t v = kBaseCodes[buffer[i]];
            code = code * 4 + (v & 3u);
            if (v == kNoBase)
                lastBad = static_cast<std::int64_t>(i);
            const std::int64_t run = static_cast<std::int64_t>(i) - lastBad;
            for (const Group& group : groups_) {
                const std::uint16_t link = group.head[code & group.mask];
                if (link != 0 && run >= static_cast<std::int64_t>(group.k)) [[unlikely]]
                    confirm(link, i);
            }
        }
    }
    code_ = code;
    lastBad_ = lastBad + static_cast<std::int64_t>(base);
}

void SiteSearch::ScanOther(const std::uint8_t* buffer, std::size_t from, std::size_t to) {
    const std::uint64_t base = seen_ - kept_;
    const std::string_view text(reinterpret_cast<const char*>(buffer), to);
    for (const std::size_t s : otherSites_) {
        const std::string& site = sites_[s];
        const std::size_t length = site.size();
        // Start where a window first reaches into the new bytes.
        std::size_t at = from >= length - 1 ? from - (length - 1) : 0;
        while (at + length <= to) {
            const void* found = ::memmem(text.data() + at, to - at, site.data(), length);
            if (found == nullptr)
                break;
            const auto index =
                static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
            hits_[s].Add(base + index + 1);
            at = index + 1;
        }
    }
}

std::uint64_t SiteSearch::HitCount(std::size_t index) const {
    if (sites_[index].empty())
        return seen_;
    return hits_[index].Count();
}

}  // namespace kq::engine
