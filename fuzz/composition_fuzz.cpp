// The composition counter against a plain count: any bytes fed in three
// pieces, either strand kind, with and without the 32-byte compares.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "shared/composition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const auto strand = in.ConsumeIntegralInRange<std::int16_t>(0, 2);
    // Set anew on every input, before the counter is built, so a choice made for an earlier input
    // does not carry over.
    kq::CompositionCounter::AllowWideCompares(in.ConsumeBool());
    const std::size_t cut1 = in.ConsumeIntegral<std::uint16_t>();
    const std::size_t cut2 = in.ConsumeIntegral<std::uint16_t>();
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The remainder is taken of the size plus one, so a cut can fall at either end and leave a
    // piece empty. With 10 bytes, cut1 = 25 gives a = 3 and cut2 = 20 gives b = 3 + 20 % 8 = 7,
    // hence pieces of 3, 4 and 3 bytes.
    const std::size_t a = bytes.empty() ? 0 : cut1 % (bytes.size() + 1);
    const std::size_t b = a + (bytes.size() == a ? 0 : cut2 % (bytes.size() - a + 1));

    kq::CompositionCounter counter(strand);
    counter.Feed({p, a});
    counter.Feed({p + a, b - a});
    counter.Feed({p + b, bytes.size() - b});
    const kq::Composition got = counter.Result();

    // Only the four lower-case letters are counted; other bytes still add to the total and,
    // through n, to the mass.
    std::uint32_t na = 0, nc = 0, ng = 0, nt = 0;
    for (const char ch : bytes) {
        na += ch == 'a';
        nc += ch == 'c';
        ng += ch == 'g';
        nt += ch == 't';
    }
    const auto n = static_cast<std::uint32_t>(bytes.size());
    kq::Composition want;
    want.total = static_cast<std::int32_t>(n);
    if (strand == 1) {
        want.adenine = want.thymine = static_cast<std::int32_t>(na + nt);
        want.guanine = want.cytosine = static_cast<std::int32_t>(ng + nc);
        // Unsigned arithmetic wraps on purpose here: with no bytes, n - 1 is the largest 32-bit
        // value and the mass comes out as 36 (18 in the other branch). For "at" it is 685 * 2 - 36
        // = 1334.
        want.mass = static_cast<std::int32_t>(685u * (na + nt) + 672u * (ng + nc) - 36u * (n - 1u));
    } else {
        want.adenine = static_cast<std::int32_t>(na);
        want.thymine = static_cast<std::int32_t>(nt);
        want.guanine = static_cast<std::int32_t>(ng);
        want.cytosine = static_cast<std::int32_t>(nc);
        want.mass = static_cast<std::int32_t>(347u * na + 348u * ng + 338u * nt + 324u * nc -
                                              18u * (n - 1u));
    }
    KQ_FUZZ_CHECK(got == want);
    return 0;
}
