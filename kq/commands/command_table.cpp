// The subcommands of kq. A new one is a file under kq/commands/ that
// defines its Command, and one line here.
#include "kq/command.h"

namespace kq::cli {

extern const Command kCompositionCommand;
extern const Command kSitesCommand;
extern const Command kDigestCommand;
extern const Command kTranslateCommand;
extern const Command kCheckCommand;
extern const Command kEnzymesCommand;

namespace {

const Command* const kCommands[] = {
    &kCompositionCommand,
    &kSitesCommand,
    &kDigestCommand,
    &kTranslateCommand,
    &kCheckCommand,
    &kEnzymesCommand,
};

}  // namespace

std::span<const Command* const> Commands() {
    return kCommands;
}

}  // namespace kq::cli
