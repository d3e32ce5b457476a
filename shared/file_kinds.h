#pragma once
// The data files of the database folder and the result files of the results
// folder: their names and how each is opened.
//
// Every file is opened by its bare name in the current folder; the caller
// makes the right folder current first (database for sequence and site
// files, results for result files).
// Failures throw kq::dos::RuntimeError (missing file 2, missing folder 3,
// no permission or a folder in the way 5, I/O errors 100/101).
//
// A sequence file is a file of single bytes, one position per byte, no
// header, no line structure; its size is the length of the sequence. The
// nucleotides are the bytes "a", "c", "g" and "t"; every other byte is still
// a position.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dos/record_file.h"
#include "dos/text_file.h"
#include "shared/output_file.h"

namespace kq {

inline constexpr std::string_view kSequenceExtension = ".prt";
inline constexpr std::string_view kSequencePattern = "*.prt";
inline constexpr std::string_view kSiteExtension = ".rs";
inline constexpr std::string_view kSitePattern = "*.rs";
inline constexpr std::string_view kResultExtension = ".res";
inline constexpr std::string_view kMistakesExtension = ".mis";
inline constexpr std::string_view kCounterSaveExtension = ".txt";

// The site list of the database folder: one site name per line.
inline constexpr std::string_view kSiteListName = "rslist";
// Site names, site lines and list lines are read up to this many characters.
inline constexpr std::size_t kMaxLineLength = 255;

// name + ".prt"
std::string SequenceFileName(std::string_view name);
// site + ".rs" (an empty site gives ".rs")
std::string SiteFileName(std::string_view site);
// name + ".res": the protein result file
std::string ProteinResultFileName(std::string_view name);
// name + ".mis": the mistakes file
std::string MistakesFileName(std::string_view name);
// name + ".txt": the molar mass counter's save file
std::string CounterSaveFileName(std::string_view name);

// Opens the sequence file `name` + ".prt" for reading as 1-byte records.
kq::dos::RecordFile OpenSequenceFile(std::string_view name);

// Opens "rslist" for reading.
kq::dos::TextFile OpenSiteList();
// Reads every line of "rslist" in order, each up to 255 characters, whole
// and unchanged (blanks and empty lines included; a name that occurs twice
// is listed twice).
std::vector<std::string> ReadSiteList();
// The site of site file `site` + ".rs": its first line, up to 255
// characters, unchanged; "" for an empty file. Further lines are ignored.
std::string ReadSite(std::string_view site);

// Create or truncate the result files (results folder current), each the
// run's own while it is open: another run writing the same file makes this
// one fail with 5, "file in use" (OutputFile::CreateOwn).
OutputFile CreateProteinResultFile(std::string_view name);
OutputFile CreateMistakesFile(std::string_view name);
// The counter's save file is the run's own in the same way, and replaces
// the old file only when it is written whole (OutputFile::ReplaceOwn): a
// failed save leaves the old file as it was.
OutputFile CreateCounterSaveFile(std::string_view name);

}  // namespace kq
