#include "shared/figures.h"

#include <algorithm>

namespace kq {

std::string MassText(Mass mass) {
    __extension__ typedef unsigned __int128 Magnitude;
    const bool negative = mass < 0;
    // The magnitude in unsigned arithmetic, so the most negative value too.
    Magnitude left =
        negative ? Magnitude{0} - static_cast<Magnitude>(mass) : static_cast<Magnitude>(mass);
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(left % 10)));
        left /= 10;
    } while (left != 0);
    if (negative)
        digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace kq
