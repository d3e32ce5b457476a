#include "tv/help/dos_stream.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tv {

TDosStream::TDosStream(std::string_view name, std::uint16_t mode) : name_(name) {
    if (mode != stOpenRead) {
        status = stInitError;
        return;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(name_, ec)) {
        status = stError;
        return;
    }
    std::ifstream in(name_, std::ios::binary);
    if (!in) {
        status = stError;
        return;
    }
    // Read in blocks up to one past the limit, so that an endless device
    // (or a folder, which fails on the first read) cannot hang or flood us.
    char block[65536];
    while (contents_.size() <= kMaxSize) {
        in.read(block, sizeof block);
        std::streamsize got = in.gcount();
        if (got > 0)
            contents_.append(block, static_cast<std::size_t>(got));
        if (!in)
            break;
    }
    if (in.bad() || contents_.size() > kMaxSize || (!in.eof() && contents_.empty())) {
        status = stError;
        contents_.clear();
    }
}

}  // namespace tv
