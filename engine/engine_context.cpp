/*
 * Holds the files, sinks and folder moves that one run of the engine shares. LocateInstallation
 * must come first, because the later steps change into the folders it puts in paths. After that
 * the process's current folder is shared state: each Enter method moves it, and the calls that
 * follow depend on it. Output goes through sinks built once over the file members, which are
 * closed and opened again underneath them.
 */
#include "engine/engine_context.h"

#include "dos/directory_search.h"
#include "dos/folders.h"
#include "dos/runtime_error.h"
#include "engine/text_format.h"
#include "shared/daily_result_file.h"
#include "shared/file_kinds.h"

namespace kq::engine {

EngineContext::EngineContext(kq::dos::Console& console)
    : console_(console),
      screen_(console),
      dailySink_(daily_),
      printerSink_(printer_),
      printFileSink_(printFile_) {}

EngineContext::~EngineContext() = default;

void EngineContext::LocateInstallation() {
    paths = kq::LocateInstallation();
}

void EngineContext::ReadOptions() {
    EnterOptionsFolder();
    general = ReadGeneralOptions();
    // Lines 4 and 5 of "advopt" both go into the strand kind; line 5 wins.
    advanced = ReadAdvancedOptions(5);
}

void EngineContext::OpenDailyResultFile() {
    EnterResultsFolder();
    // The name is fixed here once, so a run that passes midnight still reopens the file it started
    // with.
    dailyName_ = kq::DailyResultFileName(kq::dos::Today());
    daily_ = kq::OpenDailyResultFile(dailyName_);
}

void EngineContext::EnterDatabaseFolder() {
    kq::dos::ChangeDir(paths.database);
}
void EngineContext::EnterResultsFolder() {
    kq::dos::ChangeDir(paths.results);
}
void EngineContext::EnterOptionsFolder() {
    kq::dos::ChangeDir(paths.options);
}

LineSink& EngineContext::Daily() {
    if (!daily_.IsOpen())
        kq::dos::Fail(kq::dos::kFileNotOpen, "daily result file");
    return dailySink_;
}

bool EngineContext::DailyResultFileOpen() const {
    return daily_.IsOpen();
}

void EngineContext::CloseDailyResultFile() {
    if (daily_.IsOpen())
        daily_.Close();
}

void EngineContext::ReopenDailyResultFile() {
    CloseDailyResultFile();
    daily_ = kq::OpenDailyResultFile(dailyName_);
}

// Leaves the database folder current, whichever folder was current before the call.
void EngineContext::WriteDailyLine(std::string_view line) {
    EnterResultsFolder();
    Daily().WriteLine(line);
    EnterDatabaseFolder();
}

// Selection 3 satisfies this test and the amino acids one; 1 and 2 satisfy just one of them.
bool EngineContext::PrintingProteinResults() const {
    return general.PrintEnabled == 1 &&
           (general.PrintSelection == 2 || general.PrintSelection == 3);
}

bool EngineContext::PrintingAminoAcidsResults() const {
    return general.PrintEnabled == 1 &&
           (general.PrintSelection == 1 || general.PrintSelection == 3);
}

LineSink* EngineContext::OpenPrintChannel(bool enabled) {
    // Leaves print_ null, which is also what is returned when PrintToLpt1 is neither 0 nor 1.
    ClosePrintChannel();
    if (!enabled)
        return nullptr;
    if (general.PrintToLpt1 == 1) {
        printerInUse_ = true;
        print_ = &printerSink_;
    } else if (general.PrintToLpt1 == 0) {
        // The name is used as read: a device, a port or a file name.
        printFile_ = kq::OutputFile::CreateOwn(general.PortName);
        // Set only once the file has been created, so a failed creation leaves no channel behind.
        print_ = &printFileSink_;
    }
    return print_;
}

void EngineContext::ClosePrintChannel() {
    if (print_ == &printerSink_) {
        // Cleared before the close, so if closing throws, a second call finds no channel and does
        // nothing.
        print_ = nullptr;
        printerInUse_ = false;
        printer_.Close();
    } else if (print_ == &printFileSink_) {
        print_ = nullptr;
        printFile_.Close();
    }
}

void EngineContext::PromptForSequenceName() {
    EnterDatabaseFolder();
    LineSink& screen = Screen();
    screen.WriteLine("Enter name of \"*.prt\" file with protein sequence:");
    // The headings end at columns 12 and 27, as the rows do: 12 for the name, 5 for the bar, 7 for
    // the size and 3 for " bp".
    screen.WriteLine(RightAligned("Name:", 12) + RightAligned("Size:", 15));
    std::string line;
    for (const kq::dos::DirEntry& entry : kq::dos::FindEntries(kSequencePattern)) {
        // A name shows its control bytes escaped: it can neither retitle
        // nor recolour the terminal.
        line = RightAligned(kq::dos::EscapedControls(entry.name), 12);
        line += RightAligned("|", 5);
        line += RightAligned(Decimal(entry.size), 7);
        line += " bp";
        screen.WriteLine(line);
    }
    screen.Write("Your entiry: ");
    console_.SetColor(kColourMagenta);
    sequenceName = console_.ReadLine(255);
    console_.SetColor(kColourWhite);
}

void EngineContext::WaitForEnter(std::string_view prompt) {
    Screen().WriteLine(prompt);
    (void)console_.ReadLine(255);
}

// Each output has its own try block, so a console that fails does not keep the daily file, print
// file or printer from being closed.
void EngineContext::FlushEverything() noexcept {
    try {
        console_.Flush();
    } catch (...) {
    }
    try {
        if (daily_.IsOpen())
            daily_.Close();
    } catch (...) {
    }
    try {
        if (printFile_.IsOpen())
            printFile_.Close();
    } catch (...) {
    }
    try {
        // WasOpened is asked as well because ClosePrintChannel drops the flag before its own
        // close, which may have thrown.
        if (printerInUse_ || printer_.WasOpened()) {
            printerInUse_ = false;
            print_ = nullptr;
            printer_.Close();
        }
    } catch (...) {
    }
}

}  // namespace kq::engine
