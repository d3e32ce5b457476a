#include "engine/codon_translation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "dos/record_file.h"
#include "engine/pair_count.h"
#include "engine/sequence_pass.h"
#include "engine/source_check.h"
#include "engine/text_format.h"
#include "shared/protein_tables.h"

namespace kq::engine {

namespace {

// The ResidueTable entry of a triplet code, 0 for none.
std::array<std::uint8_t, 128> MakeEntryOfCode() {
    std::array<std::uint8_t, 128> entry{};
    for (std::size_t code = 0; code < 64; ++code) entry[code] = kq::kEntryOfTriplet[code];
    return entry;
}

const std::array<std::uint8_t, 128> kEntryOfCode = MakeEntryOfCode();

// Triplets translated per chunk: their codes fit in L2 and every channel's
// chunk of text (at most 16 bytes a residue) stays about 1 MiB.
constexpr std::size_t kChunkTriplets = std::size_t{1} << 16;

// The longest residue text with its line end: "phenylalanine" + CR LF.
constexpr std::size_t kPieceSize = 16;

// Triplets of one stretch that is checked for bytes other than a, c, g, t
// before it is counted: a clean stretch takes the fast count.
constexpr std::size_t kCheckedTriplets = 4096;

// Below this many triplets the table count adds to the totals directly.
constexpr std::size_t kSmallCount = 64;

// Text waiting for a channel is handed to its sink once it reaches this
// size, and at the end of every block fed: a few large writes, each
// straight from this buffer to the descriptor.
constexpr std::size_t kOutputBytes = std::size_t{1} << 20;

struct FreeBuffer {
    void operator()(char* p) const noexcept { std::free(p); }
};

}  // namespace

// One channel that is on: the text of every triplet code in its style, and
// the text not yet handed to its sink.
struct CodonTranslator::Output {
    LineSink* sink = nullptr;
    bool oneLetter = false;
    // The length every residue's text has when all have the same (style 1,
    // and style 0), else 0.
    std::size_t fixedLength = 0;
    std::array<char, 128> letter{};                         // style 0: the code's letter
    std::array<std::uint8_t, 128> length{};                 // bytes of the code's text (0: none)
    std::array<std::array<char, kPieceSize>, 128> piece{};  // styles 1 and 2
    // Style 0: the letters of the two triplets of a pair key, the first in
    // the low byte.
    std::array<std::uint16_t, kPairKeys> pairLetters{};
    std::unique_ptr<char, FreeBuffer> text;  // page-aligned
    std::size_t capacity = 0;
    std::size_t used = 0;

    Output(const ResidueChannel& channel) : sink(channel.sink), oneLetter(channel.style == 0) {
        bool sameLength = true;
        for (std::size_t code = 0; code < 128; ++code) {
            const int entry = kEntryOfCode[code];
            if (entry == 0)
                continue;
            const std::string_view name = kq::ResidueName(entry, channel.style);
            std::string_view end = oneLetter ? std::string_view{} : channel.lineEnd;
            if (name.size() + end.size() > kPieceSize)
                end = end.substr(0, kPieceSize - name.size());
            std::string shown(name);
            shown.append(end);
            std::memcpy(piece[code].data(), shown.data(), shown.size());
            length[code] = static_cast<std::uint8_t>(shown.size());
            letter[code] = name.empty() ? '\0' : name[0];
            if (fixedLength == 0)
                fixedLength = shown.size();
            sameLength = sameLength && fixedLength == shown.size();
        }
        if (!sameLength)
            fixedLength = 0;
        for (std::size_t key = 0; key < kPairKeys; ++key) {
            const auto first = static_cast<unsigned char>(letter[kCodeOfKey[key >> 6]]);
            const auto second = static_cast<unsigned char>(letter[kCodeOfKey[key & 63]]);
            pairLetters[key] = static_cast<std::uint16_t>(first | second << 8);
        }
        const std::size_t bytes =
            kOutputBytes + kChunkTriplets * (oneLetter ? 1 : kPieceSize) + kPieceSize;
        capacity = (bytes + 4095) / 4096 * 4096;
        text.reset(static_cast<char*>(std::aligned_alloc(4096, capacity)));
        if (!text)
            throw std::bad_alloc();
    }

