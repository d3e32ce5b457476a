#pragma once
// A temporary installation tree on disk for one run of the built engine:
// the tree is laid out from its in-memory picture, the engine is run in it
// with its input piped, and the tree is read back afterwards.

#include <filesystem>
#include <optional>
#include <string>

#include "reference_engine.h"

namespace kq::reference {

struct ProgramRun {
    std::string out;  // standard output
    std::string err;  // standard error
    int exitCode = -1;
    bool stopped = false;                // still running after the watchdog's limit and killed
    Tree tree;                           // the folders after the run
    std::optional<std::string> printer;  // the KQ_LPT1 file, when it was created
    std::string leftovers;  // names left in the run's own TMPDIR, which should be empty
};

class TempInstallation {
  public:
    // A fresh folder holding the root, laid out from `tree`; folders absent
    // from the picture are not created. The root is "ruziv" inside it, or,
    // with a `rootLength`, a name that makes the root's path that long.
    // `printer` is the printer's file before the run (absent: none).
    TempInstallation(const Tree& tree, std::size_t rootLength,
                     const std::optional<std::string>& printer);
    ~TempInstallation();  // removes everything
    TempInstallation(const TempInstallation&) = delete;
    TempInstallation& operator=(const TempInstallation&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    // Runs `program` from the root with KQD (the root, with a separator
    // after it when `trailingSeparator`), KQ_DATE, KQ_BEEP_MS=0, NO_COLOR=1,
    // KQ_LPT1 and an empty TMPDIR of its own set, `argument` as its only argument and `input` piped
    // to its standard input; returns what it left behind.
    ProgramRun Run(const std::string& program, const std::optional<std::string>& argument,
                   const std::string& input, const std::string& date,
                   bool trailingSeparator = false) const;
    // Starts the runs that follow in `folder` instead of the root.
    void StartIn(std::filesystem::path folder) { startIn_ = std::move(folder); }

  private:
    std::filesystem::path base_;
    std::filesystem::path root_;
    std::filesystem::path printer_;
    std::filesystem::path temp_;
    std::filesystem::path startIn_;  // empty: the root
};

}  // namespace kq::reference
