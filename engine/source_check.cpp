#include "engine/source_check.h"

#include <array>
#include <bit>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "dos/console.h"
#include "dos/interruption.h"
#include "dos/record_file.h"
#include "dos/speaker.h"
#include "dos/text_file.h"
#include "engine/analyses.h"
#include "engine/engine_context.h"
#include "engine/sequence_pass.h"
#include "engine/text_format.h"
#include "shared/file_kinds.h"
#include "shared/simd_level.h"

namespace kq::engine {

namespace {

// 1 for a byte that is a mistake, 0 for "a", "c", "g" and "t".
constexpr std::array<std::uint8_t, 256> MakeMistakeClass() {
    std::array<std::uint8_t, 256> table{};
    for (auto& c : table) c = 1;
    table['a'] = table['c'] = table['g'] = table['t'] = 0;
    return table;
}

constexpr std::array<std::uint8_t, 256> kMistake = MakeMistakeClass();

std::size_t FindMistakeBytewise(const std::uint8_t* bytes, std::size_t from, std::size_t size) {
    while (from < size && kMistake[bytes[from]] == 0) ++from;
    return from;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KQ_WIDE_MISTAKE_SCAN 1
// With AVX2, 128 bytes a round: by low nibble, a shuffle gives the one
// letter a byte with that nibble may be ('a' 1, 'c' 3, 't' 4, 'g' 7; every
// other nibble 'a', which no byte of that nibble equals), and one compare
// tests 32 bytes, three instructions where the SSE2 scan needs seven.
// Returns where the first round with another byte starts (or where the
// rounds end); the scan below finds the byte.
[[gnu::target("avx2")]] inline __m256i LettersAt(const std::uint8_t* p) {
    const __m256i letters = _mm256_setr_epi8('a', 'a', 'a', 'c', 't', 'a', 'a', 'g', 'a', 'a', 'a',
                                             'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c', 't', 'a',
                                             'a', 'g', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a');
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i nibbles = _mm256_and_si256(v, _mm256_set1_epi8(0x0F));
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(letters, nibbles), v);
}

[[gnu::target("avx2")]] std::size_t SkipCleanRounds(const std::uint8_t* data, std::size_t from,
                                                    std::size_t size) {
    while (from + 128 <= size) {
        const std::uint8_t* p = data + from;
        const __m256i all =
            _mm256_and_si256(_mm256_and_si256(LettersAt(p), LettersAt(p + 32)),
                             _mm256_and_si256(LettersAt(p + 64), LettersAt(p + 96)));
        if (_mm256_movemask_epi8(all) != -1)
            break;
        from += 128;
    }
    return from;
}

bool HasWideMistakeScan() {
    return SimdAllows(SimdLevel::Avx2);
}
#endif

}  // namespace

std::size_t FindMistake(std::span<const std::uint8_t> bytes, std::size_t from) {
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    if (from >= size)
        return size;
#if defined(KQ_WIDE_MISTAKE_SCAN)
    if (HasWideMistakeScan())
        from = SkipCleanRounds(data, from, size);
#endif
#if defined(__SSE2__)
    if (SimdAllows(SimdLevel::Sse2)) {
        // A clean file is the common case: 64 bytes are tested with sixteen
        // compares and one branch, so the scan runs well ahead of the reads
        // that feed it.
        const __m128i a = _mm_set1_epi8('a');
        const __m128i c = _mm_set1_epi8('c');
        const __m128i g = _mm_set1_epi8('g');
        const __m128i t = _mm_set1_epi8('t');
        const auto clean = [&](std::size_t at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, c)),
                                _mm_or_si128(_mm_cmpeq_epi8(v, g), _mm_cmpeq_epi8(v, t)));
        };
        while (from + 64 <= size) {
            const __m128i all = _mm_and_si128(_mm_and_si128(clean(from), clean(from + 16)),
                                              _mm_and_si128(clean(from + 32), clean(from + 48)));
            if (_mm_movemask_epi8(all) != 0xFFFF)
                break;
            from += 64;
        }
        while (from + 16 <= size) {
            const auto mask = static_cast<unsigned>(_mm_movemask_epi8(clean(from)));
            if (mask != 0xFFFFu)
                return from + static_cast<std::size_t>(std::countr_one(mask));
            from += 16;
        }
    }
#endif
    return FindMistakeBytewise(data, from, size);
}

std::string MistakePositionLine(std::uint64_t position) {
    return "MISTAKE: in " + Decimal(position) + " position";
}

std::string MistakeByteLine(std::uint8_t byte) {
    const char text = static_cast<char>(byte);
    return RightAligned("MISTAKE: ", 12) + RightAligned(std::string_view(&text, 1), 6);
}

std::string MistakeCountLine(std::uint64_t mistakes) {
    return RightAligned("NUMBER OF MISTAKES: ", 22) + Decimal(mistakes);
}

void RunSourceCheck(EngineContext& context) {
    kq::dos::Console& console = context.Console();
    LineSink& screen = context.Screen();

    screen.WriteLine("<Check source option:>");
    std::uint64_t position = 0;
    std::uint64_t mistakes = 0;
    bool found = false;
    screen.WriteLine("Enter name of protein file for source check");
    context.PromptForSequenceName();
    const std::string name = context.sequenceName;
    screen.WriteLine("Processing.....");

    kq::dos::RecordFile sequence = kq::OpenSequenceFile(name);
    kq::OutputFile mistakesFile;
    OutputFileSink mistakesSink(mistakesFile);

    // Blocks come straight from the file's own page-aligned buffer.
    std::uint64_t bytesRead = 0;
    for (auto block = sequence.ReadBlock(); !block.empty(); block = sequence.ReadBlock()) {
        bytesRead += block.size();
        std::size_t at = 0;  // the first byte of the block not yet counted
        for (std::size_t bad = FindMistake(block, 0); bad < block.size();
             bad = FindMistake(block, at)) {
            // A file full of mistakes beeps for each: a signal stops the
            // check between two mistakes, not only between two blocks.
            kq::dos::ThrowIfInterrupted();
            position += bad - at + 1;
            at = bad + 1;
            if (!found) {
                context.EnterResultsFolder();
                mistakesFile = kq::CreateMistakesFile(name);
                context.EnterDatabaseFolder();
                found = true;
            }
            kq::dos::Beep(console);
            const std::string first = MistakePositionLine(position);
            const std::string second = MistakeByteLine(block[bad]);
            console.SetColor(kColourRed);
            screen.WriteLine(first);
            screen.WriteLine(second);
            context.EnterResultsFolder();
            mistakesSink.WriteLine(first);
            mistakesSink.WriteLine(second);
            context.EnterDatabaseFolder();
            ++mistakes;
            console.SetColor(kColourWhite);
            // On a terminal each mistake is seen as it is beeped; redirected
            // output stays buffered.
            if (console.OutputIsTerminal())
                console.Flush();
        }
        position += block.size() - at;
    }
    EndSequencePass(sequence, bytesRead);

    screen.WriteLine("Check succeded:");
    if (!found) {
        console.SetColor(kColourGreen);
        screen.WriteLine(RightAligned("NO MISTAKES", 12));
        console.SetColor(kColourWhite);
    } else {
        console.SetColor(kColourRed);
        context.EnterResultsFolder();
        const std::string count = MistakeCountLine(mistakes);
        screen.WriteLine(count);
        mistakesSink.WriteLine(count);
        mistakesFile.Close();
        console.SetColor(kColourWhite);
    }
    sequence.Close();
    context.WaitForEnter(kReturnPrompt);
}

}  // namespace kq::engine
