#pragma once
// What the end-to-end tests set up beside a TmuxSession: a fresh temporary
// folder removed with all it holds, a sample installation laid out there from
// the build's distribution tree, the first and last boxes of kqmenu and of
// the gallery, and a check for a screen without colours.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tmux_session.h"

namespace kq::e2e {

// A fresh folder /tmp/PREFIX-XXXXXX, removed with everything in it when the
// object goes; its path is empty when it could not be made.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix) {
        std::string name = "/tmp/" + prefix + "-XXXXXX";
        if (::mkdtemp(name.data()) != nullptr)
            path_ = name;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const {
        return std::filesystem::path(path_) / name;
    }

  private:
    std::string path_;
};

// Lays out a sample installation from `distribution` in `target` with the
// script `makeSample` (scripts/make-sample.sh): target/ruziv is its root and
// target/c stands for the system drive.
inline void MakeSample(const std::string& makeSample, const std::string& distribution,
                       const std::filesystem::path& target) {
    const std::string command =
        "bash '" + makeSample + "' '" + distribution + "' '" + target.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Waits for the box that shows `text`, closes it with Enter and waits until
// it is gone (kqmenu's install information, the gallery's welcome).
inline void CloseBox(TmuxSession& s, const std::string& text) {
    ASSERT_TRUE(s.WaitForText(text));
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone(text));
}

// Whether every cell of `attributes` (TmuxSession::CaptureAttributes) has a
// black, grey or white foreground and background: no colour anywhere.
inline ::testing::AssertionResult NoColours(const std::vector<std::string>& attributes) {
    for (std::size_t row = 0; row < attributes.size(); ++row)
        for (char nibble : attributes[row])
            if (std::string("078F").find(nibble) == std::string::npos)
                return ::testing::AssertionFailure()
                       << "a colour in row " << row << ": " << attributes[row];
    return ::testing::AssertionSuccess();
}

// Ends kqmenu through its closing box (Alt-Q, then Escape) and checks that
// it exits with 0 and gives the terminal back.
inline void QuitKqmenu(TmuxSession& s) {
    s.SendKeys({"M-q"});
    ASSERT_TRUE(s.WaitForText("KQ V6.01 program will now stop its"));
    s.SendKeys({"Escape"});
    EXPECT_EQ(s.WaitForExit(), 0);
    EXPECT_TRUE(s.TerminalRestored());
}

// Ends the gallery with Alt-X and checks that it exits with 0 and gives the
// terminal back.
inline void QuitGallery(TmuxSession& s) {
    s.SendKeys({"M-x"});
    EXPECT_EQ(s.WaitForExit(), 0);
    EXPECT_TRUE(s.TerminalRestored());
}

}  // namespace kq::e2e
