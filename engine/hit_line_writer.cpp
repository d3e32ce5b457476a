/*
 * Forms hit lines in memory, one buffer per distinct line end, and hands them to the channels in
 * blocks. Begin prepares the part shared by a site's hits, Add appends lines to each buffer, and
 * Flush empties them all. The destructor writes nothing, so Flush must follow the last Add.
 */
#include "engine/hit_line_writer.h"

#include <algorithm>

#include "dos/interruption.h"
#include "engine/line_sink.h"

namespace kq::engine {

namespace {

constexpr std::string_view kSuffix = " position";

}  // namespace

HitLineWriter::HitLineWriter(std::span<LineSink* const> channels) {
    for (LineSink* channel : channels) {
        const std::string_view lineEnd = channel->LineEnd();
        auto form = std::find_if(forms_.begin(), forms_.end(),
                                 [&](const Form& f) { return f.lineEnd == lineEnd; });
        if (form == forms_.end()) {
            Form fresh;
            // The 16-byte suffix leaves 7 bytes after the 9 of " position"; Add copies all 16 but
            // advances by suffixLength, 11 for CR LF.
            fresh.lineEnd = std::string(lineEnd.substr(0, fresh.suffix.size() - kSuffix.size()));
            std::memcpy(fresh.suffix.data(), kSuffix.data(), kSuffix.size());
            std::memcpy(fresh.suffix.data() + kSuffix.size(), fresh.lineEnd.data(),
                        fresh.lineEnd.size());
            fresh.suffixLength = kSuffix.size() + fresh.lineEnd.size();
            fresh.buffer = std::make_unique<char[]>(kChunkBytes + kSlack);
            forms_.push_back(std::move(fresh));
            // Taken anew because push_back may have moved the forms.
            form = forms_.end() - 1;
        }
        form->channels.push_back(channel);
    }
    if (forms_.empty()) {
        // No channel: lines are formed and dropped.
        Form none;
        none.buffer = std::make_unique<char[]>(kChunkBytes + kSlack);
        forms_.push_back(std::move(none));
    }
    // Lines differ between forms only in their suffix, so the longest one fills first and Add
    // needs to test just that buffer.
    for (std::size_t f = 0; f < forms_.size(); ++f)
        if (forms_[f].suffixLength > forms_[longest_].suffixLength)
            longest_ = f;
}

HitLineWriter::~HitLineWriter() = default;

void HitLineWriter::Begin(std::string_view name) {
    name = name.substr(0, kLongestName);
    const std::size_t blanks = name.size() < 12 ? 12 - name.size() : 0;
    // A name of 5 characters gets 7 blanks and a prefix length of 14.
    prefix_.fill(' ');
    std::memcpy(prefix_.data() + blanks, name.data(), name.size());
    std::memcpy(prefix_.data() + blanks + name.size(), ": ", 2);
    prefixLength_ = blanks + name.size() + 2;
}

void HitLineWriter::Flush() {
    for (Form& form : forms_) {
        const std::string_view block(form.buffer.get(), form.used);
        // Reset before the writes, so a block whose write throws is not sent again by a later
        // Flush.
        form.used = 0;
        if (block.empty())
            continue;
        for (LineSink* channel : form.channels) channel->Write(block);
    }
    // Each block ends in a whole line on every channel: an interrupted run
    // stops here, not in the middle of a site's hit lines.
    kq::dos::ThrowIfInterrupted();
}

std::string HitLineWriter::PositionText(std::uint64_t position) {
    std::array<char, kDigitsEnd> text{};
    char* const end = text.data() + text.size();
    char* const begin = WriteDecimal(end, position);
    return std::string(begin, end);
}

}  // namespace kq::engine
