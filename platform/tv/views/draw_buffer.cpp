/*
 * Turns UTF-8 text into code points and lays them out by cell width, both to measure and cut
 * strings and to fill the row a view draws from. The measuring, cutting and writing functions
 * decode with DecodeUtf8 and count with CharWidth, so a width computed here agrees with the cells
 * later written. MoveStr and MoveCStr place characters through PutText, which checks the right
 * end, while CellAt drops columns outside the row.
 */
#include "tv/views/draw_buffer.h"

#include <algorithm>

#include "dos/utf8.h"

namespace tv {

// Takes one step per character or malformed byte. The bytes E2 82 41 hold a cut sequence, so by
// default they give U+00E2, U+0082 and 'A'.
std::u32string DecodeUtf8(std::string_view text, TMalformedUtf8 malformed) {
    std::u32string out;
    // Each step uses at least one byte and adds one code point, so the byte count is an upper
    // bound.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const kq::dos::Utf8Step step = kq::dos::DecodeUtf8Step(text.substr(i));
        if (step.kind == kq::dos::Utf8Step::Kind::kChar) {
            out += step.code;
            i += step.length;
        } else {
            // A byte that starts no character stands for itself, alone.
            const auto b0 = static_cast<unsigned char>(text[i]);
            out += malformed == TMalformedUtf8::AsLatin1 ? static_cast<char32_t>(b0) : U'\uFFFD';
            ++i;
        }
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

int TextWidth(std::u32string_view text) {
    int n = 0;
    for (char32_t c : text) n += CharWidth(c);
    return n;
}

int TextWidth(std::string_view text) {
    return TextWidth(DecodeUtf8(text));
}

// Every '~' is dropped, paired or not: "~Q~uit" counts 4.
int CStrLen(std::string_view text) {
    int n = 0;
    for (char32_t c : DecodeUtf8(text))
        if (c != U'~')
            n += CharWidth(c);
    return n;
}

namespace {

// The number of characters from the start of `chars` that fit into `cells`.
std::size_t FittingStart(std::u32string_view chars, int cells) {
    // Stops at the first character that would pass the limit. With 3 cells and two wide characters
    // the second would need cell 4, so the result is 1.
    std::size_t i = 0;
    int used = 0;
    while (i < chars.size() && used + CharWidth(chars[i]) <= cells) used += CharWidth(chars[i++]);
    return i;
}

// The same from the end: the index of the first character kept.
std::size_t FittingEnd(std::u32string_view chars, int cells) {
    // When nothing fits the result is chars.size(), which makes the kept part empty.
    std::size_t i = chars.size();
    int used = 0;
    while (i > 0 && used + CharWidth(chars[i - 1]) <= cells) used += CharWidth(chars[--i]);
    return i;
}

}  // namespace

std::string CutToWidth(std::string_view text, int cells) {
    const std::u32string chars = DecodeUtf8(text);
    return EncodeUtf8(std::u32string_view(chars).substr(0, FittingStart(chars, cells)));
}

std::string ShortenText(std::string_view text, int cells, bool keepEnd) {
    if (cells <= 0)
        return {};
    const std::u32string chars = DecodeUtf8(text);
    // A text that fits goes back byte for byte; only a shortened one is encoded anew.
    if (TextWidth(chars) <= cells)
        return std::string(text);
    const std::u32string_view all(chars);
    std::u32string out;
    // Blanks at the cut go: the mark stands against the text it follows.
    if (keepEnd) {
        // One cell is kept for the mark. "Hello world" in 7 cells keeps " world", loses the blank
        // and becomes "…world".
        std::size_t from = FittingEnd(all, cells - 1);
        while (from < all.size() && all[from] == U' ') ++from;
        out += glyph::kEllipsis;
        out += all.substr(from);
    } else {
        // Here the same text keeps "Hello ", then gives "Hello…", 6 cells wide. With 1 cell only
        // the mark remains.
        std::size_t to = FittingStart(all, cells - 1);
        while (to > 0 && all[to - 1] == U' ') --to;
        out = all.substr(0, to);
        out += glyph::kEllipsis;
    }
    return EncodeUtf8(out);
}

namespace {
char32_t Upper(char32_t c) {
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}
}  // namespace

char32_t HotKey(std::string_view text) {
    std::u32string s = DecodeUtf8(text);
    auto p = s.find(U'~');
    // A '~' at the very end, or one followed at once by another, marks no letter. Only the first
    // '~' is looked at.
    if (p == std::u32string::npos || p + 1 >= s.size() || s[p + 1] == U'~')
        return 0;
    return Upper(s[p + 1]);
}

bool IsHotKey(std::string_view text, const TEvent& event, bool plainToo) {
    if (event.what != evKeyDown)
        return false;
    char32_t hot = HotKey(text);
    if (hot == 0)
        return false;
    // The Alt character is compared without folding, so a letter matches only in the upper case
    // that HotKey returns.
    char alt = GetAltChar(event.keyDown.keyCode);
    if (alt != 0 && static_cast<char32_t>(alt) == hot)
        return true;
    return plainToo && event.keyDown.charCode != 0 && Upper(event.keyDown.charCode) == hot;
}

// The clamp comes before the cast, as a negative width would turn into a huge size.
TDrawBuffer::TDrawBuffer(int width) : cells_(static_cast<std::size_t>(std::max(width, 0))) {}

TCell* TDrawBuffer::CellAt(int x) {
    return x >= 0 && x < Width() ? &cells_[static_cast<std::size_t>(x)] : nullptr;
}

// Only the right end refuses a character. One left of column 0 still returns its width, so callers
// keep advancing: "abcd" from column -2 puts 'c' in cell 0 and counts 4.
int TDrawBuffer::PutText(int x, char32_t ch, TAttr attr, int limit) {
    const int width = CharWidth(ch);
    if (x + width > std::min(limit, Width()))
        return 0;
    for (int k = 0; k < width; ++k) {
        if (TCell* c = CellAt(x + k)) {
            c->ch = k == 0 ? ch : kWideTail;
            if (attr != 0)
                c->attr = attr;
        }
    }
    return width;
}

void TDrawBuffer::MoveChar(int indent, char32_t ch, TAttr attr, int count) {
    if (ch != 0 && CharWidth(ch) == 2) {
        // A wide character fills the room in pairs of cells.
        for (int x = indent; PutText(x, ch, attr, indent + count) > 0;) x += 2;
        return;
    }
    // The end is still counted from the unclipped indent, so indent -2 with count 5 fills cells 0
    // to 2.
    for (int x = std::max(indent, 0); x < indent + count && x < Width(); ++x) {
        TCell* c = CellAt(x);
        if (ch != 0)
            c->ch = ch;
        if (attr != 0)
            c->attr = attr;
    }
}

int TDrawBuffer::MoveStr(int indent, std::string_view text, TAttr attr, int maxWidth) {
    const int limit = maxWidth >= 0 ? indent + maxWidth : Width();
    int n = 0;
    for (char32_t ch : DecodeUtf8(text)) {
        const int taken = PutText(indent + n, ch, attr, limit);
        // The first character that does not fit ends the text; a narrower one after it is not
        // tried, so no gap can appear.
        if (taken == 0)
            break;
        n += taken;
    }
    return n;
}

int TDrawBuffer::MoveCStr(int indent, std::string_view text, TAttrPair attrs) {
    bool hot = false;
    int n = 0;
    for (char32_t ch : DecodeUtf8(text)) {
        if (ch == U'~') {
            hot = !hot;
            continue;
        }
        // The pair 0x0F07 gives 0x07 for normal text and 0x0F between the marks.
        const auto attr = static_cast<TAttr>(hot ? attrs >> 8 : attrs & 0xFF);
        const int taken = PutText(indent + n, ch, attr, Width());
        if (taken == 0)
            break;
        // Unlike MoveStr, attribute 0 is written as it is.
        for (int k = 0; k < taken; ++k) PutAttribute(indent + n + k, attr);
        n += taken;
    }
    return n;
}

// The source index moves with the clipping: at indent -2, cell 0 receives cells[2]. The caller's
// array must hold `count` cells.
void TDrawBuffer::MoveBuf(int indent, const TCell* cells, int count) {
    for (int x = std::max(indent, 0); x < indent + count && x < Width(); ++x)
        *CellAt(x) = cells[x - indent];
}

void TDrawBuffer::PutAttribute(int indent, TAttr attr) {
    if (TCell* c = CellAt(indent))
        c->attr = attr;
}

void TDrawBuffer::PutChar(int indent, char32_t ch) {
    if (TCell* c = CellAt(indent))
        c->ch = ch;
    if (CharWidth(ch) == 2)
        if (TCell* tail = CellAt(indent + 1))
            tail->ch = kWideTail;
}

}  // namespace tv
