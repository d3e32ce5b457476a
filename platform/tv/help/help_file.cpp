/*
 * Turns help text into topics and finds topics by name or context number. The parser takes the
 * text line by line: a directive starts a topic, other lines add paragraphs to the latest one, and
 * braces inside them become cross-references. References may point forward, so they are collected
 * while reading and given their topic index after the last line. The first fault stops the work,
 * and its line number goes into the message in place of the topics.
 */
#include "tv/help/help_file.h"

#include <map>
#include <utility>

#include "tv/screen/cell_buffer.h"
#include "tv/views/draw_buffer.h"

namespace tv {

namespace {

// The pieces are views into `text`, which must outlive them. "a\r\n\r\nb" gives "a", "" and "b"; a
// line end at the very end adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    if (auto eof = text.find('\x1A'); eof != std::string_view::npos)
        text = text.substr(0, eof);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

// True for an empty line as well, so once Line has passed this test it can read s[0].
bool IsBlankLine(const std::u32string& s) {
    for (char32_t c : s)
        if (!IsBlank(c))
            return false;
    return true;
}

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

// Blanks separate the words of a directive, and braces and the colon mark up a cross-reference, so
// a name holding one of them could not be written or referred to.
bool ValidName(const std::u32string& name) {
    if (name.empty())
        return false;
    for (char32_t c : name)
        if (IsBlank(c) || c == U'{' || c == U'}' || c == U':' || c < 32)
            return false;
    return true;
}

// A cross-reference waiting for its target. It is kept as indexes because the vectors move their
// elements as they grow, which would leave a pointer dangling.
struct PendingRef {
    std::size_t topic, paragraph, span;
    std::string name;
    int line;
};

class Parser {
  public:
    THelpParseResult Run(std::string_view text) {
        auto lines = SplitLines(text);
        for (std::size_t n = 0; n < lines.size() && error_.empty(); ++n) {
            line_ = static_cast<int>(n) + 1;
            Line(DecodeUtf8(lines[n], TMalformedUtf8::AsReplacement));
        }
        if (error_.empty())
            FinishTopic();
        if (error_.empty())
            Resolve();
        THelpParseResult result;
        if (error_.empty()) {
            result.topics = std::move(topics_);
        } else {
            // line_ is the line being read when the fault arose, or the one Resolve put back.
            result.error = "line " + std::to_string(line_) + ": " + error_;
        }
        return result;
    }

  private:
    // The first reason wins. Callers must still return by themselves, since this just records the
    // fault.
    void Fail(std::string why) {
        if (error_.empty())
            error_ = std::move(why);
    }

    void Line(const std::u32string& s) {
        // A comment line leaves open_ and blanks_ alone, so a paragraph runs on across it.
        if (!s.empty() && s[0] == U';')
            return;
        // The blank or line end after the word is required: ".topics" is ordinary text.
        if (s.rfind(U".topic", 0) == 0 && (s.size() == 6 || IsBlank(s[6]))) {
            Directive(s.substr(6));
            return;
        }
        if (topics_.empty()) {
            if (!IsBlankLine(s))
                Fail("text before the first topic");
            return;
        }
        if (IsBlankLine(s)) {
            open_ = false;
            // Blank lines are just counted here and written out when more text follows, which is
            // how those at the end of a topic disappear.
            ++blanks_;
            return;
        }
        FlushBlanks();
        // An indented line stands as it is and ends the wrapped paragraph before it; the next
        // unindented line starts a new one.
        if (IsBlank(s[0])) {
            open_ = false;
            Paragraph().literal = true;
            Spans(ExpandTabs(s));
            return;
        }
        std::u32string t = s;
        while (!t.empty() && IsBlank(t.back())) t.pop_back();
        // The line end inside a wrapped paragraph becomes one space; trailing blanks were cut
        // above so that they do not add to it.
        if (open_) {
            AppendPlain(U" ");
        } else {
            Paragraph();
            open_ = true;
        }
        Spans(t);
    }

    // Tab stops are 8 characters apart, counted on the raw line before braces are read: "ab\tc"
    // puts c after six spaces, at column 8.
    static std::u32string ExpandTabs(const std::u32string& s) {
        std::u32string out;
        for (char32_t c : s) {
            if (c == U'\t') {
                do out += U' ';
                while (out.size() % 8 != 0);
            } else {
                out += c;
            }
        }
        return out;
    }

    void Directive(const std::u32string& rest) {
        FinishTopic();
        std::vector<std::u32string> words;
        std::u32string w;
        // The added blank ends the last word, so no extra step is needed after the loop.
        for (char32_t c : rest + U" ") {
            if (IsBlank(c)) {
                if (!w.empty())
                    words.push_back(std::exchange(w, {}));
            } else {
                w += c;
            }
        }
        if (words.empty())
            return Fail("topic without a name");
        if (words.size() > 2)
            return Fail("more than a name and a context number after .topic");
        if (!ValidName(words[0]))
            return Fail("bad topic name \"" + Utf8(words[0]) + "\"");
        THelpTopic topic;
        topic.name = Utf8(words[0]);
        if (names_.count(topic.name))
            return Fail("topic \"" + topic.name + "\" given twice");
        if (words.size() == 2) {
            unsigned long value = 0;
            for (char32_t c : words[1]) {
                // Testing the value before it is multiplied keeps a long run of digits from
                // overflowing. The value from the last digit is tested after the loop: "65536"
                // passes here with 6553 and is refused there.
                if (c < U'0' || c > U'9' || value > 65535)
                    return Fail("bad context number \"" + Utf8(words[1]) + "\"");
                value = value * 10 + (c - U'0');
            }
            if (value > 65535)
                return Fail("bad context number \"" + Utf8(words[1]) + "\"");
            auto ctx = static_cast<std::uint16_t>(value);
            if (contexts_.count(ctx))
                return Fail("context number " + std::to_string(ctx) + " given twice");
            // The topic is not in the list yet, so the current size is the index it will get.
            contexts_.insert({ctx, topics_.size()});
            topic.context = ctx;
        }
        names_.insert({topic.name, topics_.size()});
        topics_.push_back(std::move(topic));
        open_ = false;
        blanks_ = 0;
    }

