#include "engine/engine_context.h"

#include "dos/directory_search.h"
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
    options_ = paths.Options();
    general = ReadGeneralOptions(*options_);
    // Lines 4 and 5 of "advopt" both go into the strand kind; line 5 wins.
    advanced = ReadAdvancedOptions(*options_, 5);
}

void EngineContext::OpenDailyResultFile() {
    results_ = paths.Results();
    dailyName_ = kq::DailyResultFileName(kq::dos::Today());
    daily_ = kq::OpenDailyResultFile(*results_, dailyName_);
}

void EngineContext::OpenDatabaseFolder() {
    database_ = paths.Database();
}

const kq::dos::Folder& EngineContext::DatabaseFolder() {
    if (!database_)
        database_ = paths.Database();
    return *database_;
}

const kq::dos::Folder& EngineContext::ResultsFolder() {
    if (!results_)
        results_ = paths.Results();
    return *results_;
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
    daily_ = kq::OpenDailyResultFile(ResultsFolder(), dailyName_);
}

void EngineContext::WriteDailyLine(std::string_view line) {
    Daily().WriteLine(line);
}

bool EngineContext::PrintingProteinResults() const {
    return general.PrintEnabled == 1 &&
           (general.PrintSelection == 2 || general.PrintSelection == 3);
}

bool EngineContext::PrintingAminoAcidsResults() const {
    return general.PrintEnabled == 1 &&
           (general.PrintSelection == 1 || general.PrintSelection == 3);
}

LineSink* EngineContext::OpenPrintChannel(bool enabled) {
    ClosePrintChannel();
    if (!enabled)
        return nullptr;
    if (general.PrintToLpt1 == 1) {
        printerInUse_ = true;
        print_ = &printerSink_;
    } else if (general.PrintToLpt1 == 0) {
        // The name is used as read: a device, a port or a file name.
        printFile_ = kq::OutputFile::CreateOwn(DatabaseFolder(), general.PortName);
        print_ = &printFileSink_;
    }
    return print_;
}

void EngineContext::ClosePrintChannel() {
    if (print_ == &printerSink_) {
        print_ = nullptr;
        printerInUse_ = false;
        printer_.Close();
    } else if (print_ == &printFileSink_) {
        print_ = nullptr;
        printFile_.Close();
    }
}

void EngineContext::PromptForSequenceName() {
    OpenDatabaseFolder();
    LineSink& screen = Screen();
    screen.WriteLine("Enter name of \"*.prt\" file with protein sequence:");
    screen.WriteLine(RightAligned("Name:", 12) + RightAligned("Size:", 15));
    std::string line;
    for (const kq::dos::DirEntry& entry : kq::dos::FindEntries(*database_, kSequencePattern)) {
        // A name shows its control bytes escaped: it can neither retitle
        // nor recolour the terminal.
        line = RightAligned(kq::dos::EscapedControls(entry.name), 12);
        line += RightAligned("|", 5);
        line += RightAligned(Decimal(entry.size), 7);
        line += " bp";
        screen.WriteLine(line);
    }
    // "entiry" is the product's own spelling: kept as it stands.
    screen.Write("Your entiry: ");
    console_.SetColor(kColourMagenta);
    sequenceName = console_.ReadLine(255);
    console_.SetColor(kColourWhite);
}

void EngineContext::WaitForEnter(std::string_view prompt) {
    Screen().WriteLine(prompt);
    (void)console_.ReadLine(255);
}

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
        if (printerInUse_ || printer_.WasOpened()) {
            printerInUse_ = false;
            print_ = nullptr;
            printer_.Close();
        }
    } catch (...) {
    }
}

}  // namespace kq::engine
