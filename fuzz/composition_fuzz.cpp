// The composition counter against a plain count: any bytes fed in three
// pieces, either strand kind, with and without the 32-byte compares.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "shared/composition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // Only 1 selects the paired totals below. 0 and 2 must both give the plain ones.
    const auto strand = in.ConsumeIntegralInRange<std::int16_t>(0, 2);
    // The switch is static and outlives a run, so it is set for each input before the counter is
    // built.
    kq::CompositionCounter::AllowWideCompares(in.ConsumeBool());
    const std::size_t cut1 = in.ConsumeIntegral<std::uint16_t>();
    const std::size_t cut2 = in.ConsumeIntegral<std::uint16_t>();
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The + 1 allows a cut at the very end, so pieces may be empty. With 10 bytes, cuts of 25 and
    // 20 give a = 25 % 11 = 3 and b = 3 + 20 % 8 = 7.
    const std::size_t a = bytes.empty() ? 0 : cut1 % (bytes.size() + 1);
    const std::size_t b = a + (bytes.size() == a ? 0 : cut2 % (bytes.size() - a + 1));

    kq::CompositionCounter counter(strand);
    counter.Feed({p, a});
    counter.Feed({p + a, b - a});
    counter.Feed({p + b, bytes.size() - b});
    const kq::Composition got = counter.Result();

    std::int64_t na = 0, nc = 0, ng = 0, nt = 0;
    for (const char ch : bytes) {
        na += ch == 'a';
        nc += ch == 'c';
        ng += ch == 'g';
        nt += ch == 't';
    }
    // n counts all bytes, not only the four letters, and is signed so that n - 1 is -1 for an
    // empty input.
    const auto n = static_cast<std::int64_t>(bytes.size());
    kq::Composition want;
    want.total = n;
    if (strand == 1) {
        want.adenine = want.thymine = na + nt;
        want.guanine = want.cytosine = ng + nc;
        // For "at" this gives 685 * 2 - 36 = 1334, and the other branch 347 + 338 - 18 = 667.
        want.mass = 685 * (na + nt) + 672 * (ng + nc) - 36 * (n - 1);
    } else {
        want.adenine = na;
        want.thymine = nt;
        want.guanine = ng;
        want.cytosine = nc;
        want.mass = 347 * na + 348 * ng + 338 * nt + 324 * nc - 18 * (n - 1);
    }
    KQ_FUZZ_CHECK(got == want);
    return 0;
}
