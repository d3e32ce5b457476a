#pragma once
// The enzymes a run of `kq sites` or `kq digest` looks for, from its
// command line:
//   -e, --enzymes LIST     names, any case (an unknown name is a command-line
//                          error that names the nearest ones)
//   --enzyme-file FILE     names, one a line (blank lines and lines starting
//                          with # are skipped)
//   -s, --site LIST        typed sites in IUPAC letters, named by their letters
//   --commercial           every enzyme with a supplier
//   --supplier LIST        the enzymes of these suppliers (letter code or name)
//   --all                  every enzyme of the table
// Names come first in the order given, then typed sites, then the sets in
// table order; an enzyme chosen twice counts once.

#include <span>
#include <vector>

#include "kq/command.h"
#include "restriction/enzyme.h"

namespace kq::cli {

// The option lines of the choice followed by `own`, for a command's table.
std::vector<OptionSpec> WithEnzymeChoice(std::initializer_list<OptionSpec> own);

// The chosen enzymes; UsageError when none is chosen or a name or site is
// wrong, Failure when the enzyme file cannot be read.
std::vector<restriction::Enzyme> ChosenEnzymes(const Invocation& call);

// True when the record's header names a circular molecule: a word
// "circular", "topology=circular" or "[topology=circular]", any case.
bool HeaderSaysCircular(std::string_view header);

}  // namespace kq::cli
