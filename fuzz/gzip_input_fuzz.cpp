// The sequence input's stream (sequence_input/input_stream.h) on arbitrary
// bytes and on gzip data cut anywhere: it never crashes, gives plain bytes
// as they are, and gives compressed data either whole or as a true prefix
// followed by InputError.

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "testing/gzip_bytes.h"
#include "sequence_input/input_stream.h"

namespace {

std::string Gzip(const std::string& text, int level) {
    return kq::testing::GzipBytes(text, level);
}

// Everything the stream gives, in reads of `chunk` bytes; `failed` set when
// it ended with InputError.
std::string ReadAll(const std::string& bytes, std::size_t chunk, bool& failed) {
    const int fd = ::memfd_create("input", 0);
    KQ_FUZZ_CHECK(fd >= 0);
    KQ_FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::lseek(fd, 0, SEEK_SET);
    kq::input::InputStream stream(fd, "input");
    std::string out;
    std::string buffer(chunk, '\0');
    failed = false;
    try {
        for (;;) {
            const std::size_t n = stream.Read(reinterpret_cast<std::uint8_t*>(buffer.data()), chunk);
            if (n == 0)
                break;
            out.append(buffer, 0, n);
        }
    } catch (const kq::input::InputError&) {
        failed = true;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::size_t chunk = in.ConsumeIntegralInRange<std::size_t>(1, 300);
    const int level = in.ConsumeIntegralInRange<int>(0, 9);
    const std::size_t cut = in.ConsumeIntegral<std::uint16_t>();
    const bool raw = in.ConsumeBool();
    const std::string text = in.ConsumeRemainingBytesAsString();
    bool failed = false;
    if (raw) {
        // Arbitrary bytes: plain ones come back as they are.
        const std::string out = ReadAll(text, chunk, failed);
        const bool magic = text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0x1f &&
                           static_cast<unsigned char>(text[1]) == 0x8b;
        if (!magic)
            KQ_FUZZ_CHECK(!failed && out == text);
        return 0;
    }
    const std::string gz = Gzip(text, level);
    const std::string kept = gz.substr(0, std::min(cut, gz.size()));
    const std::string out = ReadAll(kept, chunk, failed);
    if (kept.size() < 2) {
        // Too short to show the magic: plain bytes (an empty file, or 1f).
        KQ_FUZZ_CHECK(!failed && out == kept);
    } else if (cut >= gz.size()) {
        KQ_FUZZ_CHECK(!failed && out == text);
    } else {
        KQ_FUZZ_CHECK(out.size() <= text.size() && text.compare(0, out.size(), out) == 0);
        KQ_FUZZ_CHECK(failed || out.size() < text.size());
    }
    return 0;
}
