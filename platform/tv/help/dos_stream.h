#pragma once
// A read-only file stream in the manner of the DOS runtime's streams: opening
// never throws; the outcome is in `status` (stOk or stError), so a caller can
// test it and go on silently, as the help command does with a missing file.
//
// Only reading the whole file is offered: help files are small and read once.

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

enum : std::uint16_t {
    stCreate = 0x3C00,
    stOpenRead = 0x3D00,
};

enum : int {
    stOk = 0,
    stError = -1,      // open or read failed
    stInitError = -2,  // unsupported mode
};

class TDosStream {
  public:
    // Files above this size are refused (stError): no help file comes near
    // it, and a stray device or huge file must not exhaust memory.
    static constexpr std::size_t kMaxSize = 4u << 20;

    // Opens `name` for reading (`mode` stOpenRead) and reads it whole.
    // Another mode gives stInitError; anything but a regular file (a
    // folder, a pipe, a device: opened without waiting, never read), a file
    // that cannot be opened or read, or one above kMaxSize gives stError.
    TDosStream(std::string_view name, std::uint16_t mode);

    int status = stOk;
    const std::string& Name() const { return name_; }
    // The file's bytes (empty unless status is stOk).
    const std::string& Contents() const { return contents_; }

  private:
    std::string name_;
    std::string contents_;
};

}  // namespace tv
