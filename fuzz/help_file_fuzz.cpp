// The help file parser and the topic layout on any text: a text parses
// whole or not at all, every cross-reference leads to a topic, and every
// topic lays out at every width with its cross-references on its rows.

#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "tv/help/help_file.h"
#include "tv/help/help_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte is the viewer's width (-1 to 254 columns).
    const int width = static_cast<int>(data[0]) - 1;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const tv::THelpParseResult parsed = tv::ParseHelpText(text);
    KQ_FUZZ_CHECK(parsed.error.empty() || parsed.topics.empty());
    const auto topics = static_cast<int>(parsed.topics.size());
    for (const tv::THelpTopic& topic : parsed.topics) {
        for (const tv::THelpParagraph& paragraph : topic.paragraphs) {
            for (const tv::THelpSpan& span : paragraph.spans) KQ_FUZZ_CHECK(span.target < topics);
        }
        const tv::THelpLayout layout = tv::LayoutTopic(topic, width);
        for (const tv::THelpRefPlace& ref : layout.refs) {
            KQ_FUZZ_CHECK(ref.row >= 0 && ref.row < static_cast<int>(layout.rows.size()));
            KQ_FUZZ_CHECK(ref.column >= 0 && ref.length >= 0);
            KQ_FUZZ_CHECK(ref.target >= 0 && ref.target < topics);
        }
        KQ_FUZZ_CHECK(layout.Width() >= 0);
    }
    return 0;
}
