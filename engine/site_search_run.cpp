#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/runtime_error.h"
#include "dos/text_file.h"
#include "engine/composition_report.h"
#include "engine/engine_context.h"
#include "engine/hit_line_writer.h"
#include "engine/protein_run.h"
#include "engine/sequence_pass.h"
#include "engine/site_search.h"
#include "engine/text_format.h"
#include "shared/file_kinds.h"

namespace kq::engine {

namespace {

// Sites searched together in one pass over the sequence. Each holds a small
// hit buffer, so a batch stays within a fixed memory budget however long
// the site list is.
constexpr std::size_t kSitesPerPass = 32;

class SiteReporter {
  public:
    SiteReporter(EngineContext& context, const ProteinRun& run)
        : context_(context), run_(run), print_(context.PrintChannel()) {}

    // The lines that come before a site's results: the site heading in the
    // daily result file, (with the count on) the composition block and the
    // heading on the print channel, the searching line on the screen.
    // Names are written with their control bytes escaped.
    void Opening(const std::string& name) {
        const std::string shown = kq::dos::EscapedControls(name);
        const std::string heading = "Results for \"" + shown + "\" restriction site:";
        context_.EnterResultsFolder();
        context_.Daily().WriteLine(heading);
        if (print_ != nullptr && run_.counted) {
            WritePrintComposition(*print_, run_.heading, run_.composition);
            print_->WriteLine(heading);
        }
        context_.EnterDatabaseFolder();
        context_.Screen().WriteLine("Searching for restriction site \"" + shown + "\"");
    }

    // The hit lines of one site, identical on every channel, or the
    // "<NO RESULTS>" line when it was found nowhere.
    void Results(const std::string& name, const SiteSearch& search, std::size_t index) {
        LineSink& screen = context_.Screen();
        context_.EnterResultsFolder();
        LineSink& daily = context_.Daily();
        if (lines_ == nullptr) {
            // The channels stay the same for the whole search.
            std::vector<LineSink*> channels = {&screen, &daily};
            if (print_ != nullptr)
                channels.push_back(print_);
            lines_ = std::make_unique<HitLineWriter>(channels);
        }
        HitLineWriter& lines = *lines_;
        lines.Begin(kq::dos::EscapedControls(name));
        search.ForEachHit(index, [&lines](std::uint64_t position) { lines.Add(position); });
        lines.Flush();
        // The count is wide, so a site found 65536 times is not "no results".
        if (search.HitCount(index) == 0) {
            const std::string none = RightAligned("<NO RESULTS>", 15);
            daily.WriteLine(none);
            screen.WriteLine(none);
            if (print_ != nullptr)
                print_->WriteLine("<NO RESULTS>");
        }
        context_.EnterDatabaseFolder();
    }

  private:
    EngineContext& context_;
    const ProteinRun& run_;
    LineSink* print_;
    std::unique_ptr<HitLineWriter> lines_;
};

// One pass over the whole sequence file for a batch of sites. The pass runs
// to the end of the file (a window near the end is shorter than its site
// and never matches).
void SearchSequence(kq::dos::RecordFile& sequence, SiteSearch& search) {
    sequence.Seek(0);
    for (;;) {
        const std::size_t count = sequence.Read(search.ReadArea());
        if (count == 0)
            break;
        search.Commit(count);
    }
    EndSequencePass(sequence, search.BytesSeen());
}

}  // namespace

void RunSiteSearch(EngineContext& context, ProteinRun& run) {
    context.EnterDatabaseFolder();
    kq::dos::TextFile list = OpenSiteList();
    SiteReporter reporter(context, run);

    while (!list.Eof()) {
        // Gather a batch of sites, stopping at a site file that cannot be
        // read: the sites before it are reported in full first.
        std::vector<std::string> names;
        std::vector<std::string> sites;
        std::optional<kq::dos::RuntimeError> failure;
        std::string failedName;
        while (names.size() < kSitesPerPass && !list.Eof()) {
            std::string name = list.ReadLine(kMaxLineLength);
            try {
                sites.push_back(ReadSite(name));
            } catch (const kq::dos::RuntimeError& error) {
                failure = error;
                failedName = std::move(name);
                break;
            }
            names.push_back(std::move(name));
        }
        if (!names.empty()) {
            SiteSearch search(sites);
            SearchSequence(run.sequence, search);
            for (std::size_t s = 0; s < names.size(); ++s) {
                reporter.Opening(names[s]);
                reporter.Results(names[s], search, s);
            }
        }
        if (failure) {
            reporter.Opening(failedName);
            throw *failure;
        }
    }

    run.sequence.Close();
    list.Close();
    context.EnterResultsFolder();
    context.Daily().WriteLine(kLongRule);
    context.ClosePrintChannel();
    context.CloseDailyResultFile();
    context.EnterDatabaseFolder();
    context.WaitForEnter(kProcessedPrompt);
}

}  // namespace kq::engine
