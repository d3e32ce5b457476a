// kq: the toolkit's analyses on the command line.
//
//   kq COMMAND [options] [FILE...]
//   kq --help | --version
//
// Each command is in kq/commands/; kq/command.h has the common options and
// kq/errors.h the exit codes.

#include <malloc.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "dos/runtime_error.h"
#include "kq/command.h"
#include "kq/errors.h"
#include "sequence_input/input_stream.h"

namespace {

using kq::cli::Command;

void Say(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// The place of an input error: "FILE: record ID, line N: ".
std::string Where(const kq::input::InputError& error) {
    std::string text = error.File();
    if (!error.Record().empty())
        text += ": record " + kq::dos::EscapedName(error.Record());
    if (error.Line() > 0)
        text += std::string(error.Record().empty() ? ": " : ", ") + "line " + std::to_string(error.Line());
    return text;
}

int RunCommand(const Command& command, const std::vector<std::string>& args) {
    const std::string prefix = "kq " + std::string(command.name) + ": ";
    try {
        const kq::cli::Invocation call(command, args);
        if (call.HelpAsked()) {
            Print(kq::cli::CommandHelp(command));
            return kq::cli::kExitSuccess;
        }
        return command.run(call);
    } catch (const kq::cli::UsageError& error) {
        Say(prefix + error.what() + "\nTry 'kq " + std::string(command.name) + " --help'.\n");
        return kq::cli::kExitUsage;
    } catch (const kq::cli::Failure& error) {
        Say(prefix + error.what() + "\n");
    } catch (const kq::input::InputError& error) {
        Say(prefix + Where(error) + ": " + error.What() + "\n");
    } catch (const kq::dos::RuntimeError& error) {
        Say(prefix + kq::dos::EscapedName(error.Name()) + ": " + error.Reason() + "\n");
    } catch (const std::bad_alloc&) {
        Say(prefix + "out of memory\n");
    }
    return kq::cli::kExitBadInput;
}

}  // namespace

int main(int argc, char** argv) {
    // Blocks' results are large and short-lived: the allocator keeps them
    // in its heap (no mmap and munmap per block, whose page faults the
    // threads would queue on) and in two arenas, so memory stays flat.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
    ::mallopt(M_ARENA_MAX, 2);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Say("usage: kq COMMAND [options] [FILE...]\nTry 'kq --help'.\n");
        return kq::cli::kExitUsage;
    }
    const std::string& first = args.front();
    if (first == "--help" || first == "-h" || first == "help") {
        if (first == "help" && args.size() > 1) {
            if (const Command* command = kq::cli::FindCommand(args[1])) {
                Print(kq::cli::CommandHelp(*command));
                return kq::cli::kExitSuccess;
            }
        }
        Print(kq::cli::ProgramHelp());
        return kq::cli::kExitSuccess;
    }
    if (first == "--version" || first == "-V") {
        Print("kq " KQ_VERSION "\n");
        return kq::cli::kExitSuccess;
    }
    const Command* command = kq::cli::FindCommand(first);
    if (command == nullptr) {
        Say("kq: unknown command '" + kq::dos::EscapedName(first) + "'\nTry 'kq --help'.\n");
        return kq::cli::kExitUsage;
    }
    args.erase(args.begin());
    return RunCommand(*command, args);
}
