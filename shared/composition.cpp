#include "shared/composition.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kq {

namespace {

enum Base : std::size_t { kAdenine = 0, kThymine = 1, kGuanine = 2, kCytosine = 3 };

// What one byte adds: its mass addend and, per base, how many it counts.
struct ByteRule {
    std::uint32_t mass = 0;
    std::array<std::uint32_t, 4> counts{};
};

using RuleTable = std::array<ByteRule, 256>;

constexpr RuleTable MakeRules(bool doubleStrand) {
    RuleTable rules{};
    auto set = [&rules](char letter, std::uint32_t mass, Base base, Base complement, bool both) {
        ByteRule& rule = rules[static_cast<unsigned char>(letter)];
        rule.mass = mass;
        rule.counts[base] += 1;
        if (both)
            rule.counts[complement] += 1;
    };
    if (doubleStrand) {
        set('a', 347 + 338, kAdenine, kThymine, true);
        set('g', 348 + 324, kGuanine, kCytosine, true);
        set('t', 338 + 347, kThymine, kAdenine, true);
        set('c', 324 + 348, kCytosine, kGuanine, true);
    } else {
        set('a', 347, kAdenine, kAdenine, false);
        set('g', 348, kGuanine, kGuanine, false);
        set('t', 338, kThymine, kThymine, false);
        set('c', 324, kCytosine, kCytosine, false);
    }
    return rules;
}

constexpr RuleTable kSingleRules = MakeRules(false);
constexpr RuleTable kDoubleRules = MakeRules(true);

// A histogram cell is 32 bits, so one pass takes at most this many bytes
// before its counts are folded into the running sums.
constexpr std::size_t kMaxPass = std::size_t{1} << 30;

// Below this size a block is counted byte by byte straight from the rule
// table: clearing and folding the histograms (4 x 256 cells) would cost
// more than the block itself.
constexpr std::size_t kSmallBlock = 2048;

}  // namespace

CompositionCounter::CompositionCounter(std::int16_t strandKind)
    : double_(strandKind == static_cast<std::int16_t>(StrandKind::Double)) {}

void CompositionCounter::Feed(std::span<const std::uint8_t> block) {
    const RuleTable& rules = double_ ? kDoubleRules : kSingleRules;
    if (block.size() < kSmallBlock) {
        total_ += static_cast<std::uint32_t>(block.size());
        for (const std::uint8_t b : block) {
            const ByteRule& rule = rules[b];
            massSum_ += rule.mass;
            for (std::size_t base = 0; base < 4; ++base) counts_[base] += rule.counts[base];
        }
        return;
    }
    while (!block.empty()) {
        const std::span<const std::uint8_t> pass = block.first(std::min(block.size(), kMaxPass));
        block = block.subspan(pass.size());

        // Four interleaved histograms: consecutive equal bytes (long runs of
        // one letter are common) then hit different cells, so the increments
        // do not wait on each other.
        std::array<std::array<std::uint32_t, 256>, 4> histogram{};
        const std::uint8_t* p = pass.data();
        const std::size_t size = pass.size();
        std::size_t i = 0;
        for (; i + 4 <= size; i += 4) {
            ++histogram[0][p[i]];
            ++histogram[1][p[i + 1]];
            ++histogram[2][p[i + 2]];
            ++histogram[3][p[i + 3]];
        }
        for (; i < size; ++i) ++histogram[0][p[i]];

        // Fold into the running sums, modulo 2^32.
        total_ += static_cast<std::uint32_t>(size);
        for (std::size_t b = 0; b < 256; ++b) {
            const std::uint32_t n =
                histogram[0][b] + histogram[1][b] + histogram[2][b] + histogram[3][b];
            if (n == 0)
                continue;
            const ByteRule& rule = rules[b];
            massSum_ += n * rule.mass;
            for (std::size_t base = 0; base < 4; ++base) counts_[base] += n * rule.counts[base];
        }
    }
}

Composition CompositionCounter::Result() const {
    // The link correction, 18 per link for one strand and twice that for two.
    const std::uint32_t link = double_ ? 36u : 18u;
    const std::uint32_t mass = massSum_ - link * (total_ - 1u);
    // Conversion of an unsigned value to a signed type is modular in C++20.
    Composition result;
    result.total = static_cast<std::int32_t>(total_);
    result.adenine = static_cast<std::int32_t>(counts_[kAdenine]);
    result.thymine = static_cast<std::int32_t>(counts_[kThymine]);
    result.guanine = static_cast<std::int32_t>(counts_[kGuanine]);
    result.cytosine = static_cast<std::int32_t>(counts_[kCytosine]);
    result.mass = static_cast<std::int32_t>(mass);
    return result;
}

Composition CountComposition(std::span<const std::uint8_t> stretch, std::int16_t strandKind) {
    CompositionCounter counter(strandKind);
    counter.Feed(stretch);
    return counter.Result();
}

std::string_view StrandHeading(std::int16_t strandKind) {
    switch (strandKind) {
        case static_cast<std::int16_t>(StrandKind::Single):
            return "Counts for single strand DNA";
        case static_cast<std::int16_t>(StrandKind::Double):
            return "Counts for double strand DNA";
        default:
            return "";
    }
}

}  // namespace kq
