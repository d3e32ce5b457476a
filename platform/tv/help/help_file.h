#pragma once
// The help file: topics read from our own text help format
// (docs/help-format.md).
//
// A help file is a list of topics. Each topic has a name, an optional help
// context number and a body of paragraphs; a paragraph is a run of spans, a
// span either plain text or a cross-reference to another topic (by index).
//
// Parsing is all or nothing: a file with any fault parses as a file without
// topics and keeps the reason in Error(), so the help window shows "No help
// available in this context." and never half a file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tv/help/dos_stream.h"

namespace tv {

struct THelpSpan {
    std::u32string text;
    int target = -1;  // index of the topic a cross-reference leads to; -1: plain text
    bool IsCrossRef() const { return target >= 0; }
};

struct THelpParagraph {
    // A literal paragraph is one line shown as it stands (not wrapped); an
    // empty literal paragraph is a blank line.
    bool literal = false;
    std::vector<THelpSpan> spans;
};

struct THelpTopic {
    std::string name;
    std::optional<std::uint16_t> context;
    std::vector<THelpParagraph> paragraphs;
};

// The result of parsing help text. On a fault `topics` is empty and `error`
// says where ("line 7: cross-reference to unknown topic \"Foo\"").
struct THelpParseResult {
    std::vector<THelpTopic> topics;
    std::string error;
};

// Parses help text (UTF-8; CR LF, LF or CR line ends; character 26 ends the
// text). Invalid UTF-8 bytes read as U+FFFD.
THelpParseResult ParseHelpText(std::string_view text);

class THelpFile {
  public:
    // Reads and parses the whole stream. A stream that is not open (status
    // not stOk) gives a help file without topics; the stream is kept and
    // owned either way, so destroying the help file closes it.
    explicit THelpFile(std::unique_ptr<TDosStream> stream);
    // Parses text directly (for tests and built-in help).
    static std::unique_ptr<THelpFile> FromText(std::string_view text);

    const TDosStream* Stream() const { return stream_.get(); }
    const std::vector<THelpTopic>& Topics() const { return topics_; }
    // Why the file did not parse; empty when it did.
    const std::string& Error() const { return error_; }

    // The topic shown for a help context: the topic carrying that number,
    // else the one of context 0, else the first topic. -1 only for a file
    // without topics.
    int TopicForContext(std::uint16_t context) const;
    // The index of the topic with this name, -1 when there is none.
    int TopicByName(std::string_view name) const;

  private:
    THelpFile() = default;
    std::unique_ptr<TDosStream> stream_;
    std::vector<THelpTopic> topics_;
    std::string error_;
};

// Our help files need no stream registration; kept so that an application
// can call it once at start-up as it registers its other stream types.
inline void RegisterHelpFile() {}

}  // namespace tv
