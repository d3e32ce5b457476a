// The site list and site file readers on any text: every line of "rslist"
// whole (to 255 characters) and in order, the first line of a site file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "shared/file_kinds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kq::fuzz::PrivateFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kq::fuzz::WriteFile(folder, "rslist", bytes);
    kq::fuzz::WriteFile(folder, "site.rs", bytes);
    const std::vector<std::string> want = kq::fuzz::PlainLines(kq::fuzz::BeforeEofMark(bytes), 255);
    KQ_FUZZ_CHECK(kq::ReadSiteList(folder.At()) == want);
    KQ_FUZZ_CHECK(kq::ReadSite(folder.At(), "site") == (want.empty() ? std::string() : want[0]));
    return 0;
}
