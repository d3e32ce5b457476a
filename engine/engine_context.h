#pragma once
// Everything one run of the engine needs: the installation paths, both
// options records, the screen, the daily result file, the print channel and
// the sequence name the user typed.
//
// One EngineContext lives for the whole run (main creates it before the
// start-up steps and destroys it after the analysis). Every failing file or
// folder operation throws kq::dos::RuntimeError; main then calls
// FlushEverything() so that every line already written reaches its file or
// device, and reports the error.
//
// Folders: the context holds the options, results and database folders as
// values, each opened at the step that first needs it (ReadOptions,
// OpenDailyResultFile, PromptForSequenceName), so a missing folder fails
// there (3, path not found). Data files (sequence, site list, site files,
// the named print file) are opened from DatabaseFolder(), result files
// created in ResultsFolder(); the process's current folder is never used.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/console.h"
#include "dos/printer.h"
#include "dos/text_file.h"
#include "engine/line_sink.h"
#include "shared/install_paths.h"
#include "shared/options.h"
#include "shared/output_file.h"

namespace kq::engine {

// The texts that end an analysis.
inline constexpr std::string_view kProcessedPrompt =
    "Processed. Press <enter> to return to main menu";
inline constexpr std::string_view kReturnPrompt = "Press <enter> to return to main menu";

// DOS colours the engine uses.
inline constexpr int kColourBlack = 0;
inline constexpr int kColourGreen = 2;
inline constexpr int kColourRed = 4;
inline constexpr int kColourMagenta = 5;
inline constexpr int kColourWhite = 15;

class EngineContext {
  public:
    // The console is not owned and must outlive the context.
    explicit EngineContext(kq::dos::Console& console);
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // --- state filled at start-up ---
    InstallPaths paths;
    std::string modeArgument;  // the first command-line argument ("" when absent)
    GeneralOptions general;
    AdvancedOptions advanced;
    // The name typed at the prompt (without ".prt"), up to 255 characters.
    std::string sequenceName;

    // --- start-up steps (called by main in this order) ---
    // Reads KQD (or the start-up file) and builds the folder paths.
    void LocateInstallation();
    // Opens the options folder; reads "options" and then the five lines of
    // "advopt" (line 5 is the strand kind).
    void ReadOptions();
    // Opens the results folder, then today's daily result file in it by the
    // opening rule (created empty when missing, else appended to).
    void OpenDailyResultFile();
    // The name the daily result file was opened under at start; every
    // reopening in the run uses it.
    const std::string& DailyResultFileName() const { return dailyName_; }

    // --- folders ---
    // The folders as opened by the steps above; one not opened yet is
    // opened at its first use (3 when it is missing). OpenDatabaseFolder
    // opens the database folder anew; PromptForSequenceName calls it.
    void OpenDatabaseFolder();
    const kq::dos::Folder& DatabaseFolder();
    const kq::dos::Folder& ResultsFolder();

    // --- the screen ---
    kq::dos::Console& Console() { return console_; }
    LineSink& Screen() { return screen_; }

    // --- the daily result file ---
    // The open daily result file as a sink (CR LF line ends). Valid only
    // while DailyResultFileOpen().
    LineSink& Daily();
    bool DailyResultFileOpen() const;
    // Closes it so its content is on disk: what was written since it was
    // opened is appended as one block (no-op when closed).
    void CloseDailyResultFile();
    // Closes it (when open) and opens it again in the results folder by the
    // same rule as at start.
    void ReopenDailyResultFile();
    // One line to the daily result file.
    void WriteDailyLine(std::string_view line);

    // --- the print channel ---
    // Printing is enabled for the protein analysis: PrintEnabled 1 and
    // PrintSelection 2 or 3; for the amino acids analysis: PrintEnabled 1
    // and PrintSelection 1 or 3.
    bool PrintingProteinResults() const;
    bool PrintingAminoAcidsResults() const;
    // Opens the print channel of an analysis when `enabled`: PrintToLpt1 1
    // is the printer device "LPT1" (opened by the device at its first
    // line); PrintToLpt1 0 creates or truncates the named print file
    // (PortName, used as read) in the database folder, as this run's own
    // (another run printing to it: 5, "file in use"); any other value, or
    // `enabled` false, opens nothing. Returns PrintChannel().
    LineSink* OpenPrintChannel(bool enabled);
    // The open print channel, nullptr when there is none.
    LineSink* PrintChannel() { return print_; }
    // Closes the print channel (the printer hands its job over; the named
    // print file is closed). No-op when none is open.
    void ClosePrintChannel();

    // --- the name prompt and the end of an analysis ---
    // Opens the database folder; writes the prompt and the listing of every
    // "*.prt" entry with its size, "Your entiry: ", then reads one line in
    // magenta into sequenceName and sets the colour back to white.
    void PromptForSequenceName();
    // Writes `prompt` as one line and waits for one line of input (what was
    // typed is discarded).
    void WaitForEnter(std::string_view prompt);

    // --- failure path ---
    // Pushes every buffered line to its file or device (console, daily
    // result file, named print file, printer). Never throws: a second
    // failure found here is dropped, the first report is the one shown.
    void FlushEverything() noexcept;

  private:
    kq::dos::Console& console_;
    ConsoleSink screen_;
    std::optional<kq::dos::Folder> options_;
    std::optional<kq::dos::Folder> results_;
    std::optional<kq::dos::Folder> database_;
    std::string dailyName_;
    kq::OutputFile daily_;
    OutputFileSink dailySink_;
    kq::dos::PrinterDevice printer_;
    PrinterSink printerSink_;
    kq::OutputFile printFile_;
    OutputFileSink printFileSink_;
    LineSink* print_ = nullptr;
    bool printerInUse_ = false;
};

}  // namespace kq::engine
