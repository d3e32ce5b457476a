/*
 * Takes today's date from KQ_DATE when that parses, otherwise from the system clock in local time.
 */
#include "dos/date.h"

#include <ctime>
#include <string_view>

#include "dos/environment.h"

namespace kq::dos {

namespace {

bool ParseDigits(std::string_view text, int& value) {
    value = 0;
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        // No overflow check here: the callers pass at most four digits, so "2024" grows as 2, 20,
        // 202, 2024.
        value = value * 10 + (c - '0');
    }
    return true;
}

// "YYYY-MM-DD" with a plausible month and day; anything else is ignored.
bool ParseDate(std::string_view text, Date& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    Date d;
    if (!ParseDigits(text.substr(0, 4), d.year) || !ParseDigits(text.substr(5, 2), d.month) ||
        !ParseDigits(text.substr(8, 2), d.day)) {
        return false;
    }
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
        return false;
    // Assigned only after all checks pass, so a rejected text leaves the caller's date untouched.
    date = d;
    return true;
}

}  // namespace

Date Today() {
    Date date;
    if (const auto fixed = GetEnv("KQ_DATE"); fixed && ParseDate(*fixed, date))
        return date;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr)
        return date;
    date.day = local.tm_mday;
    // tm_mon counts from 0 and tm_year from 1900: 2 and 124 give March 2024.
    date.month = local.tm_mon + 1;
    date.year = local.tm_year + 1900;
    return date;
}

}  // namespace kq::dos
