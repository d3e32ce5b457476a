#pragma once
// What the first half of the protein analysis hands to the site search.

#include <string>

#include "dos/record_file.h"
#include "shared/composition.h"

namespace kq::engine {

class EngineContext;

struct ProteinRun {
    kq::dos::RecordFile sequence;  // open; rewound by the search
    Composition composition;       // all 0 when the count did not run
    std::string heading;           // strand heading, "" when the count did not run
    bool counted = false;          // the composition count ran
};

// The composition count with its progress bar and the screen and daily
// forms of the composition block (skipped when DisablePrecounts is not 0).
void RunCompositionCount(EngineContext& context, ProteinRun& run);

// The search for every site of "rslist", in list order, and the end of the
// protein analysis (closing rule, closing of the channels, the Enter
// prompt).
void RunSiteSearch(EngineContext& context, ProteinRun& run);

}  // namespace kq::engine
