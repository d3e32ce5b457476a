/*
 * Streams a run's sequence once through the base counter and the progress bar, stores the result
 * in the run, then writes it to the screen and the daily result file.
 */
#include <cstdint>

#include "dos/console.h"
#include "dos/record_file.h"
#include "engine/composition_report.h"
#include "engine/engine_context.h"
#include "engine/progress_bar.h"
#include "engine/protein_run.h"
#include "engine/sequence_pass.h"
#include "shared/composition.h"

namespace kq::engine {

void RunCompositionCount(EngineContext& context, ProteinRun& run) {
    // With precounts disabled the run keeps the composition, heading and counted flag it came
    // with.
    if (context.advanced.DisablePrecounts != 0)
        return;
    kq::dos::Console& console = context.Console();
    LineSink& screen = context.Screen();
    screen.WriteLine("Calculating molar masses and counting bases");
    screen.WriteLine("__________");
    console.SetBackground(kColourGreen);
    // Text and background share one green, so each '.' written below shows as a solid cell.
    console.SetColor(kColourGreen);

    // The file streams past in blocks; the cells due at each block's end are
    // drawn at once and shown.
    kq::CompositionCounter counter(context.advanced.DoubleStrand);
    const auto size = static_cast<std::uint64_t>(run.sequence.Size());
    ProgressBar bar(size);
    std::uint64_t position = 0;
    for (auto block = run.sequence.ReadBlock(); !block.empty(); block = run.sequence.ReadBlock()) {
        counter.Feed(block);
        position += block.size();
        if (const int cells = bar.Advance(position); cells > 0) {
            screen.Write(std::string(static_cast<std::size_t>(cells), '.'));
            console.Flush();
        }
    }
    // Runs before the result is stored: if the pass ends in an exception, run.counted is not set
    // for a partial count.
    EndSequencePass(run.sequence, position);
    run.composition = counter.Result();
    run.counted = true;

    console.SetBackground(kColourBlack);
    console.SetColor(kColourWhite);
    run.heading = std::string(StrandHeading(context.advanced.DoubleStrand));
    WriteScreenComposition(screen, run.heading, run.composition);

    WriteDailyComposition(context.Daily(), run.heading, run.composition);
}

}  // namespace kq::engine
