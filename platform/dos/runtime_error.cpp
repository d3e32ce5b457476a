#include "dos/runtime_error.h"

#include <cstdio>

namespace kq::dos {

RuntimeError::RuntimeError(int number, std::string reason, std::string name)
    : std::runtime_error("Runtime error " + std::to_string(number)),
      number_(number),
      reason_(std::move(reason)),
      name_(std::move(name)) {}

std::string RuntimeError::Report() const {
    std::string out = "Runtime error " + std::to_string(number_);
    if (!reason_.empty()) out += ": " + reason_;
    if (!name_.empty()) out += ": " + name_;
    return out;
}

int ReportRuntimeError(const RuntimeError& error) {
    std::string line = error.Report() + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return error.Number();
}

}  // namespace kq::dos
