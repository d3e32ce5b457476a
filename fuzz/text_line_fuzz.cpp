// The text line reader on any text, against the plain line rule: the same
// lines, each cut to the length asked, and the end of the file where the
// text or its end-of-file mark ends.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/text_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const kq::fuzz::PrivateFolder folder;
    // The first byte is the longest line asked for (0 to 255).
    const std::size_t maxLength = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    kq::fuzz::WriteFile(folder, "lines.txt", bytes);
    const std::vector<std::string> want =
        kq::fuzz::PlainLines(kq::fuzz::BeforeEofMark(bytes), maxLength);
    kq::dos::TextFile file = kq::dos::TextFile::OpenRead(folder.At(), "lines.txt");
    std::vector<std::string> got;
    while (!file.Eof() && got.size() <= want.size()) got.push_back(file.ReadLine(maxLength));
    KQ_FUZZ_CHECK(got == want);
    KQ_FUZZ_CHECK(file.ReadLine(maxLength).empty());
    return 0;
}
