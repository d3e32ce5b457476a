// The subcommands of kq. A new one is a file under kq/commands/ that
// defines its Command, and one line here.
#include "kq/command.h"

namespace kq::cli {

extern const Command kCompositionCommand;
extern const Command kTranslateCommand;
extern const Command kCheckCommand;

namespace {

const Command* const kCommands[] = {
    &kCompositionCommand,
    &kTranslateCommand,
    &kCheckCommand,
};

}  // namespace

std::span<const Command* const> Commands() {
    return kCommands;
}

}  // namespace kq::cli