    // Blank lines inside a topic become blank lines of the topic; those at
    // its start and end are dropped.
    void FlushBlanks() {
        auto& paras = topics_.back().paragraphs;
        if (!paras.empty())
            for (; blanks_ > 0; --blanks_) paras.push_back(THelpParagraph{true, {}});
        blanks_ = 0;
    }

    void FinishTopic() {
        blanks_ = 0;
        open_ = false;
    }

    // The reference holds only until another paragraph is added to the topic.
    THelpParagraph& Paragraph() {
        topics_.back().paragraphs.push_back({});
        return topics_.back().paragraphs.back();
    }

    // Needs a paragraph to exist already. Neighbouring plain text is gathered in one span; after a
    // cross-reference a new span begins, so the text does not become part of the link.
    void AppendPlain(std::u32string_view text) {
        auto& spans = topics_.back().paragraphs.back().spans;
        if (spans.empty() || spans.back().IsCrossRef())
            spans.push_back({});
        spans.back().text += text;
    }

    void Spans(const std::u32string& s) {
        std::size_t i = 0;
        while (i < s.size() && error_.empty()) {
            // The doubled brace must be tested first, or "{{" would be taken for the start of a
            // cross-reference. A "}" on its own is plain text.
            if (s[i] == U'{' && i + 1 < s.size() && s[i + 1] == U'{') {
                AppendPlain(U"{");
                i += 2;
            } else if (s[i] == U'{') {
                auto close = s.find(U'}', i + 1);
                if (close == std::u32string::npos)
                    return Fail("cross-reference not closed");
                CrossRef(s.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                AppendPlain(std::u32string_view(&s[i], 1));
                ++i;
            }
        }
    }

    void CrossRef(const std::u32string& body) {
        if (body.find(U'{') != std::u32string::npos)
            return Fail("\"{\" inside a cross-reference");
        std::u32string shown = body;
        std::u32string name = body;
        // Splitting at the last colon lets the shown text contain colons: "Drive C: setup:Setup"
        // shows "Drive C: setup" and leads to Setup. Without a colon the body is both text and
        // target.
        if (auto colon = body.rfind(U':'); colon != std::u32string::npos) {
            shown = body.substr(0, colon);
            name = body.substr(colon + 1);
        }
        if (IsBlankLine(shown))
            return Fail("cross-reference without text");
        if (!ValidName(name))
            return Fail("bad cross-reference target \"" + Utf8(name) + "\"");
        auto& para = topics_.back().paragraphs.back();
        // The 0 holds the place until Resolve fills in the real index. It must not be -1, or
        // IsCrossRef would be false and the text that follows would be appended to this span.
        para.spans.push_back(THelpSpan{shown, 0});
        pending_.push_back({topics_.size() - 1, topics_.back().paragraphs.size() - 1,
                            para.spans.size() - 1, Utf8(name), line_});
    }

    // Runs after the last line, when names_ knows all topics, including those defined after the
    // reference.
    void Resolve() {
        for (const auto& ref : pending_) {
            auto it = names_.find(ref.name);
            if (it == names_.end()) {
                // By now line_ is the last line of the text, so the message needs the line of the
                // reference itself.
                line_ = ref.line;
                return Fail("cross-reference to unknown topic \"" + ref.name + "\"");
            }
            topics_[ref.topic].paragraphs[ref.paragraph].spans[ref.span].target =
                static_cast<int>(it->second);
        }
    }

    std::vector<THelpTopic> topics_;
    // Index in topics_ by name; also used to refuse duplicates.
    std::map<std::string, std::size_t> names_;
    std::map<std::uint16_t, std::size_t> contexts_;
    std::vector<PendingRef> pending_;
    std::string error_;
    int line_ = 0;
    // Blank lines seen since the last text of the topic.
    int blanks_ = 0;
    bool open_ = false;  // a wrapped paragraph is being continued
};

}  // namespace

THelpParseResult ParseHelpText(std::string_view text) {
    return Parser().Run(text);
}

THelpFile::THelpFile(std::unique_ptr<TDosStream> stream) : stream_(std::move(stream)) {
    if (!stream_ || stream_->status != stOk) {
        error_ = "help file not open";
        return;
    }
    auto result = ParseHelpText(stream_->Contents());
    topics_ = std::move(result.topics);
    error_ = std::move(result.error);
}

std::unique_ptr<THelpFile> THelpFile::FromText(std::string_view text) {
    // The default constructor is private, so make_unique could not call it.
    std::unique_ptr<THelpFile> file(new THelpFile());
    auto result = ParseHelpText(text);
    file->topics_ = std::move(result.topics);
    file->error_ = std::move(result.error);
    return file;
}

// A topic without a number never matches, not even for context 0. The fallback calls itself at
// most once, as the second call has context 0.
int THelpFile::TopicForContext(std::uint16_t context) const {
    if (topics_.empty())
        return -1;
    for (std::size_t i = 0; i < topics_.size(); ++i)
        if (topics_[i].context == context)
            return static_cast<int>(i);
    if (context != 0)
        return TopicForContext(0);
    return 0;
}

int THelpFile::TopicByName(std::string_view name) const {
    for (std::size_t i = 0; i < topics_.size(); ++i)
        if (topics_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

}  // namespace tv
