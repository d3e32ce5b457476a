/*
 * Builds a window that scrolls over a list of text lines. MakeTextWindow creates the window and
 * its two scroll bars first, then hands both bars to a TTextScroller placed inside the frame. The
 * scroller decodes the lines once and sets its scroll limits from them; after that, drawing just
 * picks the part of the text that delta points at. SampleText supplies numbered lines to try it
 * with.
 */
#include "gallery/text_window.h"

#include <algorithm>

#include "tv/scrolling/scroll_bar.h"
#include "tv/views/draw_buffer.h"

namespace gallery {

TTextScroller::TTextScroller(const tv::TRect& bounds, tv::TScrollBar* h, tv::TScrollBar* v,
                             std::vector<std::string> lines)
    : TScroller(bounds, h, v) {
    growMode = tv::gfGrowHiX | tv::gfGrowHiY;
    int width = 0;
    for (const std::string& line : lines) {
        lines_.push_back(tv::DecodeUtf8(line));
        width = std::max(width, static_cast<int>(lines_.back().size()));
    }
    // The width is counted in characters, not cells, because Draw uses delta.x as a character
    // index into the line.
    SetLimit(width, static_cast<int>(lines_.size()));
}

void TTextScroller::Draw() {
    const tv::TAttr color = static_cast<tv::TAttr>(GetColor(1) & 0xFF);
    for (int y = 0; y < size.y; ++y) {
        tv::TDrawBuffer b(size.x);
        // The whole row is blanked first, so a short line, or a row past the end of the text,
        // leaves nothing of the earlier picture behind.
        b.MoveChar(0, U' ', color, size.x);
        const int line = delta.y + y;
        if (line >= 0 && line < static_cast<int>(lines_.size())) {
            const std::u32string& text = lines_[static_cast<std::size_t>(line)];
            // From the column scrolled to, as many cells as the view has (a
            // wide character takes two).
            if (delta.x < static_cast<int>(text.size()))
                b.MoveStr(0, tv::EncodeUtf8(std::u32string_view(text).substr(delta.x)), 0, size.x);
        }
        WriteLine(0, y, size.x, 1, b);
    }
}

std::vector<std::string> SampleText(int lineCount) {
    std::vector<std::string> lines;
    for (int i = 1; i <= lineCount; ++i) {
        std::string line = "Line " + std::to_string(i) + ": ";
        line += (i % 3 == 0)
                    ? "a long line that runs past the right edge of the window, so the horizontal "
                      "scroll bar has something to do -- end of line " +
                          std::to_string(i)
                    : "gaattcggatcc ggatccaagctt";
        lines.push_back(line);
    }
    return lines;
}

std::unique_ptr<tv::TWindow> MakeTextWindow(const tv::TRect& bounds, const std::string& title,
                                            std::vector<std::string> lines, short number) {
    auto window = std::make_unique<tv::TWindow>(bounds, title, number);
    tv::TScrollBar* h = window->StandardScrollBar(tv::sbHorizontal | tv::sbHandleKeyboard);
    tv::TScrollBar* v = window->StandardScrollBar(tv::sbVertical | tv::sbHandleKeyboard);
    tv::TRect inside = window->GetExtent();
    // One cell less on each side keeps the text off the window's frame, where the bars are.
    inside.Grow(-1, -1);
    window->Insert(std::make_unique<TTextScroller>(inside, h, v, std::move(lines)));
    return window;
}

}  // namespace gallery
