#pragma once
// The progress window: "Installing KQ Version 6.01" over the whole desktop,
// with no number, showing the status texts in the order they were added.
//
// The window is put on the desktop once, when it is built, and stays there
// until the program ends. Each added text renews its inside: a fresh text
// viewer with its own two scroll bars takes the place of the old one, its
// scroll range taken from the grown list, so the window shows the whole
// list from its first line. The screen is brought up to date at once, so
// the texts show between the steps of the installation.

#include <string>
#include <string_view>
#include <vector>

#include "tv/views/program.h"
#include "tv/views/window.h"

namespace kq::installer {

class TProgressWindow {
  public:
    explicit TProgressWindow(tv::TProgram& app);
    TProgressWindow(const TProgressWindow&) = delete;
    TProgressWindow& operator=(const TProgressWindow&) = delete;

    void AddStatus(std::string_view text);

    const std::vector<std::string>& Lines() const { return lines_; }
    tv::TWindow* Window() const { return window_; }

  private:
    void Renew();
    tv::TProgram& app_;
    tv::TWindow* window_ = nullptr;  // owned by the desktop
    std::vector<std::string> lines_;
};

}  // namespace kq::installer
