// fasta2prt's two looks at a FASTA text agree: the records the quick scan
// finds before anything is written are the records the conversion gives,
// however the text is cut into blocks.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fasta2prt/fasta_converter.h"
#include "fasta2prt/record_scanner.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::size_t block = in.ConsumeIntegralInRange<std::size_t>(1, 64);
    const std::string text = in.ConsumeRemainingBytesAsString();
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());

    kq::tools::FastaConverter converter(nullptr);
    kq::tools::RecordScanner scanner;
    std::vector<std::string> words;
    std::size_t records = 0;
    std::int64_t length = 0;  // of the current record
    bool headless = true;
    std::string out;
    const auto next = [&] {
        records += !headless || converter.Length() > 0;
        headless = false;
        words.emplace_back(kq::tools::FirstWord(converter.Header()));
        converter.StartRecord();
    };
    for (std::size_t at = 0; at < text.size(); at += block) {
        const std::span<const std::uint8_t> piece(p + at, std::min(block, text.size() - at));
        scanner.Feed(piece);
        std::size_t taken = 0;
        while (taken < piece.size()) {
            out.clear();
            taken += converter.Feed(piece.subspan(taken), out);
            length += static_cast<std::int64_t>(out.size());
            if (converter.HeaderEnded())
                next();
        }
    }
    converter.Finish();
    scanner.Finish();
    if (converter.HeaderEnded())
        next();
    records += !headless || converter.Length() > 0;
    (void)length;
    KQ_FUZZ_CHECK(scanner.Count() == records);
    KQ_FUZZ_CHECK(scanner.Names() == words);
    return 0;
}
