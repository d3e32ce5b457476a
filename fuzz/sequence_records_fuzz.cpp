// The sequence input's records (sequence_input/record_reader.h) against a
// plain line-by-line model of the rule, with the text cut into blocks of
// any size: ids, headers, lines, sequence bytes, and the binary-data error
// with its record and line.

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "sequence_input/record_reader.h"

namespace {

// Holds a record from either side: Expected() fills it from the text and the fuzz target from the
// reader, so the two lists compare field by field.
struct ModelRecord {
    std::string id, header, sequence;
    std::uint64_t line = 0;
};

// `binaryRecord` and `binaryLine` mean something only once `binary` is set; they name the first
// NUL byte found in sequence data.
struct Model {
    std::vector<ModelRecord> records;
    bool binary = false;
    std::string binaryRecord;
    std::uint64_t binaryLine = 0;
};

// Splits the text at each CR or LF and sorts lines by their first byte: '>' opens a record, ';'
// and empty lines add nothing, and the rest is sequence for the newest record.
Model Expected(const std::string& text) {
    Model model;
    std::uint64_t line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        const std::string content = text.substr(at, end - at);
        if (!content.empty() && content[0] == '>') {
            ModelRecord record;
            record.header = content.substr(1, kq::input::kMaxHeader);
            // The id comes from the header after its cut to kMaxHeader, so a longer first word is
            // cut too.
            record.id = std::string(kq::input::FirstWord(record.header));
            record.line = line;
            model.records.push_back(record);
        } else if (!content.empty() && content[0] != ';') {
            for (const char ch : content) {
                if (ch == ' ' || ch == '\t' || ch == '\v' || ch == '\f')
                    continue;
                if (model.records.empty()) {
                    model.records.push_back({"stdin", "", "", 1});
                }
                if (ch == '\0' && !model.binary) {
                    model.binary = true;
                    model.binaryRecord = model.records.back().id;
                    model.binaryLine = line;
                }
                model.records.back().sequence += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
            }
        }
        if (end < text.size())
            line += text[end] == '\n';
        at = end + 1;
    }
    return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::size_t block = in.ConsumeIntegralInRange<std::size_t>(1, 80);
    const std::string text = in.ConsumeRemainingBytesAsString();
    // A text that begins with the gzip magic would be read as compressed.
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0x1f && static_cast<unsigned char>(text[1]) == 0x8b)
        return 0;
    const int fd = ::memfd_create("text", 0);
    KQ_FUZZ_CHECK(fd >= 0);
    KQ_FUZZ_CHECK(::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
    ::lseek(fd, 0, SEEK_SET);
    const Model model = Expected(text);

    kq::input::InputStream stream(fd, "-");
    kq::input::RecordReader reader(stream, block);
    std::vector<ModelRecord> got;
    try {
        while (reader.NextRecord()) {
            const auto& record = reader.Current();
            got.push_back({record.id, record.header, "", record.line});
            // An empty piece ends the record's sequence.
            for (auto piece = reader.ReadSequence(); !piece.empty(); piece = reader.ReadSequence())
                got.back().sequence.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        }
    } catch (const kq::input::InputError& error) {
        // An error is right only if the model met a NUL too; the records read so far are not
        // compared.
        KQ_FUZZ_CHECK(model.binary);
        KQ_FUZZ_CHECK(error.Record() == model.binaryRecord);
        KQ_FUZZ_CHECK(error.Line() == model.binaryLine);
        return 0;
    }
    KQ_FUZZ_CHECK(!model.binary);
    // Checked first, since the loop indexes both lists by the same i.
    KQ_FUZZ_CHECK(got.size() == model.records.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        KQ_FUZZ_CHECK(got[i].id == model.records[i].id);
        KQ_FUZZ_CHECK(got[i].header == model.records[i].header);
        KQ_FUZZ_CHECK(got[i].line == model.records[i].line);
        KQ_FUZZ_CHECK(got[i].sequence == model.records[i].sequence);
    }
    return 0;
}
