#pragma once
// Files written and read back as raw bytes, so a test states exactly what is
// on disk (CR LF, end-of-file marks, a missing last line end).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace kq::testing {

// Creates or truncates `name` and writes `bytes` into it.
inline void WriteBytes(const std::filesystem::path& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole contents of `name`; "" when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kq::testing