    // Room for the text of `count` more triplets (one more chunk).
    char* Room() {
        if (used >= kOutputBytes)
            Flush();
        return text.get() + used;
    }

    void Flush() {
        if (used != 0) {
            const std::size_t n = used;
            used = 0;
            sink->Write(std::string_view(text.get(), n));
        }
    }

    // Renders the codes of one chunk after the text in hand. When every
    // triplet of the chunk names a residue (`allResidues`) and the texts
    // have one length, each lands at a fixed place; otherwise every triplet
    // writes a whole piece and advances by its length (0 for a triplet that
    // matches nothing). No branch per triplet either way.
    void Render(const std::uint8_t* codes, std::size_t count, bool allResidues) {
        char* out = Room();
        std::size_t at = 0;
        if (allResidues && oneLetter) {
            for (std::size_t i = 0; i < count; ++i) out[i] = letter[codes[i]];
            at = count;
        } else if (allResidues && fixedLength != 0) {
            for (std::size_t i = 0; i < count; ++i)
                std::memcpy(out + i * fixedLength, piece[codes[i]].data(), kPieceSize);
            at = count * fixedLength;
        } else if (oneLetter) {
            for (std::size_t i = 0; i < count; ++i) {
                out[at] = letter[codes[i]];
                at += length[codes[i]];
            }
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                std::memcpy(out + at, piece[codes[i]].data(), kPieceSize);
                at += length[codes[i]];
            }
        }
        used += at;
    }
};

CodonTranslator::CodonTranslator(std::span<const ResidueChannel> channels)
    : checkedCount_(HasCheckedCount()) {
    for (const ResidueChannel& channel : channels) {
        if (channel.sink != nullptr && channel.style >= 0 && channel.style <= 2)
            outputs_.emplace_back(channel);
    }
    if (!outputs_.empty())
        codes_.resize(kChunkTriplets);
}

CodonTranslator::~CodonTranslator() = default;

void CodonTranslator::CountByTable(const std::uint8_t* bytes, std::size_t n, std::uint8_t* codes) {
    if (n < kSmallCount) {
        // The few triplets after a checked stretch: straight into the totals
        // (the histograms below cost more to clear and add up).
        for (std::size_t i = 0; i < n; ++i, bytes += 3) {
            const std::uint8_t code = TripletCode(bytes);
            if (codes != nullptr)
                codes[i] = code;
            ++byCode_[code];
        }
        return;
    }
    // Four histograms side by side, so that runs of one triplet do not wait
    // on their own increments.
    std::uint32_t hist[4][128] = {};
    const std::uint8_t* p = bytes;
    std::size_t i = 0;
    if (codes == nullptr) {
        for (; i + 4 <= n; i += 4, p += 12) {
            ++hist[0][TripletCode(p)];
            ++hist[1][TripletCode(p + 3)];
            ++hist[2][TripletCode(p + 6)];
            ++hist[3][TripletCode(p + 9)];
        }
        for (; i < n; ++i, p += 3) ++hist[0][TripletCode(p)];
    } else {
        for (; i + 4 <= n; i += 4, p += 12) {
            const std::uint8_t c0 = TripletCode(p), c1 = TripletCode(p + 3);
            const std::uint8_t c2 = TripletCode(p + 6), c3 = TripletCode(p + 9);
            codes[i] = c0;
            codes[i + 1] = c1;
            codes[i + 2] = c2;
            codes[i + 3] = c3;
            ++hist[0][c0];
            ++hist[1][c1];
            ++hist[2][c2];
            ++hist[3][c3];
        }
        for (; i < n; ++i, p += 3) {
            codes[i] = TripletCode(p);
            ++hist[0][codes[i]];
        }
    }
    for (std::size_t code = 0; code < 128; ++code)
        byCode_[code] +=
            std::uint64_t{hist[0][code]} + hist[1][code] + hist[2][code] + hist[3][code];
}

