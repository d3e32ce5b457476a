// The translation against a plain triplet-by-triplet look-up in the codon
// table: any bytes fed in pieces, up to three channels of any naming style;
// the counts and every channel's text must be the same.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codon_translation.h"
#include "engine/line_sink.h"
#include "fuzz_support.h"
#include "shared/protein_tables.h"

namespace {

// Gathers everything one channel writes into a single string for comparison at the end. The line
// end is held as a view, which stays valid because the callers pass string literals.
class TextSink final : public kq::engine::LineSink {
  public:
    explicit TextSink(std::string_view lineEnd) : lineEnd_(lineEnd) {}
    void Write(std::string_view text) override { text_ += text; }
    void WriteLine(std::string_view text) override {
        text_ += text;
        text_ += lineEnd_;
    }
    std::string_view LineEnd() const override { return lineEnd_; }
    const std::string& Text() const { return text_; }

  private:
    std::string_view lineEnd_;
    std::string text_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::size_t channelCount = in.ConsumeIntegralInRange<std::size_t>(0, 3);
    std::vector<TextSink> sinks;
    std::vector<kq::engine::ResidueChannel> channels;
    // The channels keep pointers to elements of this vector, so it must not reallocate while sinks
    // are added; reserving the final count first guarantees that.
    sinks.reserve(channelCount);
    for (std::size_t c = 0; c < channelCount; ++c) {
        const std::string_view lineEnd = in.ConsumeBool() ? "\r\n" : "\n";
        // The range goes one past the valid styles 0 to 2 on both sides; the model below expects
        // channels with style -1 or 3 to receive no text.
        const auto style = static_cast<std::int16_t>(in.ConsumeIntegralInRange(-1, 3));
        sinks.emplace_back(lineEnd);
        channels.push_back({&sinks.back(), style, lineEnd});
    }
    const std::size_t cut = in.ConsumeIntegral<std::uint16_t>();
    std::string bytes;
    while (in.remaining_bytes() > 0) {
        // Mostly the four letters, so that long clean stretches occur.
        const auto b = in.ConsumeIntegral<std::uint8_t>();
        bytes += b < 240 ? "acgt"[b & 3] : static_cast<char>(b);
    }

    kq::engine::CodonTranslator translator(channels);
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The cut may fall inside a triplet, so the translator has to carry bytes from one piece to
    // the next. For "acgtacg" and cut = 12, a = 12 % 8 = 4: the pieces "acgt" and "acg" must still
    // give the triplets acg and tac, with the last g left over.
    const std::size_t a = bytes.empty() ? 0 : cut % (bytes.size() + 1);
    translator.Feed({p, a});
    translator.Feed({p + a, bytes.size() - a});
    translator.Finish();

    kq::engine::TranslationCounts want;
    std::vector<std::string> texts(channelCount);
    // One or two bytes left at the end form no triplet and are not counted.
    for (std::size_t t = 0; t + 3 <= bytes.size(); t += 3) {
        ++want.tripletCount;
        // Entry 0 means the triplet has no residue: it counts as a triplet but adds no mass and no
        // text. Other entries start at 1, so the residue count is indexed by the entry itself and
        // the residue table by entry - 1.
        const int entry = kq::EntryOfTriplet(std::string_view(bytes).substr(t, 3));
        if (entry == 0)
            continue;
        ++want.residueCount[static_cast<std::size_t>(entry)];
        want.proteinMass += kq::ResidueTable[static_cast<std::size_t>(entry - 1)].mass;
        for (std::size_t c = 0; c < channelCount; ++c) {
            const int style = channels[c].style;
            if (style < 0 || style > 2)
                continue;
            texts[c] += kq::ResidueName(entry, style);
            // Style 0 runs the residue names together; styles 1 and 2 put a line end after each
            // one.
            if (style != 0)
                texts[c] += channels[c].lineEnd;
        }
    }
    KQ_FUZZ_CHECK(translator.Counts() == want);
    for (std::size_t c = 0; c < channelCount; ++c) KQ_FUZZ_CHECK(sinks[c].Text() == texts[c]);
    return 0;
}
