/*
 * Pads with leading blanks; the size test keeps the unsigned subtraction from wrapping around.
 */
#include "engine/text_format.h"

namespace kq::engine {

std::string RightAligned(std::string_view text, std::size_t width) {
    std::string out;
    if (text.size() < width)
        out.assign(width - text.size(), ' ');
    out.append(text);
    return out;
}

}  // namespace kq::engine
