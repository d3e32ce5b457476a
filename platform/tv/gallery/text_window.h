#pragma once
// A viewer window: a scroller with both scroll bars over a long text.

#include <memory>
#include <string>
#include <vector>

#include "tv/scrolling/scroller.h"
#include "tv/views/window.h"

namespace gallery {

// Draws lines of text from the scroller's delta on.
class TTextScroller : public tv::TScroller {
  public:
    TTextScroller(const tv::TRect& bounds, tv::TScrollBar* h, tv::TScrollBar* v,
                  std::vector<std::string> lines);
    void Draw() override;

  private:
    std::vector<std::u32string> lines_;
};

// The text the viewer shows: numbered lines, some longer than the window.
std::vector<std::string> SampleText(int lineCount);

// A window titled `title` at `bounds` showing `lines`.
std::unique_ptr<tv::TWindow> MakeTextWindow(const tv::TRect& bounds, const std::string& title,
                                            std::vector<std::string> lines, short number);

}  // namespace gallery
