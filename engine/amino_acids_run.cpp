// The amino acids analysis (mode "2"): the prompt, the print header, the
// translation pass to the screen, the print channel and the protein result
// file, then the count reports and the wait for Enter.

#include <array>
#include <span>
#include <string>

#include "dos/record_file.h"
#include "dos/runtime_error.h"
#include "dos/text_file.h"
#include "engine/amino_acid_report.h"
#include "engine/analyses.h"
#include "engine/codon_translation.h"
#include "engine/engine_context.h"
#include "engine/text_format.h"
#include "shared/daily_result_file.h"
#include "shared/file_kinds.h"

namespace kq::engine {

void RunAminoAcidsAnalysis(EngineContext& context) {
    LineSink& screen = context.Screen();
    const GeneralOptions& general = context.general;
    const AdvancedOptions& advanced = context.advanced;

    screen.WriteLine("<Amino acids analysis option:>");
    screen.WriteLine("Enter name of file for amino acids analysis");
    context.PromptForSequenceName();
    const std::string protein = context.sequenceName;
    // The name as the channels show it, control bytes escaped.
    const std::string shown = kq::dos::EscapedControls(protein);

    // The print header. The print channel is LPT1 (PrintToLpt1 1) or the
    // named print file (0), created here in the database folder; any other
    // value opens nothing and nothing is printed.
    LineSink* print = context.OpenPrintChannel(context.PrintingAminoAcidsResults());
    if (print != nullptr) {
        print->WriteLine(kLongRule);
        if (general.PrintToLpt1 == 1)
            print->WriteLine("Amino acids analysis for " + shown + " protein");
        else
            print->WriteLine("Amino acids analysis for \"" + shown + "\" protein");
    }

    // A protein named like the open daily result file (such as 5-3-26) would
    // have its result file replace that file and every block the day's
    // earlier runs wrote to it: its results are appended to the open daily
    // result file instead.
    const bool resultIsDaily = kq::ProteinResultFileName(protein) == context.DailyResultFileName();
    kq::OutputFile resultFile;
    OutputFileSink resultFileSink(resultFile);
    const bool saveSequence = general.SaveAminoResults == 1;
    if (saveSequence && !resultIsDaily) {
        context.EnterResultsFolder();
        resultFile = kq::CreateProteinResultFile(protein);
        context.EnterDatabaseFolder();
    }
    LineSink& resultSink = resultIsDaily ? context.Daily() : resultFileSink;

    kq::dos::RecordFile sequence = kq::OpenSequenceFile(protein);

    std::array<ResidueChannel, 3> channels{};
    std::size_t used = 0;
    if (advanced.HideSequence == 0)
        channels[used++] = {&screen, general.ScreenNameStyle, "\n"};
    if (print != nullptr)
        channels[used++] = {print, general.SaveNameStyle, "\r\n"};
    if (saveSequence)
        channels[used++] = {&resultSink, general.SaveNameStyle, "\r\n"};

    AminoAcidTotals totals;
    totals.counts = TranslateFile(sequence, std::span(channels.data(), used));
    screen.WriteLine();
    totals.bridgeCount = BridgeCount(totals.counts);

    if (print != nullptr) {
        print->WriteLine(kLongRule);
        if (general.PrintToLpt1 == 1)
            WriteLpt1Report(*print, shown, totals);
        else
            WriteNamedPrintFileReport(*print, shown, totals);
        context.ClosePrintChannel();
    }
    if (resultFile.IsOpen())
        resultFile.Close();
    sequence.Close();

    // The screen and daily reports; the daily result file is closed so its
    // block is on disk, then opened again for appending.
    context.EnterResultsFolder();
    WriteScreenReport(screen, totals);
    WriteDailyReport(context.Daily(), shown, totals);
    context.ReopenDailyResultFile();

    if (advanced.SaveCounts == 1) {
        context.EnterResultsFolder();
        if (resultIsDaily) {
            WriteCountsFileReport(context.Daily(), shown, totals);
        } else {
            kq::OutputFile countsFile = kq::CreateProteinResultFile(protein);
            OutputFileSink countsSink(countsFile);
            WriteCountsFileReport(countsSink, shown, totals);
            countsFile.Close();
        }
    }

    context.WaitForEnter(kReturnPrompt);
}

}  // namespace kq::engine
