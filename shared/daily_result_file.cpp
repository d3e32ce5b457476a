#include "shared/daily_result_file.h"

namespace kq {

std::string DailyResultFileName(const kq::dos::Date& date) {
    // yy is the year within its century, 0 to 99 (also for a year before 0).
    int yy = date.year % 100;
    if (yy < 0)
        yy += 100;
    return std::to_string(date.day) + "-" + std::to_string(date.month) + "-" + std::to_string(yy) +
           ".res";
}

OutputFile OpenDailyResultFile(const kq::dos::Folder& results) {
    return OpenDailyResultFile(results, DailyResultFileName(kq::dos::Today()));
}

OutputFile OpenDailyResultFile(const kq::dos::Folder& results, const std::string& name) {
    return OutputFile::AppendBlock(results, name);
}

}  // namespace kq