void CodonTranslator::CountClean(const std::uint8_t* bytes, std::size_t n, std::uint8_t* codes) {
    if (pairs_.empty())
        pairs_.assign(kPairKeys, 0);
    std::uint32_t* pairs = pairs_.data();
    const std::uint8_t* p = bytes;
    const std::size_t pairCount = LoadablePairs(n);
    if (codes == nullptr) {
        CountCleanPairs(std::span(bytes, 3 * n), pairCount, pairs, true);
        p += 6 * pairCount;
    } else {
        for (std::size_t k = 0; k < pairCount; ++k, p += 6) {
            const std::size_t key = PairKeyAt(p);
            codes[2 * k] = kCodeOfKey[key >> 6];
            codes[2 * k + 1] = kCodeOfKey[key & 63];
            ++pairs[key];
        }
    }
    HoldPairs(pairCount);
    CountByTable(p, n - 2 * pairCount, codes == nullptr ? nullptr : codes + 2 * pairCount);
}

void CodonTranslator::HoldPairs(std::size_t pairCount) {
    pairsHeld_ += pairCount;
    if (pairsHeld_ < (std::uint64_t{1} << 31))
        return;
    for (std::size_t key = 0; key < kPairKeys; ++key) {
        byCode_[kCodeOfKey[key >> 6]] += pairs_[key];
        byCode_[kCodeOfKey[key & 63]] += pairs_[key];
        pairs_[key] = 0;
    }
    pairsHeld_ = 0;
}

void CodonTranslator::CountHidden(const std::uint8_t* bytes, std::size_t n) {
    if (pairs_.empty())
        pairs_.assign(kPairKeys, 0);
    const std::size_t taken =
        CountCheckedPairs(std::span(bytes, 3 * n), pairs_.data(), byCode_.data());
    if (taken == 0 && !checkedCount_) {
        // No checked form on this processor: check, then count.
        if (FindMistake(std::span(bytes, 3 * n)) == 3 * n)
            CountClean(bytes, n, nullptr);
        else
            CountByTable(bytes, n, nullptr);
        return;
    }
    HoldPairs(taken / 2);
    CountByTable(bytes + 3 * taken, n - taken, nullptr);
}

void CodonTranslator::Translate(const std::uint8_t* bytes, std::size_t triplets) {
    if (outputs_.empty()) {
        // Nothing shown: only the totals, stretch by stretch.
        for (std::size_t done = 0; done < triplets;) {
            const std::size_t m = std::min(triplets - done, kCheckedTriplets);
            CountHidden(bytes + 3 * done, m);
            done += m;
        }
        return;
    }
    std::uint8_t* codes = codes_.data();
    if (outputs_.size() == 1 && outputs_.front().oneLetter) {
        TranslateToLetters(bytes, triplets);
        return;
    }
    while (triplets > 0) {
        const std::size_t n = std::min(triplets, kChunkTriplets);
        // Stretch by stretch: clean stretches take the fast count.
        bool allResidues = true;
        for (std::size_t done = 0; done < n;) {
            const std::size_t m = std::min(n - done, kCheckedTriplets);
            const std::uint8_t* stretch = bytes + 3 * done;
            std::uint8_t* stretchCodes = codes == nullptr ? nullptr : codes + done;
            if (FindMistake(std::span(stretch, 3 * m)) == 3 * m) {
                CountClean(stretch, m, stretchCodes);
            } else {
                CountByTable(stretch, m, stretchCodes);
                allResidues = false;
            }
            done += m;
        }
        for (Output& output : outputs_) output.Render(codes, n, allResidues);
        bytes += 3 * n;
        triplets -= n;
    }
}

