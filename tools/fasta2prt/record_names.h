#pragma once
// File names for the records fasta2prt --each writes.

#include <set>
#include <string>
#include <string_view>

namespace kq::tools {

// A record's first word made a safe file name: letters, digits, "-" and "_"
// are kept, every other byte (".", "/", "|", a control byte, each byte of a
// UTF-8 letter) becomes "_", and the name is cut to kMaxSafeName bytes. An
// empty word gives "record". The name can therefore never leave the
// folder ("..", "/") nor hide itself (".name").
std::string SafeFileName(std::string_view word);

inline constexpr std::size_t kMaxSafeName = 100;

// Hands out each safe name once: a name given before is numbered, "name-2",
// "name-3", ..., the first number whose name is still free.
class RecordFileNames {
  public:
    std::string Take(std::string_view word);

  private:
    std::set<std::string> taken_;
};

}  // namespace kq::tools
