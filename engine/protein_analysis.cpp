#include "dos/runtime_error.h"
#include "engine/analyses.h"
#include "engine/engine_context.h"
#include "engine/protein_run.h"
#include "engine/text_format.h"
#include "shared/file_kinds.h"

namespace kq::engine {

void RunProteinAnalysis(EngineContext& context) {
    ProteinRun run;
    context.Screen().WriteLine("<Protein analysis option:>");
    context.PromptForSequenceName();

    // The run heading, to the print channel first (the named print file is
    // created here, in the database folder), then to the daily result file.
    const std::string title = "Protein: " + kq::dos::EscapedControls(context.sequenceName);
    if (LineSink* print = context.OpenPrintChannel(context.PrintingProteinResults())) {
        print->WriteLine(kLongRule);
        print->WriteLine(title);
    }
    context.EnterResultsFolder();
    context.Daily().WriteLine(kLongRule);
    context.Daily().WriteLine(title);
    context.EnterDatabaseFolder();

    run.sequence = OpenSequenceFile(context.sequenceName);
    RunCompositionCount(context, run);
    RunSiteSearch(context, run);
}

}  // namespace kq::engine
