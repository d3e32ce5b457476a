// The site search kernel against a plain search: up to eight sites, mostly
// of a, c, g and t, over a sequence fed in pieces of any size, at every
// vector level and block size; every site's positions must be the same.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/site_search.h"
#include "fuzz_support.h"
#include "shared/simd_level.h"

namespace {

// Bytes that are mostly the four letters, so that sites are found.
std::string Letters(FuzzedDataProvider& in, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length && in.remaining_bytes() > 0; ++i) {
        const auto b = in.ConsumeIntegral<std::uint8_t>();
        text += b < 224 ? "acgt"[b & 3] : static_cast<char>(b);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kq::engine::SiteSearch;
    FuzzedDataProvider in(data, size);
    constexpr kq::SimdLevel kLevels[] = {kq::SimdLevel::Scalar, kq::SimdLevel::Ssse3,
                                         kq::SimdLevel::Avx2};
    kq::LimitSimdLevel(kLevels[in.ConsumeIntegralInRange(0, 2)]);
    const std::size_t blockSize = in.ConsumeIntegralInRange<std::size_t>(1, 4096);
    std::vector<std::string> sites(in.ConsumeIntegralInRange<std::size_t>(1, 8));
    for (std::string& site : sites)
        site = Letters(in, in.ConsumeIntegralInRange<std::size_t>(0, 12));
    const std::size_t cut = in.ConsumeIntegral<std::uint16_t>();
    const std::string sequence = Letters(in, in.remaining_bytes());

    SiteSearch search(sites, blockSize);
    // Two pieces, each fed through the read area in blocks.
    const std::size_t first = sequence.empty() ? 0 : cut % (sequence.size() + 1);
    search.Feed({reinterpret_cast<const std::uint8_t*>(sequence.data()), first});
    search.Feed(
        {reinterpret_cast<const std::uint8_t*>(sequence.data()) + first, sequence.size() - first});
    KQ_FUZZ_CHECK(search.BytesSeen() == sequence.size());
    for (std::size_t s = 0; s < sites.size(); ++s) {
        std::vector<std::uint64_t> want;
        for (std::size_t p = 0; p < sequence.size(); ++p) {
            if (sequence.compare(p, sites[s].size(), sites[s]) == 0 &&
                p + sites[s].size() <= sequence.size())
                want.push_back(p + 1);
        }
        std::vector<std::uint64_t> got;
        search.ForEachHit(s, [&](std::uint64_t p) { got.push_back(p); });
        KQ_FUZZ_CHECK(got == want);
        KQ_FUZZ_CHECK(search.HitCount(s) == want.size());
    }
    return 0;
}
