// fasta2prt INPUT OUTPUT: turns a FASTA file into a KQ sequence file.
//
// INPUT or OUTPUT "-" is standard input or output. Every byte that is not a,
// c, g or t is kept and reported on standard error with its position
// (fasta_converter.h has the whole rule). Exit codes: 0 converted (foreign
// bytes included), 1 wrong arguments or input and output being one file,
// otherwise the runtime's error number of the failing file operation
// ("Runtime error 2: file not found: NAME").

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "dos/checked_open.h"
#include "dos/posix_io.h"
#include "dos/runtime_error.h"
#include "dos/standard_descriptors.h"
#include "fasta2prt/fasta_converter.h"

namespace {

namespace posix = kq::dos::posix;

constexpr std::size_t kBlock = 1 << 20;

void Say(const std::string& line) {
    const std::string text = "fasta2prt: " + line + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}

int Usage() {
    Say("usage: fasta2prt INPUT OUTPUT   (\"-\" is standard input or output)");
    return 1;
}

posix::UniqueFd OpenInput(const std::string& name) {
    if (name == "-")
        return posix::UniqueFd(::dup(STDIN_FILENO));
    return kq::dos::OpenExistingForReading(name).fd;
}

// True when `output` names the file `input` is open on: truncating it would
// destroy the input before it is read.
bool SameFile(int inputFd, const std::string& output) {
    struct stat in {};
    struct stat out {};
    if (output == "-" || ::fstat(inputFd, &in) != 0 || ::stat(output.c_str(), &out) != 0) {
        return false;
    }
    return in.st_dev == out.st_dev && in.st_ino == out.st_ino && S_ISREG(in.st_mode);
}

int Convert(const std::string& inputName, const std::string& outputName) {
    posix::UniqueFd input = OpenInput(inputName);
    if (SameFile(input.Get(), outputName)) {
        Say(outputName + ": the output would overwrite the input");
        return 1;
    }
    posix::UniqueFd output(outputName == "-"
                               ? ::dup(STDOUT_FILENO)
                               : posix::Open(outputName, O_WRONLY | O_CREAT | O_TRUNC));
    if (!output.Valid())
        kq::dos::ThrowErrno(errno, outputName, true);

    const std::string shownInput = inputName == "-" ? "standard input" : inputName;
    kq::tools::FastaConverter converter([&](const kq::tools::ForeignRun& run) {
        Say(shownInput + ": " + kq::tools::DescribeRun(run));
    });
    const auto buffer = std::make_unique<std::uint8_t[]>(kBlock);
    std::string out;
    out.reserve(kBlock);
    for (;;) {
        const ssize_t n = posix::ReadSome(input.Get(), buffer.get(), kBlock);
        if (n < 0)
            kq::dos::ThrowErrno(errno, inputName, false);
        if (n == 0)
            break;
        out.clear();
        converter.Feed({buffer.get(), static_cast<std::size_t>(n)}, out);
        if (posix::WriteAll(output.Get(), out.data(), out.size()) != 0) {
            kq::dos::Fail(kq::dos::kDiskWriteError, outputName);
        }
    }
    converter.Finish();
    if (output.Close() != 0)
        kq::dos::Fail(kq::dos::kDiskWriteError, outputName);
    if (converter.ForeignCount() > 0) {
        Say(shownInput + ": " + std::to_string(converter.ForeignCount()) + " of " +
            std::to_string(converter.Length()) + " positions are not a, c, g or t");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Before anything else is opened, so no file takes a closed
        // standard descriptor.
        kq::dos::EnsureStandardDescriptors();
        if (argc != 3)
            return Usage();
        return Convert(argv[1], argv[2]);
    } catch (const kq::dos::RuntimeError& error) {
        return kq::dos::ReportRuntimeError(error);
    }
}
