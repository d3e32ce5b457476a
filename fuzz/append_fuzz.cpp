// The appending rule on any existing file: the file is cut at the first
// end-of-file mark among its last 128 bytes, a last line without a line
// end gets CR LF, and the new lines follow, each ended by CR LF.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "dos/text_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const kq::fuzz::PrivateFolder folder;
    // The first byte: how many of the last bytes are the new line's text.
    const std::size_t added = std::min<std::size_t>(data[0] % 16, size - 1);
    const std::string_view old(reinterpret_cast<const char*>(data) + 1, size - 1 - added);
    const std::string_view line(reinterpret_cast<const char*>(data) + size - added, added);
    kq::fuzz::WriteFile(folder, "daily.res", old);

    std::string want(old);
    const std::size_t window = std::min<std::size_t>(want.size(), 128);
    const std::size_t mark = want.find('\x1a', want.size() - window);
    if (mark != std::string::npos)
        want.resize(mark);
    if (!want.empty() && want.back() != '\n' && want.back() != '\r')
        want += "\r\n";
    want += std::string(line) + "\r\n";

    kq::dos::TextFile file = kq::dos::TextFile::Append(folder.At(), "daily.res");
    file.WriteLine(line);
    file.Close();
    std::ifstream in(folder.At().PathOf("daily.res"), std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    KQ_FUZZ_CHECK(got == want);
    return 0;
}
