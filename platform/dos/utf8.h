#pragma once
// The one UTF-8 decoder of the programs: the runtime's escaped names, the
// windowing library's text and the terminal's typed keys all read UTF-8 by
// these rules.
//
// A character is a lead byte C2..DF, E0..EF or F0..F4 with its 1, 2 or 3
// continuation bytes (80..BF), naming no overlong form, no surrogate
// (D800..DFFF) and nothing beyond U+10FFFF; a byte below 80 is itself.
// Header only, so that every layer can use it without linking a service.

#include <cstddef>
#include <string_view>

namespace kq::dos {

struct Utf8Step {
    enum class Kind {
        kChar,        // `code`, taking `length` bytes
        kMalformed,   // the first `length` bytes are no character: a byte that
                      // leads none (1), the lead and the continuation bytes
                      // before one that is not (the next byte starts anew),
                      // or a whole sequence naming no character
        kIncomplete,  // `text` ends inside a sequence so far well-formed,
                      // `length` bytes long (a stream waits for more)
    };
    Kind kind;
    char32_t code;
    std::size_t length;
};

// Decodes the sequence at the start of `text`, which is not empty.
constexpr Utf8Step DecodeUtf8Step(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {Utf8Step::Kind::kChar, lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return {Utf8Step::Kind::kMalformed, 0, 1};
    }
    const std::size_t have = length < text.size() ? length : text.size();
    for (std::size_t k = 1; k < have; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80)
            return {Utf8Step::Kind::kMalformed, 0, k};
        code = (code << 6) | (next & 0x3Fu);
    }
    if (have < length)
        return {Utf8Step::Kind::kIncomplete, 0, have};
    constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {Utf8Step::Kind::kMalformed, 0, length};
    return {Utf8Step::Kind::kChar, code, length};
}

}  // namespace kq::dos
