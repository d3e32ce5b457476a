#pragma once
// The hit lines of the site search, formatted at output speed.
//
// A hit line is the site name right-aligned in 12 characters (a longer name
// in full), ": ", the position in decimal (exact, 64-bit) and " position",
// then the channel's line end. The start of the line is the same for every
// hit of a site, so it is formed once per site (Begin); each hit then costs
// one decimal conversion and a few fixed-size copies.
//
// Channels whose line ends are equal (the daily result file and the print
// channel, both CR LF) share one buffer: the bytes are formed once and the
// same block is written to each of them. Blocks of about kChunkBytes are
// written whenever one fills, and at Flush.
//
// Failures of a channel's Write (kq::dos::RuntimeError) pass through. After
// each block has reached every channel an interrupting signal throws
// kq::dos::Interrupted (dos/interruption.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kq::engine {

class LineSink;

class HitLineWriter {
  public:
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    // The channels, in the order their blocks are written; none may be
    // null. They must outlive the writer.
    explicit HitLineWriter(std::span<LineSink* const> channels);
    ~HitLineWriter();
    HitLineWriter(const HitLineWriter&) = delete;
    HitLineWriter& operator=(const HitLineWriter&) = delete;

    // The longest name a line holds: a site name of 255 characters with
    // every byte escaped.
    static constexpr std::size_t kLongestName = 4 * 256;

    // Starts the lines of the site `name` (up to kLongestName characters).
    void Begin(std::string_view name);

    // One hit line at `position` (1-based, printed whole at every size).
    void Add(std::uint64_t position) {
        char* const digitsEnd = digits_.data() + kDigitsEnd;
        char* const digits = WriteDecimal(digitsEnd, position);
        const auto digitCount = static_cast<std::size_t>(digitsEnd - digits);
        for (Form& form : forms_) {
            char* out = form.buffer.get() + form.used;
            if (prefixLength_ <= kShortPrefix)
                std::memcpy(out, prefix_.data(), kShortPrefix);
            else
                std::memcpy(out, prefix_.data(), prefixLength_);
            out += prefixLength_;
            std::memcpy(out, digits, kDigitsCopy);
            out += digitCount;
            std::memcpy(out, form.suffix.data(), form.suffix.size());
            form.used += prefixLength_ + digitCount + form.suffixLength;
        }
        if (forms_[longest_].used >= kChunkBytes)
            Flush();
    }

    // Writes every gathered byte to its channels.
    void Flush();

    // The decimal text of a position as Add prints it (for tests).
    static std::string PositionText(std::uint64_t position);

  private:
    // Fixed copy sizes: the compiler turns them into a few vector moves.
    static constexpr std::size_t kShortPrefix = 32;
    static constexpr std::size_t kDigitsCopy = 24;  // 2^64 - 1 has 20 digits
    static constexpr std::size_t kDigitsEnd = 24;
    // Room past kChunkBytes for one line.
    static constexpr std::size_t kSlack = kLongestName + 2 + kDigitsCopy + 16 + 64;

    struct Form {
        std::string lineEnd;
        std::array<char, 16> suffix{};  // " position" and the line end, padded
        std::size_t suffixLength = 0;
        std::unique_ptr<char[]> buffer;
        std::size_t used = 0;
        std::vector<LineSink*> channels;
    };

    // Writes the decimal digits of `position` so that they end at `end`;
    // returns where they begin. Positions below 2^32 (every file of up to
    // 4 GiB) take the 32-bit divisions, the rest the 64-bit ones.
    static char* WriteDecimal(char* end, std::uint64_t position) {
        if (position <= 0xFFFFFFFFu)
            return WriteDigits(end, static_cast<std::uint32_t>(position));
        return WriteDigits(end, position);
    }

    template <typename Unsigned>
    static char* WriteDigits(char* end, Unsigned magnitude) {
        static constexpr char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        char* p = end;
        while (magnitude >= 100) {
            const auto pair = static_cast<std::size_t>(magnitude % 100) * 2;
            magnitude /= 100;
            p -= 2;
            std::memcpy(p, kPairs + pair, 2);
        }
        if (magnitude >= 10) {
            p -= 2;
            std::memcpy(p, kPairs + static_cast<std::size_t>(magnitude) * 2, 2);
        } else {
            *--p = static_cast<char>('0' + magnitude);
        }
        return p;
    }

    std::vector<Form> forms_;
    std::size_t longest_ = 0;  // the form with the longest line end fills first
    std::array<char, kLongestName + 2 + kShortPrefix> prefix_{};
    std::size_t prefixLength_ = 0;
    // Digits end at kDigitsEnd; kDigitsCopy bytes from their start stay
    // inside the array.
    std::array<char, kDigitsEnd + kDigitsCopy> digits_{};
};

}  // namespace kq::engine
