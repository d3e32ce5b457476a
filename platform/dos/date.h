#pragma once
// The system date (local time).

namespace kq::dos {

struct Date {
    int day = 1;    // 1..31
    int month = 1;  // 1..12
    int year = 1970;
};

// Today's local date. KQ_DATE="YYYY-MM-DD" overrides it (for tests).
Date Today();

}  // namespace kq::dos
