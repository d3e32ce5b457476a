#pragma once
// The daily result file: one text file per day in the results folder, to
// which the engine's analyses and the front end's molar mass counter append
// their blocks. Runs at the same time each append their own block whole
// (shared/output_file.h).

#include <string>

#include "dos/date.h"
#include "shared/output_file.h"

namespace kq {

// Day "-" month "-" yy ".res", numbers without leading zeros, yy = year
// modulo 100: the 5th of March 2004 gives "5-3-4.res", the 31st of December
// 1999 gives "31-12-99.res".
std::string DailyResultFileName(const kq::dos::Date& date);

// Opens today's daily result file (kq::dos::Today()) in the folder `results`
// by the opening rule:
// try to open it for reading; when that fails create it empty, otherwise
// reopen it for appending. What is written until Close is one block,
// appended whole at the end of the file (OutputFile::AppendBlock). Failures
// (a missing or read-only folder, ...) throw kq::dos::RuntimeError.
OutputFile OpenDailyResultFile(const kq::dos::Folder& results);

// The same rule for a daily result file of a given name (a run that reopens
// the file keeps the name it opened at start, even past midnight).
OutputFile OpenDailyResultFile(const kq::dos::Folder& results, const std::string& name);

}  // namespace kq
