#pragma once
// A plain, literal model of one run of the engine, kept apart from the
// engine's own code so that the two can be compared byte for byte.
//
// The model works on an in-memory picture of the installation tree: each
// folder is a map from bare file names to their bytes (or absent when the
// folder does not exist). It follows the engine's steps one at a time: the
// options files are read character by character, the sequence file is read
// and repositioned one byte at a time, every site window is built byte by
// byte, every triplet is looked up in the table entry by entry. It is slow
// on purpose and written for reading, not for speed.
//
// What it gives back is everything a run leaves behind: the screen text as a
// pipe would receive it (no colours, no clearing, the typed lines echoed),
// the exit code, the folders after the run and the bytes sent to the
// printer device.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace kq::reference {

// The bytes of the files of one folder, by bare name.
using Folder = std::map<std::string, std::string>;

struct Tree {
    std::optional<Folder> database;  // absent: the folder does not exist
    std::optional<Folder> options;
    std::optional<Folder> results;
    std::set<std::string> subfolders;  // empty folders inside the database folder
};

struct RunInput {
    Tree tree;
    std::optional<std::string> argument;  // the first command-line argument
    std::string typedName;                // the line typed at the name prompt
    std::string dailyName;                // the day's result file name, "22-12-26.res"
    // The length of the installation root's path (0: the temporary folder's
    // own "ruziv") and whether KQD ends with a separator. Folder paths are
    // the root, a separator and the folder's name, never cut, so a long root
    // works as a short one does.
    std::size_t rootLength = 0;
    bool trailingSeparator = false;
    std::string keyEnd = "\n";  // how the typed lines end ("\n" or "\r\n")
    // The file that stands for the printer device as it was before the run
    // (absent: no such file); what the run prints is added at its end.
    std::optional<std::string> printerBefore;
};

struct RunOutcome {
    std::string screen;
    int exitCode = 0;                    // 0, or the runtime error number
    std::string error;                   // "Runtime error N: reason: name", empty on success
    Tree tree;                           // the folders after the run
    std::optional<std::string> printer;  // the printer's file after the run; absent: none
    // "database/NAME", "results/NAME": files written or created by the run.
    // After a failure their contents are not fixed, only their existence.
    std::set<std::string> written;
};

// Runs the model of the engine on `input`.
RunOutcome RunEngine(const RunInput& input);

// The daily result file name for a date: day-month-yy.res.
std::string DailyName(int day, int month, int year);

}  // namespace kq::reference