void CodonTranslator::TranslateToLetters(const std::uint8_t* bytes, std::size_t triplets) {
    Output& output = outputs_.front();
    if (pairs_.empty())
        pairs_.assign(kPairKeys, 0);
    std::uint8_t* codes = codes_.data();
    while (triplets > 0) {
        const std::size_t n = std::min(triplets, kChunkTriplets);
        char* out = output.Room();
        std::size_t at = 0;
        for (std::size_t done = 0; done < n;) {
            const std::size_t m = std::min(n - done, kCheckedTriplets);
            const std::uint8_t* stretch = bytes + 3 * done;
            if (FindMistake(std::span(stretch, 3 * m)) == 3 * m) {
                // Every triplet names a residue of one letter.
                const std::size_t pairCount = LoadablePairs(m);
                LetterPairs(stretch, pairCount, 3 * m, pairs_.data(), output.pairLetters.data(),
                            out + at);
                HoldPairs(pairCount);
                at += 2 * pairCount;
                const std::size_t rest = m - 2 * pairCount;
                CountByTable(stretch + 6 * pairCount, rest, codes);
                for (std::size_t i = 0; i < rest; ++i) out[at + i] = output.letter[codes[i]];
                at += rest;
            } else {
                CountByTable(stretch, m, codes);
                for (std::size_t i = 0; i < m; ++i) {
                    out[at] = output.letter[codes[i]];
                    at += output.length[codes[i]];
                }
            }
            done += m;
        }
        output.used += at;
        bytes += 3 * n;
        triplets -= n;
    }
}

void CodonTranslator::Feed(std::span<const std::uint8_t> block) {
    if (block.empty())
        return;
    std::size_t used = 0;
    if (carried_ > 0) {
        const std::size_t take = std::min(block.size(), 3 - carried_);
        std::memcpy(carry_.data() + carried_, block.data(), take);
        carried_ += take;
        used = take;
        if (carried_ < 3)
            return;
        Translate(carry_.data(), 1);
        carried_ = 0;
    }
    const std::size_t whole = (block.size() - used) / 3;
    Translate(block.data() + used, whole);
    used += 3 * whole;
    carried_ = block.size() - used;
    std::memcpy(carry_.data(), block.data() + used, carried_);
    // Everything of this block reaches its sink before the next is read.
    for (Output& output : outputs_) output.Flush();
}

void CodonTranslator::Finish() {
    carried_ = 0;
    for (Output& output : outputs_) output.Flush();
}

TranslationCounts CodonTranslator::Counts() const {
    std::array<std::uint64_t, 128> byCode = byCode_;
    for (std::size_t key = 0; key < pairs_.size(); ++key) {
        byCode[kCodeOfKey[key >> 6]] += pairs_[key];
        byCode[kCodeOfKey[key & 63]] += pairs_[key];
    }
    std::array<std::uint64_t, 22> residues{};
    std::uint64_t triplets = 0;
    for (std::size_t code = 0; code < 128; ++code) {
        residues[kEntryOfCode[code]] += byCode[code];
        triplets += byCode[code];
    }
    TranslationCounts counts;
    kq::Mass mass = 0;
    for (int entry = 1; entry <= kq::kResidueEntries; ++entry) {
        const auto e = static_cast<std::size_t>(entry);
        counts.residueCount[e] = static_cast<kq::Count>(residues[e]);
        mass += static_cast<kq::Mass>(residues[e]) * kq::ResidueTable[e - 1].mass;
    }
    counts.tripletCount = static_cast<kq::Count>(triplets);
    counts.proteinMass = mass;
    return counts;
}

TranslationCounts TranslateFile(kq::dos::RecordFile& file,
                                std::span<const ResidueChannel> channels) {
    CodonTranslator translator(channels);
    std::uint64_t bytesRead = 0;
    for (auto block = file.ReadBlock(); !block.empty(); block = file.ReadBlock()) {
        translator.Feed(block);
        bytesRead += block.size();
    }
    translator.Finish();
    EndSequencePass(file, bytesRead);
    return translator.Counts();
}

}  // namespace kq::engine
