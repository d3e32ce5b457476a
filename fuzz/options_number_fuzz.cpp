// The options number rule on any text, against a plain model of it: numbers
// are read one after the other until the end of the file, each a 16-bit
// value or runtime error 106.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dos/runtime_error.h"
#include "dos/text_file.h"
#include "fuzz_support.h"

namespace {

// Reads one number from text[pos...] by the rule; nothing for 106.
std::optional<std::int16_t> PlainNumber(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) <= ' ') ++pos;
    if (pos == text.size())
        return 0;
    std::string word;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) > ' ' && word.size() < 32)
        word += text[pos++];
    // The rest of the line and its line end.
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') ++pos;
    if (pos < text.size()) {
        if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')
            ++pos;
        ++pos;
    }
    std::size_t i = word[0] == '+' || word[0] == '-' ? 1 : 0;
    if (i == word.size())
        return std::nullopt;
    long value = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9')
            return std::nullopt;
        value = std::min(value * 10 + (word[i] - '0'), 100000L);
    }
    if (word[0] == '-')
        value = -value;
    return static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kq::fuzz::PrivateFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kq::fuzz::WriteFile(folder, "options", bytes);
    const std::string_view text = kq::fuzz::BeforeEofMark(bytes);
    kq::dos::TextFile file = kq::dos::TextFile::OpenRead(folder.At(), "options");
    std::size_t pos = 0;
    // Seven numbers, as many as "options" has lines, and then the end.
    for (int n = 0; n < 8; ++n) {
        const std::optional<std::int16_t> want = PlainNumber(text, pos);
        try {
            const std::int16_t got = file.ReadInteger();
            KQ_FUZZ_CHECK(want.has_value() && got == *want);
        } catch (const kq::dos::RuntimeError& error) {
            KQ_FUZZ_CHECK(!want.has_value() && error.Number() == 106);
            return 0;
        }
    }
    return 0;
}
